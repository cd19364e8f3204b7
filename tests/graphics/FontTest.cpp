// Fonts from both file forms and the text metric rules.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TestPictures.h"
#include "graphics/FXImage.h"
#include "graphics/Font.h"
#include "platform/DataPath.h"
#include "support/LogCapture.h"
#include "support/PictureFiles.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

using namespace testpics;

namespace {

// A layer picture with opaque white blocks where the glyphs are.
std::vector<uint8_t> Layer(const std::vector<Rect>& blocks) {
    std::vector<uint32_t> px(64 * 16, 0);
    for (const Rect& r : blocks)
        for (int y = (int)r.y; y < r.y + r.height; ++y)
            for (int x = (int)r.x; x < r.x + r.width; ++x) px[y * 64 + x] = 0xFFFFFFFFu;
    return MakeRgbaPng(64, 16, px);
}

void PutRecord(std::vector<uint8_t>& f, uint8_t code, int32_t picture, float x, float y, float w, float h, int32_t adv,
               int32_t ox, int32_t oy) {
    f.push_back(code);
    Put32(f, picture);
    for (float v : {x, y, w, h}) {
        int32_t bits;
        memcpy(&bits, &v, 4);
        Put32(f, bits);
    }
    Put32(f, adv);
    Put32(f, ox);
    Put32(f, oy);
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        DataPath::Shared().SetRoot(mDir.Str());
        // Script form: A 6 x 10, B 5 x 10, a hyphen, a comma and a space.
        WriteBytes(mDir / "Fonts/layer.png",
                   Layer({Rect(0, 0, 6, 10), Rect(8, 0, 5, 10), Rect(20, 4, 3, 1), Rect(24, 8, 2, 3)}));
        WriteText(mDir / "Fonts/Script.txt",
                  "LayerSetImage Layer1 'layer.png'\r\n"
                  "Define CharList ('A', 'B', ' ', '-', ',')\r\n"
                  "Define WidthList (7, 6, 4, 3, 3)\r\n"
                  "Define RectList ((0,0,6,10),(8,0,5,10),(16,0,2,2),(20,4,3,1),(24,8,2,3))\r\n"
                  "Define OffsetList ((0,1),(0,1),(0,0),(0,4),(0,8))\r\n"
                  "LayerSetCharWidths Layer1 ('Q') (9)\r\n");
    }
    void TearDown() override { DataPath::Shared().SetRoot(""); }
    TempFolder mDir;
    RecordingHost mHost;  // font errors would show message boxes
};

}  // namespace

TEST_F(Fonts, ScriptFontBuildsTrimmedGlyphsAndMetrics) {
    Font f;
    ASSERT_TRUE(f.Load("Fonts\\Script"));
    EXPECT_EQ(f.LineHeight(), 10);
    EXPECT_EQ(f.CharAdvance('A'), 7);
    EXPECT_EQ(f.CharAdvance(' '), 4);
    EXPECT_EQ(f.CharAdvance('Q'), 9);  // from LayerSetCharWidths
    EXPECT_EQ(f.CharAdvance('Z'), 0);
    // The glyph picture is the rectangle with a one-pixel margin, trimmed to its
    // pixels (left and top rounded down to even) plus one pixel right and below.
    const Image* a = f.CharImage('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Width(), 8);
    EXPECT_EQ(a->Height(), 12);
    EXPECT_EQ(f.CharOffset('A'), std::make_pair(-1.0f, 0.0f));
    // The hyphen: margin picture 5 x 3, box x 1..3, y 1 -> left 0, top 0, 5 x 3.
    const Image* h = f.CharImage('-');
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Width(), 5);
    EXPECT_EQ(h->Height(), 3);
    EXPECT_EQ(*h->PixelAt(1, 1), 0xFFFFFFFFu);
    ASSERT_TRUE(f.GetGlyph('A').sprite);
    EXPECT_EQ(f.GetGlyph('A').sprite->Width(), 7);
}

TEST_F(Fonts, MeasuringAndPositions) {
    Font f;
    ASSERT_TRUE(f.Load("Fonts\\Script"));
    EXPECT_EQ(f.MeasureWidth("AB\nABA"), 20);
    EXPECT_EQ(f.MeasureWidth(""), 0);
    EXPECT_EQ(f.MeasureWidth("A Z"), 11);  // undefined characters count nothing

    auto pos = f.GlyphPositions("A\nB");
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_EQ(pos[0], std::make_pair(-1.0f, 0.0f));
    EXPECT_EQ(pos[1], std::make_pair(0.0f, 10.0f));
    EXPECT_EQ(pos[2], std::make_pair(-1.0f, 10.0f));  // B one line below A, at the start

    float w, hgt;
    f.MeasureSize("AB\nA", w, hgt);
    EXPECT_EQ(hgt, 20);
    // Widest line 13, plus the last glyph's overhang: picture 8 wide, advance 7.
    EXPECT_EQ(w, 14);

    Font none;
    EXPECT_FALSE(none.Load("Fonts\\Missing"));
    EXPECT_EQ(none.MeasureWidth("AB"), 0);
    EXPECT_EQ(none.WrapText("AB AB", 5), "");
}

TEST_F(Fonts, WrapBreaksAtSpacesAndHyphens) {
    Font f;
    ASSERT_TRUE(f.Load("Fonts\\Script"));
    // "AB AB" is 30 wide, "AB AB BA" 47.
    EXPECT_EQ(f.WrapText("AB AB BA", 35), "AB AB\nBA");
    EXPECT_EQ(f.WrapText("AB AB BA", 100), "AB AB BA");
    // A hyphen used as the break point is replaced.
    EXPECT_EQ(f.WrapText("AB-BA", 20), "AB\nBA");
    // Spaces after an inserted break are dropped.
    EXPECT_EQ(f.WrapText("AB   BA", 16), "AB\nBA");
    // No break point: the line breaks before the character that overflows, which is kept.
    EXPECT_EQ(f.WrapText("ABAB", 20), "ABA\nB");
    // Characters 128..255 are simply undefined, never out of the table.
    EXPECT_EQ(f.WrapText("A\xE9\xFF"
                         "B",
                         100),
              "A\xE9\xFF"
              "B");
}

TEST_F(Fonts, CompiledFontRecordsAndSafeLimits) {
    std::vector<uint32_t> px(32 * 16, 0xFF000000u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x) px[y * 32 + x] = 0xFFFFFFFFu;  // A at (0, 0, 6, 10)
    WriteBytes(mDir / "Fonts/Comp/data0.png", MakeRgbaPng(32, 16, px));
    std::vector<uint8_t> d;
    Put32(d, 1);
    Put32(d, 9);  // claims more records than the file holds
    PutRecord(d, 'A', 0, 0, 0, 6, 10, 8, 0, 2);
    PutRecord(d, ' ', 0, 0, 0, 0, 0, 5, 0, 0);
    PutRecord(d, 'A', 0, 10, 0, 6, 12, 99, 0, 0);  // a second record for A: ignored
    PutRecord(d, 'X', 7, 0, 0, 6, 10, 8, 0, 0);    // picture index out of range: skipped
    PutRecord(d, 0xE9, 0, 0, 0, 6, 10, 6, 0, 0);   // a code above 127
    WriteBytes(mDir / "Fonts/Comp/font.description", d);

    Font f;
    ASSERT_TRUE(f.Load("Fonts\\Comp"));
    EXPECT_EQ(f.CharAdvance('A'), 8);
    EXPECT_EQ(f.CharAdvance(' '), 5);
    EXPECT_EQ(f.CharAdvance('X'), 0);
    EXPECT_EQ(f.CharAdvance(0xE9), 6);
    EXPECT_FALSE(f.GetGlyph(' ').sprite);  // a space never draws
    EXPECT_EQ(f.LineHeight(), 12);         // every record's height counts
    EXPECT_EQ(f.MeasureWidth("A A"), 21);

    // Compiled fonts render into pictures as well.
    FXImage canvas;
    canvas.Create(40, 20, true);
    canvas.DrawText("A", 2, 0, f, 1, 0, 0, 1);
    EXPECT_EQ(*canvas.PixelAt(4, 5), 0xFFFF0000u);
    EXPECT_EQ(*canvas.PixelAt(12, 5), 0u);
}

TEST_F(Fonts, ScriptListsOfDifferentLengthsBuildOnlyCompleteEntries) {
    WriteText(mDir / "Fonts/Short.txt",
              "LayerSetImage L 'layer.png'\r\n"
              "Define CharList ('A','B','C')\r\n"
              "Define WidthList (7,6)\r\n"
              "Define RectList ((0,0,6,10),(8,0,5,10),(60,10,50,50))\r\n"
              "Define OffsetList ((0,0),(0,0),(0,0))\r\n");
    Font f;
    ASSERT_TRUE(f.Load("Fonts\\Short"));
    EXPECT_EQ(f.CharAdvance('B'), 6);
    EXPECT_EQ(f.CharAdvance('C'), 0);
    EXPECT_EQ(Font::ParseCharList("'(' , ')', ',', \"'\""), (std::vector<unsigned char>{'(', ')', ',', '\''}));
}

TEST_F(Fonts, DrawTextIntoAPicture) {
    Font f;
    ASSERT_TRUE(f.Load("Fonts\\Script"));
    FXImage canvas;
    canvas.Create(40, 30, true);
    canvas.DrawText("A\nB", 5, 2, f, 0, 1, 0, 1);
    // A covers x 5..10 (picture x 1..6 at offset -1), y 3..12.
    EXPECT_EQ(*canvas.PixelAt(5, 3), 0xFF00FF00u);
    EXPECT_EQ(*canvas.PixelAt(11, 3), 0u);
    // B one line below.
    EXPECT_EQ(*canvas.PixelAt(5, 13), 0xFF00FF00u);
    EXPECT_EQ(*canvas.PixelAt(10, 13), 0u);
}

TEST_F(Fonts, GlyphRectanglesAreBoundedByTheirPicture) {
    // The layer is 64 x 16; rectangles far larger, negative or not numbers at all.
    WriteText(mDir / "Fonts/Huge.txt",
              "LayerSetImage L 'layer.png'\r\n"
              "Define CharList ('A','B','C','D')\r\n"
              "Define WidthList (7,6,1e39,-1e30)\r\n"
              "Define RectList ((0,0,5000,5000),(-3,-2,10,9000),(60,10,1e30,50),(1e39,-1e39,nan,inf))\r\n"
              "Define OffsetList ((0,0),(0,0),(1e30,0),(0,-1e30))\r\n");
    std::vector<uint8_t> d;
    Put32(d, 1);
    Put32(d, 3);
    PutRecord(d, 'A', 0, 0, 0, 16000, 16000, 8, 0, 0);
    PutRecord(d, 'B', 0, -1e30f, 3e38f, std::nanf(""), 1e30f, 8, 0, 0);
    PutRecord(d, 'C', 0, 0, 0, 6, 10, INT32_MAX, INT32_MIN, 0);  // advance and offset held at 16384
    WriteBytes(mDir / "Fonts/HugeComp/font.description", d);
    WriteBytes(mDir / "Fonts/HugeComp/data0.png", Layer({Rect(0, 0, 6, 10)}));
    for (const char* name : {"Fonts\\Huge", "Fonts\\HugeComp"}) {
        SCOPED_TRACE(name);
        Font f;
        ASSERT_TRUE(f.Load(name));
        EXPECT_LE(f.LineHeight(), 16.0f);
        for (unsigned char c : {'A', 'B', 'C', 'D'}) {
            const Image* image = f.CharImage(c);
            if (image == nullptr) continue;
            EXPECT_LE(image->Width(), 64 + 2) << c;
            EXPECT_LE(image->Height(), 16 + 2) << c;
        }
        f.MeasureWidth("ABCD");  // sanitized runs: no undefined conversion on the way
    }
    Font compiled;
    ASSERT_TRUE(compiled.Load("Fonts\\HugeComp"));
    EXPECT_EQ(compiled.CharAdvance('C'), 16384);
    EXPECT_GT(compiled.MeasureWidth(std::string(200000, 'C')), 0) << "a long text stays measurable";
}

TEST_F(Fonts, AFontThatWouldDrawNothingIsNamedInTheLog) {
    // Font errors go to the shared debug log; read what each load adds to it.
    LogCapture capture;
    WriteText(mDir / "Fonts/Empty.txt", "");
    WriteText(mDir / "Fonts/Garbage.txt", "\x01\x02zz (((( Define\r\nLayerSetImage L 'missing.png'\r\n");
    WriteBytes(mDir / "Fonts/Short/font.description", {1, 0, 0});
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {
        {"Fonts\\Empty", "Font Fonts\\Empty.txt: no glyph picture"},
        {"Fonts\\Garbage", "Font Fonts\\Garbage.txt: no complete glyph"},
        {"Fonts\\Short", "Font Fonts\\Short: the compiled font is too short"},
        {"Fonts\\Nowhere", "Font Fonts\\Nowhere: neither"},
    };
    for (const auto& c : cases) {
        capture.Take();
        Font f;
        f.Load(c.folder);
        const std::string added = capture.Take();
        EXPECT_NE(added.find(c.expected), std::string::npos) << c.folder << " logged: " << added;
    }
}
