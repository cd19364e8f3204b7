/*
 * Checks a small forward reader that returns one top-level tag per call, with its name, raw
 * attribute text and content. Nested tags are left in the content, to be read by giving that text
 * to another reader. The atEnd flag marks the end, also for malformed, missing or over-long input.
 */
#include "core/ParseXML.h"

#include <gtest/gtest.h>

#include <string>

TEST(ParseXMLTest, HandsOutTopLevelTagsWithRawContent) {
    ParseXML reader;
    // The text before the first tag is skipped, and the closing name matches despite its capitals.
    reader.SetText(
        "junk <card name=\"Fast\" id='7'>\r\n\t<vendor>X</vendor>\r\n</CARD>"
        "<RESULT>OK</RESULT><empty></empty>");
    ParseXMLTag card = reader.ReadTag();
    EXPECT_FALSE(card.atEnd);
    EXPECT_EQ(card.name.Str(), "card");
    EXPECT_EQ(card.attributes.Str(), "name=\"Fast\" id='7'");
    EXPECT_EQ(card.content.Str(), "<vendor>X</vendor>");  // controls dropped, nested tags kept

    ParseXML inner;
    inner.SetText(card.content.c_str());
    ParseXMLTag vendor = inner.ReadTag();
    EXPECT_EQ(vendor.content.Str(), "X");

    EXPECT_EQ(reader.ReadTag().content.Str(), "OK");
    ParseXMLTag empty = reader.ReadTag();
    // An empty tag also has empty content, so only atEnd tells it from the end of the text.
    EXPECT_FALSE(empty.atEnd);
    EXPECT_EQ(empty.content.Str(), "");
    EXPECT_TRUE(reader.ReadTag().atEnd);
    EXPECT_TRUE(reader.ReadTag().atEnd);
}

TEST(ParseXMLTest, EdgeCasesOfTheHeaderAndContent) {
    struct Case {
        const char* text;
        bool atEnd;
        const char* name;
        const char* content;
        const char* attributes;
    };
    // Blanks before the attributes are skipped but those after them are kept. A slash before the
    // closing bracket has no special meaning: it becomes part of the name "r/", and the reader
    // still looks for a closing tag.
    const Case cases[] = {
        {"<A>x</a>", false, "A", "x", ""},  // closing name ignores case
        {"<a   b=1  >x</a>", false, "a", "x", "b=1  "},
        {"<r/>tail<x>", false, "r/", "tail<x>", ""},  // no closing tag: content runs to the end
        {"<a>x<b", false, "a", "x<b", ""},
        {"<a>1<a>2</a>3</a>", false, "a", "1<a>2", ""},  // nesting is not counted
        {"no tag here", true, "", "", ""},
        {"<unclosed header", true, "", "", ""},
        {"", true, "", "", ""},
    };
    for (const Case& c : cases) {
        ParseXML reader;
        reader.SetText(c.text);
        ParseXMLTag tag = reader.ReadTag();
        EXPECT_EQ(tag.atEnd, c.atEnd) << c.text;
        EXPECT_EQ(tag.name.Str(), c.name) << c.text;
        EXPECT_EQ(tag.content.Str(), c.content) << c.text;
        EXPECT_EQ(tag.attributes.Str(), c.attributes) << c.text;
    }
    ParseXML unset;
    EXPECT_TRUE(unset.ReadTag().atEnd);
    ParseXML missing;
    missing.Open("no\\such\\file.xml");
    EXPECT_TRUE(missing.ReadTag().atEnd);
}

TEST(ParseXMLTest, OverLongInputEndsInsteadOfOverflowing) {
    std::string header = "<" + std::string(ParseXML::kMaxHeader + 10, 'h') + ">x</h>";
    ParseXML reader;
    reader.SetText(header.c_str());
    EXPECT_TRUE(reader.ReadTag().atEnd);

    std::string run = "<a><" + std::string(ParseXML::kMaxRun + 10, 'r') + "></a>";
    reader.SetText(run.c_str());
    EXPECT_TRUE(reader.ReadTag().atEnd);

    std::string fits = "<a><" + std::string(1000, 'r') + "></a>";
    reader.SetText(fits.c_str());
    // The inner tag is kept with its brackets: 1 + 1000 + 1 = 1002.
    EXPECT_EQ(reader.ReadTag().content.Length(), 1002);
}

TEST(ParseXMLTest, AttributeTokens) {
    ParseXMLTag tag;
    tag.attributes = "a=\"1\" b='two words'  c=3 d e=\"x' y\"";
    // Blanks inside quotes don't split a token, and d counts as an attribute although it has no
    // value.
    EXPECT_EQ(tag.CountAttributes(), 5);
    struct Case {
        int index;
        const char* key;
        const char* value;
    };
    for (const Case& c :
         {Case{0, "a", "1"}, Case{1, "b", "two words"}, Case{2, "c", "3"}, Case{3, "d", ""}, Case{4, "e", "x' y"}}) {
        ParseXMLTag attribute = tag.GetAttribute(c.index);
        EXPECT_FALSE(attribute.atEnd);
        EXPECT_EQ(attribute.name.Str(), c.key);
        EXPECT_EQ(attribute.content.Str(), c.value);
    }
    EXPECT_TRUE(tag.GetAttribute(5).atEnd);
    EXPECT_TRUE(tag.GetAttribute(-1).atEnd);
    ParseXMLTag mixed;
    // Only the same kind of quote closes a value, so the single quotes and the blank belong to q
    // and no attribute r is found.
    mixed.attributes = "q=\"1' r='2\"";
    EXPECT_EQ(mixed.CountAttributes(), 1);
    EXPECT_EQ(mixed.GetAttribute(0).content.Str(), "1' r='2");
}

TEST(ParseXMLTest, LayOutTagsPutsOneTagPerLine) {
    String report("<RESULT>OK</RESULT>\r\n<ID>42</ID> trailing");
    // Old line breaks and the text after the last closing tag are dropped, then each tag gets its
    // own line ending.
    EXPECT_EQ(report.LayOutTags().Str(), "<RESULT>OK</RESULT>\r\n<ID>42</ID>\r\n");
}
