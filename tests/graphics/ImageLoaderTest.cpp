// Loading pictures: the decoders on small files made here, and the naming
// rules (format order, masks, ".cached", ".shortcut").

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <zlib.h>

#include "TestPictures.h"
#include "graphics/GifDecoder.h"
#include "graphics/Image.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PngDecoder.h"
#include "platform/DataPath.h"
#include "support/PictureFiles.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

using namespace testpics;

namespace {

const std::vector<uint8_t> kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
const uint32_t kColors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

// A data root of our own and a record of every message box shown.
class DataRoot : public ::testing::Test {
protected:
    void SetUp() override { DataPath::Shared().SetRoot(mDir.Str()); }
    void TearDown() override { DataPath::Shared().SetRoot(""); }
    void Put(const std::string& rel, const std::vector<uint8_t>& bytes) { WriteBytes(mDir / rel, bytes); }
    void PutPng(const std::string& rel, int w, int h, uint32_t argb) {
        Put(rel, MakeRgbaPng(w, h, std::vector<uint32_t>((size_t)w * h, argb)));
    }
    TempFolder mDir;
    std::vector<std::string> mBoxes;
    RecordingHost mHost{
        [this](const std::string& title, const std::string& text) { mBoxes.push_back(title + "|" + text); }};
};

}  // namespace

TEST(GifDecoder, DecodesPlainAndInterlacedImagesInDisplayOrder) {
    const int w = 5, h = 11;  // 11 rows touch every interlace pass
    std::vector<uint8_t> idx(w * h);
    for (int i = 0; i < w * h; ++i) idx[i] = (uint8_t)((i / w + i % w) % 4);
    for (bool interlaced : {false, true}) {
        GifOptions o;
        o.interlaced = interlaced;
        std::vector<uint8_t> file = MakeGif(w, h, kPalette, idx, o);
        Image img;
        ASSERT_TRUE(GifDecoder::Decode(file.data(), file.size(), img)) << interlaced;
        ASSERT_EQ(img.Width(), w);
        ASSERT_EQ(img.Height(), h);
        for (int i = 0; i < w * h; ++i)
            ASSERT_EQ(img.Pixels()[i], kColors[idx[i]]) << "pixel " << i << " interlaced " << interlaced;
    }
}

TEST(GifDecoder, LongStreamFillsTheCodeTableAndKeepsDecoding) {
    // 256 colours of noise-like data: codes reach 12 bits and the table fills up
    // without a clear code, so decoding must go on with a full table.
    const int w = 200, h = 150;
    std::vector<uint8_t> pal(256 * 3);
    for (int i = 0; i < 256; ++i)
        pal[i * 3] = (uint8_t)i, pal[i * 3 + 1] = (uint8_t)(255 - i), pal[i * 3 + 2] = (uint8_t)(i * 7);
    std::vector<uint8_t> idx(w * h);
    uint32_t seed = 12345;
    for (auto& v : idx) {
        seed = seed * 1103515245u + 12345u;
        v = (uint8_t)((seed >> 16) % 7 == 0 ? (seed >> 8) : (seed >> 20) % 3);  // runs and repeats
    }
    GifOptions o;
    o.tableBits = 8;
    std::vector<uint8_t> file = MakeGif(w, h, pal, idx, o);
    Image img;
    ASSERT_TRUE(GifDecoder::Decode(file.data(), file.size(), img));
    for (int i = 0; i < w * h; ++i) {
        uint32_t want = 0xFF000000u | (pal[idx[i] * 3] << 16) | (pal[idx[i] * 3 + 1] << 8) | pal[idx[i] * 3 + 2];
        ASSERT_EQ(img.Pixels()[i], want) << i;
    }
}

TEST(GifDecoder, TransparentIndexBecomesTransparentBlack) {
    std::vector<uint8_t> idx = {0, 1, 2, 3, 0, 0, 1, 1, 0};
    GifOptions o;
    o.transparent = 0;
    std::vector<uint8_t> file = MakeGif(3, 3, kPalette, idx, o);
    Image img;
    ASSERT_TRUE(GifDecoder::Decode(file.data(), file.size(), img));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(img.Pixels()[i], idx[i] == 0 ? 0u : kColors[idx[i]]);
}

TEST(GifDecoder, HostileAndOddFilesAreHandledSafely) {
    std::vector<uint8_t> idx(16 * 16);
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = (uint8_t)(i % 4);
    std::vector<uint8_t> good = MakeGif(16, 16, kPalette, idx);

    // Truncated in the middle of the pixel data: what was decoded stays, the rest is transparent.
    std::vector<uint8_t> cut(good.begin(), good.end() - 14);
    Image img;
    ASSERT_TRUE(GifDecoder::Decode(cut.data(), cut.size(), img));
    EXPECT_EQ(img.Pixels()[0], kColors[0]);
    EXPECT_EQ(img.Pixels()[255], 0u);

    // Every shorter prefix decodes or refuses without reading past the end.
    for (size_t n = 0; n < good.size(); n += 3) {
        std::vector<uint8_t> prefix(good.begin(), good.begin() + (long)n);
        Image any;
        GifDecoder::Decode(prefix.data(), prefix.size(), any);
    }

    // No signature.
    std::vector<uint8_t> bad = good;
    bad[0] = 'X';
    EXPECT_FALSE(GifDecoder::Decode(bad.data(), bad.size(), img));
    EXPECT_TRUE(img.IsEmpty());

    // Indices beyond a 2-entry table, and no table at all, give transparent black.
    GifOptions small;
    small.tableBits = 1;
    std::vector<uint8_t> fourColours = {0, 1, 2, 3};
    std::vector<uint8_t> f1 = MakeGif(4, 1, kPalette, fourColours, small);
    ASSERT_TRUE(GifDecoder::Decode(f1.data(), f1.size(), img));
    EXPECT_EQ(img.Pixels()[1], kColors[1]);
    EXPECT_EQ(img.Pixels()[2], 0u);
    EXPECT_EQ(img.Pixels()[3], 0u);
    GifOptions none;
    none.globalTable = false;
    std::vector<uint8_t> f2 = MakeGif(4, 1, kPalette, fourColours, none);
    ASSERT_TRUE(GifDecoder::Decode(f2.data(), f2.size(), img));
    EXPECT_EQ(img.Pixels()[0], 0u);

    // An animation gives its first frame.
    GifOptions anim;
    anim.secondFrame = true;
    std::vector<uint8_t> f3 = MakeGif(16, 16, kPalette, idx, anim);
    ASSERT_TRUE(GifDecoder::Decode(f3.data(), f3.size(), img));
    EXPECT_EQ(img.Pixels()[1], kColors[1]);
}

TEST(PngDecoder, ExpandsPaletteGreyAndSixteenBitToBgra) {
    Image img;
    // Palette with a transparent entry.
    PngSpec pal;
    pal.colorType = PNG_COLOR_TYPE_PALETTE;
    pal.palette = {10, 20, 30, 200, 100, 50};
    pal.trns = {0, 255};
    auto f1 = MakePng(2, 1, pal, {{0, 1}});
    ASSERT_TRUE(PngDecoder::Decode(f1.data(), f1.size(), img));
    EXPECT_EQ(img.Pixels()[0], 0x000A141Eu);
    EXPECT_EQ(img.Pixels()[1], 0xFFC86432u);

    // Grey: opaque, grey in all three channels.
    PngSpec grey;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    auto f2 = MakePng(2, 1, grey, {{0x40, 0xC0}});
    ASSERT_TRUE(PngDecoder::Decode(f2.data(), f2.size(), img));
    EXPECT_EQ(img.Pixels()[0], 0xFF404040u);
    EXPECT_EQ(img.Pixels()[1], 0xFFC0C0C0u);

    // 16 bits per channel are reduced to 8.
    PngSpec deep;
    deep.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    deep.bitDepth = 16;
    auto f3 = MakePng(1, 1, deep, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x80, 0x00}});
    ASSERT_TRUE(PngDecoder::Decode(f3.data(), f3.size(), img));
    EXPECT_EQ(img.Pixels()[0], 0x8012569Au);

    // RGB without alpha gets alpha 255.
    PngSpec rgb;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    auto f4 = MakePng(1, 1, rgb, {{1, 2, 3}});
    ASSERT_TRUE(PngDecoder::Decode(f4.data(), f4.size(), img));
    EXPECT_EQ(img.Pixels()[0], 0xFF010203u);

    // Broken data: empty image, no crash.
    std::vector<uint8_t> broken(f4.begin(), f4.begin() + 40);
    EXPECT_FALSE(PngDecoder::Decode(broken.data(), broken.size(), img));
    EXPECT_TRUE(img.IsEmpty());
}

TEST(JpegDecoder, DecodesGreyRgbAndCmykAndRefusesGarbage) {
    Image img;
    auto grey = MakeJpeg(8, 8, 1, std::vector<uint8_t>(64, 0x80));
    ASSERT_TRUE(JpegDecoder::Decode(grey.data(), grey.size(), img));
    uint32_t p = img.Pixels()[9];
    EXPECT_EQ(p >> 24, 255u);
    EXPECT_NEAR((int)((p >> 16) & 0xFF), 0x80, 2);
    EXPECT_NEAR((int)(p & 0xFF), 0x80, 2);

    std::vector<uint8_t> rgb;
    for (int i = 0; i < 64; ++i) rgb.insert(rgb.end(), {200, 40, 90});
    auto colour = MakeJpeg(8, 8, 3, rgb);
    ASSERT_TRUE(JpegDecoder::Decode(colour.data(), colour.size(), img));
    p = img.Pixels()[27];
    EXPECT_NEAR((int)((p >> 16) & 0xFF), 200, 4);
    EXPECT_NEAR((int)((p >> 8) & 0xFF), 40, 4);
    EXPECT_NEAR((int)(p & 0xFF), 90, 4);

    // CMYK as written with an Adobe marker (inverted: 255 means no ink): white and pure cyan.
    std::vector<uint8_t> cmyk;
    for (int i = 0; i < 64; ++i) cmyk.insert(cmyk.end(), {255, 255, 255, 255});
    auto c1 = MakeJpeg(8, 8, 4, cmyk);
    ASSERT_TRUE(JpegDecoder::Decode(c1.data(), c1.size(), img));
    p = img.Pixels()[0];
    EXPECT_NEAR((int)((p >> 16) & 0xFF), 255, 4);
    EXPECT_NEAR((int)(p & 0xFF), 255, 4);

    std::vector<uint8_t> garbage(100, 0xFF);
    EXPECT_FALSE(JpegDecoder::Decode(garbage.data(), garbage.size(), img));
    EXPECT_TRUE(img.IsEmpty());
    std::vector<uint8_t> cut(colour.begin(), colour.begin() + (long)colour.size() / 2);
    Image part;
    JpegDecoder::Decode(cut.data(), cut.size(), part);  // libjpeg may pad a cut stream; it must not crash
}

TEST(CachedImage, AcceptsOnlyFilesWhoseSizesAddUp) {
    Image img;
    std::vector<uint32_t> px = {0x11223344u, 0x55667788u};
    EXPECT_TRUE(img.DecodeCached(MakeCached(2, 1, px, {9, 8, 7}, 3)));
    EXPECT_EQ(img.Width(), 2);
    EXPECT_EQ(img.Pixels()[1], 0x55667788u);
    EXPECT_EQ(img.Extra(), (std::vector<uint8_t>{9, 8, 7}));

    struct Case {
        int32_t w, h, extraLen;
        size_t pixelCount;
        std::vector<uint8_t> extra;
    } bad[] = {
        {2, 1, 4, 2, {9, 8, 7}},   // extra length longer than the file
        {2, 1, -1, 2, {}},         // negative extra length
        {2, 2, 0, 2, {}},          // pixel block shorter than width x height
        {0, 1, 0, 0, {}},          // empty
        {65536, 65536, 0, 2, {}},  // w x h x 4 overflows 32 bits
        {20000, 1, 0, 2, {}},      // wider than any picture we accept
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(
            img.DecodeCached(MakeCached(c.w, c.h, std::vector<uint32_t>(c.pixelCount, 1), c.extra, c.extraLen)))
            << c.w << "x" << c.h;
        EXPECT_TRUE(img.IsEmpty());
    }
}

TEST_F(DataRoot, FormatOrderMasksAndCaseInsensitiveNames) {
    // .gif beats .png; names match in any letter case.
    Put("Pics/Both.gif", MakeGif(2, 2, kPalette, {1, 1, 1, 1}));
    PutPng("Pics/Both.png", 2, 2, 0xFFFF0000u);
    Image img("pics\\both");
    ASSERT_EQ(img.Width(), 2);
    EXPECT_EQ(img.Pixels()[0], kColors[1]);

    // A mask of the right size gives each pixel the mask's red as alpha.
    PutPng("pics/ball.png", 2, 1, 0xFF102030u);
    Put("pics/ball_alpha.png", MakeRgbaPng(2, 1, {0xFF800000u, 0xFF000000u}));
    img.Load("pics\\ball");
    EXPECT_EQ(img.Pixels()[0], 0x80102030u);
    EXPECT_EQ(img.Pixels()[1], 0x00102030u);

    // A mask of another size is ignored.
    PutPng("pics/big.png", 20, 20, 0xFF102030u);
    PutPng("pics/big_alpha.png", 10, 10, 0xFF000000u);
    img.Load("pics\\big");
    EXPECT_EQ(img.Pixels()[0], 0xFF102030u);

    // A picture that exists only as its mask is white, shaped by the mask.
    Put("pics/shape_alpha.png", MakeRgbaPng(2, 1, {0xFFFF0000u, 0xFF400000u}));
    img.Load("pics\\shape");
    ASSERT_EQ(img.Width(), 2);
    EXPECT_EQ(img.Pixels()[0], 0xFFFFFFFFu);
    EXPECT_EQ(img.Pixels()[1], 0x40FFFFFFu);
    EXPECT_TRUE(mBoxes.empty());

    // Missing: one box with the system's text; a missing mask alone says nothing.
    img.Load("pics\\nothing");
    EXPECT_TRUE(img.IsEmpty());
    ASSERT_EQ(mBoxes.size(), 1u);
    EXPECT_EQ(mBoxes[0], "Image Load Error|Could not load image: pics\\nothing");
    img.Load("pics\\nothing_alpha");
    EXPECT_EQ(mBoxes.size(), 1u);
}

TEST_F(DataRoot, CachedFileWinsAndUsesTheDefaultMask) {
    Put("c/pic.cached", MakeCached(1, 1, {0xFF112233u}, {}, 0));
    PutPng("c/pic.png", 1, 1, 0xFF000000u);
    PutPng("c/pic_alpha.png", 1, 1, 0xFF7F0000u);
    PutPng("c/other_alpha.png", 1, 1, 0xFF100000u);
    Image img;
    img.Load("c\\pic", "c\\other_alpha");
    ASSERT_EQ(img.Width(), 1);
    EXPECT_EQ(img.Pixels()[0], 0x7F112233u);
}

TEST_F(DataRoot, ShortcutsRedirectInsideTheDataRootOnly) {
    PutPng("graphics/common/bg.png", 3, 3, 0xFF445566u);
    PutPng("graphics/common/bg_alpha.png", 3, 3, 0xFF200000u);
    WriteText(mDir / "graphics/board/bg.shortcut", "..\\common\r\n");
    Image img("graphics\\board\\bg");
    ASSERT_EQ(img.Width(), 3);
    EXPECT_EQ(img.Pixels()[0], 0x20445566u);
    EXPECT_TRUE(mBoxes.empty());

    // A file outside the data root that hostile shortcuts aim at.
    TempFolder outside;
    PutPng("../" + outside.Path().filename().string() + "/x.png", 1, 1, 0xFF000000u);
    const char* hostile[] = {"..\\..\\/etc", "/etc", "C:\\x", "..\\..\\..\\..", "..\\..\\..\\..\\..\\tmp"};
    int n = 0;
    for (const char* target : hostile) {
        std::string name = "graphics\\board\\h" + std::to_string(n);
        WriteText(mDir / ("graphics/board/h" + std::to_string(n) + ".shortcut"), target);
        mBoxes.clear();
        img.Load(name);
        EXPECT_TRUE(img.IsEmpty()) << target;
        EXPECT_EQ(mBoxes.size(), 1u) << target;
        ++n;
    }
}

TEST_F(DataRoot, ShortcutLoopsStopWithTheNotFoundBox) {
    // Points at its own folder: the same shortcut again and again.
    WriteText(mDir / "graphics/board/loop.shortcut", "..\\board");
    // Two shortcuts that point at each other.
    WriteText(mDir / "a/ping.shortcut", "..\\b");
    WriteText(mDir / "b/ping.shortcut", "..\\a");
    Image img;
    img.Load("graphics\\board\\loop");
    EXPECT_TRUE(img.IsEmpty());
    EXPECT_EQ(mBoxes.size(), 1u);
    mBoxes.clear();
    img.Load("a\\ping");
    EXPECT_TRUE(img.IsEmpty());
    EXPECT_EQ(mBoxes.size(), 1u);
}

TEST_F(DataRoot, SpecialFilesAreNotRead) {
    // A FIFO would block the loader forever; a link may lead anywhere.
    std::filesystem::create_directories(mDir / "f");
    ASSERT_EQ(::mkfifo((mDir / "f/pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", mDir / "f/zero.png");
    Image img;
    img.Load("f\\pipe");
    EXPECT_TRUE(img.IsEmpty());
    img.Load("f\\zero");
    EXPECT_TRUE(img.IsEmpty());
}

namespace {

// A picture file declares its size before its pixels; a few hundred bytes can
// declare gigabytes. Every format refuses more than 16384 on a side or more
// than 4096 x 4096 pixels in all, from the declared size alone.
enum class Format { Gif, Png, Jpeg, Cached };

std::vector<uint8_t> MakePicture(Format format, int w, int h) {
    const size_t n = (size_t)w * h;
    switch (format) {
        case Format::Gif:
            return MakeGif(w, h, kPalette, std::vector<uint8_t>(n, 1));
        case Format::Png:
            return MakeRgbaPng(w, h, std::vector<uint32_t>(n, 0xFF102030u));
        case Format::Jpeg:
            return MakeJpeg(w, h, 1, std::vector<uint8_t>(n, 0x80));
        case Format::Cached:
            return MakeCached(w, h, std::vector<uint32_t>(n, 0xFF102030u), {}, 0);
    }
    return {};
}

void PutBigEndian16(std::vector<uint8_t>& f, size_t at, int v) {
    f[at] = (uint8_t)(v >> 8);
    f[at + 1] = (uint8_t)v;
}

// A small valid picture whose header is changed to declare w x h.
std::vector<uint8_t> DeclareSize(Format format, int w, int h) {
    std::vector<uint8_t> f = MakePicture(format, 16, 16);
    switch (format) {
        case Format::Gif: {  // screen size, then the image descriptor after the table and a control block
            f[6] = (uint8_t)w, f[7] = (uint8_t)(w >> 8), f[8] = (uint8_t)h, f[9] = (uint8_t)(h >> 8);
            size_t at = 25;
            while (f[at] == 0x21) {  // skip extension blocks: label, then sub-blocks up to an empty one
                at += 2;
                while (f[at] != 0) at += f[at] + 1u;
                ++at;
            }
            EXPECT_EQ(f[at], 0x2C);
            f[at + 5] = (uint8_t)w, f[at + 6] = (uint8_t)(w >> 8), f[at + 7] = (uint8_t)h,
                   f[at + 8] = (uint8_t)(h >> 8);
            break;
        }
        case Format::Png: {  // IHDR, with its check sum made again
            for (int i = 0; i < 4; ++i)
                f[16 + i] = (uint8_t)((uint32_t)w >> (24 - 8 * i)), f[20 + i] = (uint8_t)((uint32_t)h >> (24 - 8 * i));
            const uint32_t crc = (uint32_t)crc32(0, f.data() + 12, 17);
            for (int i = 0; i < 4; ++i) f[29 + i] = (uint8_t)(crc >> (24 - 8 * i));
            break;
        }
        case Format::Jpeg:
            for (size_t i = 0; i + 8 < f.size(); ++i) {
                if (f[i] == 0xFF && f[i + 1] == 0xC0) {
                    PutBigEndian16(f, i + 5, h);
                    PutBigEndian16(f, i + 7, w);
                    break;
                }
            }
            break;
        case Format::Cached:
            for (int i = 0; i < 4; ++i)
                f[i] = (uint8_t)((uint32_t)w >> (8 * i)), f[4 + i] = (uint8_t)((uint32_t)h >> (8 * i));
            break;
    }
    return f;
}

bool DecodePicture(Format format, const std::vector<uint8_t>& bytes, Image& img) {
    switch (format) {
        case Format::Gif:
            return GifDecoder::Decode(bytes.data(), bytes.size(), img);
        case Format::Png:
            return PngDecoder::Decode(bytes.data(), bytes.size(), img);
        case Format::Jpeg:
            return JpegDecoder::Decode(bytes.data(), bytes.size(), img);
        case Format::Cached:
            return img.DecodeCached(bytes);
    }
    return false;
}

const struct {
    const char* name;
    Format format;
} kFormats[] = {{"gif", Format::Gif}, {"png", Format::Png}, {"jpeg", Format::Jpeg}, {"cached", Format::Cached}};

TEST(PictureFiles, LongStripsAreReadButNotMoreThan16384OnASide) {
    const struct {
        int w, h;
        bool accepted;
    } sizes[] = {{16384, 1, true}, {1, 16384, true}, {5400, 60, true}, {16385, 1, false}, {1, 16385, false}};
    for (const auto& f : kFormats) {
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            const std::vector<uint8_t> bytes = MakePicture(f.format, s.w, s.h);
            ASSERT_FALSE(bytes.empty());
            Image img;
            EXPECT_EQ(DecodePicture(f.format, bytes, img), s.accepted);
            EXPECT_EQ(img.Width(), s.accepted ? s.w : -1);
        }
    }
}

TEST(PictureFiles, AHugeDeclaredSizeIsRefusedWhateverTheFileHolds) {
    const struct { int w, h; } sizes[] = {{4097, 4096}, {5000, 4000}, {16000, 16000}};
    for (const auto& f : kFormats) {
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            Image img;
            EXPECT_FALSE(DecodePicture(f.format, DeclareSize(f.format, s.w, s.h), img));
            EXPECT_TRUE(img.IsEmpty());
        }
    }
}

TEST(PictureFiles, AHugeDeclaredJpegIsRefusedFromItsHeader) {
    // An 8 x 8 picture whose frame header is made to say 16000 x 16000, baseline
    // and progressive: refused before a single row is decoded.
    for (bool progressive : {false, true}) {
        std::vector<uint8_t> bytes = MakeJpeg(8, 8, 1, std::vector<uint8_t>(64, 0x80));
        bool patched = false;
        for (size_t i = 0; i + 8 < bytes.size(); ++i) {
            if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
                bytes[i + 1] = progressive ? 0xC2 : 0xC0;
                bytes[i + 5] = 16000 >> 8;
                bytes[i + 6] = 16000 & 0xFF;
                bytes[i + 7] = 16000 >> 8;
                bytes[i + 8] = 16000 & 0xFF;
                patched = true;
                break;
            }
        }
        ASSERT_TRUE(patched);
        Image img;
        EXPECT_FALSE(JpegDecoder::Decode(bytes.data(), bytes.size(), img)) << progressive;
        EXPECT_TRUE(img.IsEmpty());
    }
}

}  // namespace
