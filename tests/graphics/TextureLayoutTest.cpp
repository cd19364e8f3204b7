// Page allocation, the tile table and splitting, and the pure geometry helpers.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/BmpWriter.h"
#include "graphics/ErrorNames.h"
#include "graphics/Image.h"
#include "graphics/Matrix.h"
#include "graphics/PolygonClipper.h"
#include "graphics/Rect.h"
#include "graphics/TextureMosaic.h"
#include "graphics/TexturePage.h"
#include "graphics/TextureSplatter.h"

// The remaining width and height are both 251 here, and the tie keeps the full-width strip below
// in one piece.
TEST(TexturePage, FirstRequestSplitsTheRootAsExpected) {
    TexturePage page(256, 256, false);
    // Starting at -1 shows that the zeros below were written by Insert.
    float x = -1, y = -1;
    ASSERT_TRUE(page.Insert(5, 5, x, y));  // a 4 x 4 picture with its padding
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    const TexturePage::Node& root = page.Root();
    ASSERT_TRUE(root.first && root.second);
    EXPECT_EQ(root.first->area, Rect(5, 0, 251, 5));
    EXPECT_EQ(root.second->area, Rect(0, 5, 256, 251));
    // The next small request goes right of the first.
    ASSERT_TRUE(page.Insert(5, 5, x, y));
    // The strip right of the first picture is the root's first child and is tried before the
    // larger one below.
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 0);
}

// The larger leftover stays whole as one strip, and the smaller one is cut down to the request's
// own side. In the first page 246 rows remain against 4 columns, in the second the reverse.
TEST(TexturePage, TallLeftoverSplitsTheOtherWay) {
    TexturePage page(64, 256, false);
    float x, y;
    ASSERT_TRUE(page.Insert(60, 10, x, y));
    // dh = 246 >= dw = 4: the strip right of the allocation, then the full-width strip below.
    EXPECT_EQ(page.Root().first->area, Rect(60, 0, 4, 10));
    EXPECT_EQ(page.Root().second->area, Rect(0, 10, 64, 246));
    TexturePage wide(256, 64, false);
    ASSERT_TRUE(wide.Insert(10, 60, x, y));
    // dh = 4 < dw = 246: below the allocation, then the full-height strip right.
    EXPECT_EQ(wide.Root().first->area, Rect(0, 60, 10, 4));
    EXPECT_EQ(wide.Root().second->area, Rect(10, 0, 246, 64));
}

TEST(TextureSplatter, AddsPagesAndRefusesWhatCanNeverFit) {
    TextureSplatter set;
    set.InitUnchecked(64, 64, false);
    int page;
    float x, y;
    // Four 31 x 31 pictures (32 x 32 with padding) fill one page exactly.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(set.Allocate(31, 31, page, x, y));
        EXPECT_EQ(page, 0);
    }
    // The first page is full, so the fifth picture opens page 1.
    ASSERT_TRUE(set.Allocate(31, 31, page, x, y));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(set.PageCount(), 2u);
    // Too big for any page: refused at once, no page added.
    EXPECT_FALSE(set.Allocate(64, 10, page, x, y));
    EXPECT_FALSE(set.Allocate(10, 64, page, x, y));
    EXPECT_EQ(set.PageCount(), 2u);
    // With padding this is exactly 64 x 64. Both existing pages already hold something, so it
    // needs a fresh one.
    EXPECT_TRUE(set.Allocate(63, 63, page, x, y));

    // A set made under an earlier application object refuses everything.
    TextureSplatter::SetApplicationId(TextureSplatter::ApplicationId() + 1);
    // The id is static and shared by all sets. EXPECT lets the test go on after a failure, so the
    // line restoring the id still runs.
    EXPECT_FALSE(set.Allocate(4, 4, page, x, y));
    TextureSplatter::SetApplicationId(TextureSplatter::ApplicationId() - 1);
    // The refusal depended on the id alone; the same set works again once it matches.
    EXPECT_TRUE(set.Allocate(4, 4, page, x, y));
}

TEST(TextureSplatter, AnswersThePlaceWithoutPadding) {
    TextureSplatter set;
    set.InitUnchecked(256, 256, true);
    std::shared_ptr<TextureSurface> surface;
    UVRect a, b;
    ASSERT_TRUE(set.Allocate(4, 4, surface, a));
    ASSERT_TRUE(set.Allocate(4, 4, surface, b));
    EXPECT_FLOAT_EQ(a.uMax, 4.0f / 256);
    // The second picture starts after the first one's 4 texels and 1 of padding, at 5, and ends at
    // 9. The padding stays outside the returned coordinates.
    EXPECT_FLOAT_EQ(b.uMin, 5.0f / 256);
    EXPECT_FLOAT_EQ(b.uMax, 9.0f / 256);
    EXPECT_FLOAT_EQ(b.vMax, 4.0f / 256);
}

// Tile sizes are powers of two, and the tiles may overshoot the width: 600 takes ten tiles of 64,
// which span 640.
TEST(TextureMosaic, TileTable) {
    struct {
        int w, want;
    } cases[] = {{600, 64},
                 {400, 128},
                 {640, 512},
                 {480, 512},
                 {512, 512},
                 {1, 1},
                 {1000, 1024},
                 // Beyond the old 1024-entry table, by the same rule.
                 {1500, 64},
                 {2100, 2048},
                 {3000, 128},
                 {5000, 128}};
    for (auto c : cases) EXPECT_EQ(TextureMosaic::TableSize(c.w), c.want) << c.w;
}

TEST(TextureMosaic, SplitsAndMergesTiles) {
    TextureLimits limits;
    limits.maxWidth = limits.maxHeight = 1024;
    limits.maxAspect = 8;
    TextureMosaic m;
    m.Split(640, 480, limits);
    // One column of 512 leaves 128, already a power of two, while the height of 480 is rounded up
    // to 512.
    ASSERT_EQ(m.tiles.size(), 2u);
    EXPECT_EQ(m.tiles[0], Rect(0, 0, 512, 512));
    EXPECT_EQ(m.tiles[1], Rect(512, 0, 128, 512));

    // 600 x 400: 64 x 128 tiles, and neighbours merge into larger power-of-two tiles.
    m.Split(600, 400, limits);
    // The tiles may reach past the picture, so their total area is checked against a lower bound.
    float area = 0;
    for (const Rect& t : m.tiles) {
        area += t.width * t.height;
        EXPECT_LE(t.width, 1024);
        // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64.
        EXPECT_EQ((int)t.width & ((int)t.width - 1), 0);
        EXPECT_EQ((int)t.height & ((int)t.height - 1), 0);
    }
    EXPECT_GE(area, 600.0f * 400.0f);
    // Unmerged there would be 10 columns of 64 by 4 rows of 128, 40 tiles, so a smaller count
    // shows that merging took place.
    EXPECT_LT(m.tiles.size(), 40u);

    // Wider than the device: tiles of the maximum width.
    m.Split(3000, 100, limits);
    // A result from tiles[0] also shows that Split starts a new list instead of adding to the
    // previous one.
    EXPECT_EQ(m.tiles[0].width, 1024);
    EXPECT_GE(m.tiles.back().x + m.tiles.back().width, 3000);
}

TEST(TextureMosaic, AnySizeDevicesTakeThePictureWholeUpToTheirMaximum) {
    TextureLimits limits;
    limits.maxWidth = limits.maxHeight = 1024;
    // Without the power-of-two rule nothing is rounded up: 800 x 600 stays one tile of that size.
    limits.anySize = true;
    struct {
        int w, h;
        std::vector<Rect> want;
    } cases[] = {
        {800, 600, {Rect(0, 0, 800, 600)}},
        {1, 1, {Rect(0, 0, 1, 1)}},
        {1024, 1024, {Rect(0, 0, 1024, 1024)}},
        // Beyond the maximum: whole tiles of it, and the rest exactly as large as needed.
        {1500, 600, {Rect(0, 0, 1024, 600), Rect(1024, 0, 476, 600)}},
        {300, 2100, {Rect(0, 0, 300, 1024), Rect(0, 1024, 300, 1024), Rect(0, 2048, 300, 52)}},
    };
    for (const auto& c : cases) {
        TextureMosaic m;
        m.Split(c.w, c.h, limits);
        // The comparison covers order as well as sizes: columns run left to right, rows top to
        // bottom.
        EXPECT_EQ(m.tiles, c.want) << c.w << " x " << c.h;
    }
}

// The left and top edges belong to a rectangle, the right and bottom ones do not: this one spans
// 10 up to, but not including, 30. Rectangles that merely touch therefore do not intersect.
TEST(Geometry, RectContainsIntersectsAndClips) {
    Rect r(10, 10, 20, 20);
    EXPECT_TRUE(r.Contains(10, 10));
    EXPECT_FALSE(r.Contains(30, 15));
    EXPECT_TRUE(r.Intersects(Rect(29, 29, 5, 5)));
    EXPECT_FALSE(r.Intersects(Rect(30, 10, 5, 5)));
    Rect c(0, 0, 15, 15);
    c.ClipTo(r);
    EXPECT_EQ(c, Rect(10, 10, 5, 5));
    Rect none(50, 0, 5, 5);
    // With nothing in common, the result collapses onto the nearer edge, x = 30, with width 0 and
    // not a negative one.
    none.ClipTo(r);
    EXPECT_EQ(none.x, 30);
    EXPECT_EQ(none.width, 0);
}

TEST(Geometry, MatrixRotatesClockwiseOnScreenAndComposesInOrder) {
    Matrix m;
    m.Rotate(90);
    m.Translate(100, 50);
    // Rotation comes first: (10, 0) becomes (0, 10), then moves to (100, 60). In the opposite
    // order the point would land at (-50, 110).
    EXPECT_NEAR(m.TransformX(10, 0), 100, 1e-4);
    EXPECT_NEAR(m.TransformY(10, 0), 60, 1e-4);  // +x turned towards +y
    Matrix s;
    s.Scale(2, 3);
    s.Translate(1, 1);
    // 5 * 2 + 1 = 11 and 5 * 3 + 1 = 16; translating first would give 12 and 18.
    EXPECT_FLOAT_EQ(s.TransformX(5, 5), 11);
    EXPECT_FLOAT_EQ(s.TransformY(5, 5), 16);
}

TEST(Geometry, ClipperCutsQuadsAndInterpolates) {
    PolygonClipper clipper;
    std::vector<PolygonClipper::Vertex> quad = {{-10, 0, 0, 0xFF000000u, 0, 0},
                                                {10, 0, 0, 0xFFFFFFFFu, 1, 0},
                                                {10, 10, 0, 0xFFFFFFFFu, 1, 1},
                                                {-10, 10, 0, 0xFF000000u, 0, 1}};
    // The left edge cuts the quad in half. Two corners survive and two new ones appear at x = 0,
    // so the count stays four.
    clipper.Clip(quad, 0, 0, 100, 100);
    ASSERT_EQ(quad.size(), 4u);
    float minX = 1e9f, minU = 1e9f;
    uint32_t colorAtCut = 0;
    for (auto& v : quad) {
        if (v.x < minX) minX = v.x;
        if (v.x == 0) {
            minU = std::min(minU, v.u);
            colorAtCut = v.color;
        }
    }
    EXPECT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(minU, 0.5f);
    // Halfway between 0 and 255 is 127.5, which is cut to 0x7F; alpha is 0xFF at both ends and
    // stays so.
    EXPECT_EQ(colorAtCut, 0xFF7F7F7Fu);
    std::vector<PolygonClipper::Vertex> gone = {{-5, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0}, {-1, 5, 0, 0, 0, 0}};
    clipper.Clip(gone, 0, 0, 10, 10);
    // The whole triangle lies left of the clip area, and fewer than three points means there is
    // nothing to draw.
    EXPECT_LT(gone.size(), 3u);
}

// Three of the widths give rows that already end on a 4-byte boundary; 801 needs padding. Each
// pixel's red encodes x and its green y, so the bytes checked later show which pixel they came
// from.
TEST(BmpWriter, LayoutUsesPaddedRowsForAnyWidth) {
    for (int w : {20, 640, 800, 801}) {
        Image img;
        img.Create(w, 10, true);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < w; ++x)
                *img.PixelAt(x, y) = 0xFF000000u | (uint32_t)(x * 7 % 256) << 16 | (uint32_t)y << 8 | 0x33;
        std::vector<uint8_t> bmp = BmpWriter::FromImage(img);
        // Rounds the row up to a multiple of 4: 801 * 3 = 2403 becomes 2404, while 20 * 3 = 60
        // stays.
        uint32_t stride = ((uint32_t)w * 3 + 3) & ~3u;
        auto u32 = [&](size_t at) {
            // The last byte is widened to unsigned before shifting by 24, since a set top bit
            // would not fit in an int.
            return (uint32_t)bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | (uint32_t)bmp[at + 3] << 24;
        };
        // The 54 bytes are a 14-byte file header and a 40-byte info header.
        ASSERT_EQ(bmp.size(), 54 + stride * 10) << w;
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(u32(2), bmp.size());
        EXPECT_EQ(u32(10), 54u);
        EXPECT_EQ(u32(14), 40u);
        EXPECT_EQ(u32(18), (uint32_t)w);
        // A positive height in a BMP means that rows are stored from the bottom up.
        EXPECT_EQ(u32(22), 10u);
        EXPECT_EQ(bmp[26], 1);
        EXPECT_EQ(bmp[28], 24);
        EXPECT_EQ(u32(34), stride * 10);
        // Bottom row first, B G R.
        size_t first = 54;
        EXPECT_EQ(bmp[first], 0x33);
        // Green holds y, so 9 shows that the first stored row is the picture's last.
        EXPECT_EQ(bmp[first + 1], 9);
        size_t top = 54 + (size_t)stride * 9 + 3;  // x = 1 of the top row
        // Red at x = 1 is 1 * 7 = 7, and green is 0 because this is row 0.
        EXPECT_EQ(bmp[top + 2], 7);
        EXPECT_EQ(bmp[top + 1], 0);
    }
}

// Codes from several APIs share one lookup, so a value has a single name whichever API returned
// it. Unlisted codes come back as lowercase hexadecimal.
TEST(ErrorNames, KnownAndUnknownCodes) {
    EXPECT_EQ(ErrorNames::Name(0), "DDOK");
    EXPECT_EQ(ErrorNames::Name(0x8007000Eu), "E_OUTOFMEMORY");
    EXPECT_EQ(ErrorNames::Name(0x80004005u), "DSERR_GENERIC");
    EXPECT_EQ(ErrorNames::Name(0x80070057u), "DDERR_INVALIDPARAMS");
    EXPECT_EQ(ErrorNames::Name(0x0505u), "GL_OUT_OF_MEMORY");
    EXPECT_EQ(ErrorNames::Name(0x1234ABCDu), "0x1234abcd");
}

#include "graphics/Graphics.h"

TEST(DisplayModes, WindowedSizesShrinkToFitTheDesktop) {
    // The window must leave the margin free in both directions: 1280 x 1024 fits on 1920 x 1080
    // because 56 rows remain, while 1100 x 700 is too wide for a 1024 desktop and drops to 800 x
    // 600.
    struct Case {
        int desktopW, desktopH, width, height;
        bool fullscreenAfter;
        int wantW, wantH;
    } cases[] = {
        {1024, 768, 1024, 768, false, 800, 600},  // the 50-pixel margin
        {1280, 1024, 1280, 1024, false, 1024, 768},
        {1920, 1080, 1280, 1024, false, 1280, 1024},  // fits as it is
        {1024, 768, 1100, 700, false, 800, 600},      // a width no step names still ends
        {800, 600, 801, 601, false, 640, 480},
        {640, 480, 800, 600, true, 800, 600},  // too small to play windowed: full screen
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps a switch to full screen from carrying over. Setting
        // the fields directly replaces the desktop query.
        Graphics g;
        g.mDesktopWidth = c.desktopW;
        g.mDesktopHeight = c.desktopH;
        g.mDesktopDepth = 32;
        g.mWidth = c.width;
        g.mHeight = c.height;
        // Starting windowed means that full screen in the last case can come only from
        // FitWindowedSize, which leaves the requested 800 x 600 as it is.
        g.mFullscreen = false;
        g.FitWindowedSize();
        EXPECT_EQ(g.mFullscreen, c.fullscreenAfter) << c.width;
        EXPECT_EQ(g.mWidth, c.wantW) << c.width << " on " << c.desktopW;
        EXPECT_EQ(g.mHeight, c.wantH) << c.width << " on " << c.desktopW;
    }
}
