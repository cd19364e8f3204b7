/*
 * Feeds texts to the XML parser and checks the tree and error code it leaves in the document.
 * Parse takes text directly, while Load first finds and reads a file; both report through
 * errorCode, where 0 means no fault. Elements are attached to the document as they are completed,
 * so roots read before a fault stay available. A root can be used only after checking that parsing
 * got far enough to make one.
 */
#include "core/XMLDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/DataPath.h"
#include "support/TempFolder.h"

namespace {
std::string Str(const char* text) { return text ? text : "(none)"; }
}  // namespace

TEST(XMLDocumentTest, ChildrenValuesAndAttributesInFileOrder) {
    XMLDocument doc;
    doc.Parse("<?xml version=\"1.0\"?>\r\n<a x=\"1\" y=\"\" x=\"2\"><b>1</b><b>  2 \t</b></a>");
    ASSERT_EQ(doc.errorCode, 0);
    XMLTag* a = doc.FirstRoot();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Str(a->Name()), "a");
    EXPECT_FALSE(a->HasValue());
    ASSERT_EQ(a->ChildCount(), 2);
    EXPECT_EQ(Str(a->GetChild(0)->Value()), "1");
    EXPECT_EQ(Str(a->GetChild(1)->Value()), "2");
    EXPECT_EQ(a->GetChild(2), nullptr);
    EXPECT_EQ(a->GetChild(-1), nullptr);
    ASSERT_EQ(a->ParameterCount(), 3);  // a repeated name keeps both
    EXPECT_EQ(Str(a->GetParameter(0)->Value()), "1");
    EXPECT_EQ(Str(a->GetParameter(1)->Value()), "(none)");  // empty quotes: none
    EXPECT_EQ(Str(a->FindParameterValue("X")), "1");
    // Look-ups by name ignore case and give the first match, here the first of the two b elements.
    // Closing tags are stricter: they must match exactly.
    EXPECT_EQ(a->FindChild("B"), a->GetChild(0));
}

TEST(XMLDocumentTest, TextAroundChildrenIsDropped) {
    XMLDocument doc;
    doc.Parse("<a>x<b>1</b>y</a>");
    ASSERT_EQ(doc.errorCode, 0);
    EXPECT_FALSE(doc.FirstRoot()->HasValue());
    EXPECT_EQ(doc.FirstRoot()->ChildCount(), 1);
}

TEST(XMLDocumentTest, NestedTreesAndEmptyElements) {
    XMLDocument doc;
    // Empty elements may end in "/>", with or without a blank before it, and "\>" is accepted as
    // well.
    doc.Parse(
        "<Level name=\"one\"><Track><Point x=\"1\"/><Point x=\"2\" /></Track>"
        "<Waves count=\"3\"\\></Level><Other>t</Other>");
    ASSERT_EQ(doc.errorCode, 0);
    ASSERT_EQ(doc.RootCount(), 2);
    XMLTag* level = doc.FirstRoot();
    ASSERT_EQ(level->ChildCount(), 2);
    XMLTag* track = level->GetChild(0);
    ASSERT_EQ(track->ChildCount(), 2);
    EXPECT_EQ(Str(track->GetChild(1)->GetParameter(0)->Value()), "2");
    EXPECT_EQ(Str(level->GetChild(1)->Name()), "Waves");
    EXPECT_EQ(Str(doc.GetRoot(1)->Value()), "t");
}

TEST(XMLDocumentTest, FaultCodes) {
    struct Case {
        const char* text;
        int code;
        int roots;  // elements attached before the fault
    };
    // In the first row the inner "</a>" completes one root, and the second "</a>" then closes
    // nothing, which gives 47 just as "<r/></r>" does. Code 999 appears where the text runs out
    // with no root made: "<a>x <" gives 999, but with "<r/>" in front the same ending gives 0 and
    // one root.
    const Case cases[] = {
        {"<a><a>x</a></a>", 47, 1},  // same-name nesting: the inner close ends a
        {"<A>x</a>", 44, 0},         // closing names compare with case
        {"<?xml version=\"1.0\"?><r/>", 0, 1},
        {"<?xml version=\"1.0\"?>", 999, 0},
        {"", 999, 0},
        {"just text", 999, 0},
        {"<a b='1'>x</a>", 49, 0},
        {"<a>say \"hi</a>", 901, 0},
        {"\"<a>", 901, 0},
        {"<a b=\"1>x</a>", 901, 0},
        {"<a<b>", 5, 0},
        {"<a / x>", 6, 0},
        {"<a b=\"1\" =\"2\">x</a>", 9, 0},
        {"<a>x</a >", 0, 1},
        {"<a>x</a b>", 550530, 0},
        {"<   ", 45, 0},
        {"<abc", 46, 0},
        {"<a b c=\"1\">x</a>", 48, 0},
        {"<a b>x</a>", 66, 0},
        {"<a b\"c=\"1\">x</a>", 66, 0},
        {"<a b/>", 66, 0},
        {"<a b", 66, 0},
        {"<a>", 115, 0},
        {"<!-- open <a>", 200, 0},
        {"<r/><?", 903, 1},
        {"<r/><!", 903, 1},
        {"<x/><a>never closed", 44, 1},
        {"<a>x \"q\"", 999, 0},  // the text ends right after a quoted run: a is dropped
        {"<a>x <", 999, 0},      // ... or after a lone "<"
        {"<r/><a>x <", 0, 1},
        {"<r/></r>", 47, 1},
    };
    for (const Case& c : cases) {
        XMLDocument doc;
        doc.Parse(c.text);
        EXPECT_EQ(doc.errorCode, c.code) << c.text;
        EXPECT_EQ(doc.RootCount(), c.roots) << c.text;
    }
    XMLDocument none;
    none.Parse(nullptr);
    EXPECT_EQ(none.errorCode, 1);
}

TEST(XMLDocumentTest, BytesAbove127AreBlanks) {
    XMLDocument doc;
    // The name ends at the first high byte; "x>" is then a bad attribute.
    doc.Parse("<name\xE9x>v</name\xE9x>");
    EXPECT_EQ(doc.errorCode, 66);
    XMLDocument value;
    // The high bytes are trimmed along with the spaces at both ends, which leaves just "v".
    value.Parse("<a>\xA0 v\xE9 \xA0</a>");
    ASSERT_EQ(value.errorCode, 0);
    EXPECT_EQ(Str(value.FirstRoot()->Value()), "v");
}

TEST(XMLDocumentTest, LoadTidiesThePathAndReportsFileFaults) {
    TempFolder dir;
    WriteText(dir / "Data/Levels.CFG", "<a>1</a>");
    WriteText(dir / "Data/Empty.cfg", "");
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Paths are looked up from the current folder, which has just changed, so remembered results
    // must go. The same is done at the end, when the old folder is back.
    DataPath::Shared().ClearCache();

    XMLDocument doc;
    doc.Load("\\data//levels.cfg");
    EXPECT_EQ(doc.errorCode, 0);
    ASSERT_NE(doc.FirstRoot(), nullptr);
    EXPECT_EQ(Str(doc.FirstRoot()->Value()), "1");

    struct Case {
        const char* path;
        int code;
    };
    // The document still holds the tree from the good load, so a null root shows that each Load
    // drops the old one. A missing file leaves code 0 and no root, so the code alone does not
    // prove that anything was read.
    for (const Case& c :
         {Case{"", 1}, Case{"\\\\//", 2}, Case{"Data\\", 2}, Case{"Data\\Missing.cfg", 0}, Case{"Data/Empty.cfg", 3}}) {
        doc.Load(c.path);
        EXPECT_EQ(doc.errorCode, c.code) << c.path;
        EXPECT_EQ(doc.FirstRoot(), nullptr) << c.path;
    }
    std::filesystem::current_path(previous);
    DataPath::Shared().ClearCache();
}
