// Picture operations on tiny images.

#include <gtest/gtest.h>

#include "graphics/FXImage.h"
#include "support/PictureFiles.h"

// Each case runs on a fresh 1 x 1 pair, so no case sees another's result. The mix is weighted by
// source alpha alone: 0x80FF0000 over 0x40000000 gives red 0x80, as over an opaque pixel, while
// the alpha kept is the larger of 0x40 and 0x80. A tint of 0.5 on 255 gives 127.5, stored as 0x7F.
TEST(PictureOps, BlitRules) {
    struct Case {
        uint32_t dst, src;
        float tint[4];
        uint32_t want;
        const char* why;
    } cases[] = {
        {0xFF000000u, 0x02FFFFFFu, {1, 1, 1, 1}, 0xFF000000u, "alpha <= 2 is skipped"},
        {0xFF000000u, 0xFAFF8040u, {1, 1, 1, 1}, 0xFAFF8040u, "alpha >= 250 replaces"},
        {0x00123456u, 0x80FF8040u, {1, 1, 1, 1}, 0x80FF8040u, "over alpha 0 replaces"},
        // 0 * (1 - a) + 255 * a with a = 128/255, each term rounded; alpha = max.
        {0xFF000000u, 0x80FF0000u, {1, 1, 1, 1}, 0xFF800000u, "half blend"},
        {0x40000000u, 0x80FF0000u, {1, 1, 1, 1}, 0x80800000u, "alpha is the larger one"},
        // Tint: colour x (r, g, b); weight x a.
        {0x00000000u, 0xFFFFFFFFu, {1, 0.5f, 0, 0.5f}, 0x7FFF7F00u, "tinted over empty"},
        {0xFF000000u, 0xFFFFFFFFu, {0, 0, 1, 1}, 0xFF0000FFu, "tinted opaque"},
    };
    for (const Case& c : cases) {
        FXImage dst = Solid(1, 1, c.dst);
        FXImage src = Solid(1, 1, c.src);
        dst.Blit(src, 0, 0, Rect(0, 0, 1, 1), c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
        EXPECT_EQ(dst.Pixels()[0], c.want) << c.why << std::hex << " got " << dst.Pixels()[0];
    }
}

// Source column 0 falls left of the target and source row 2 would land on row 4, below it; both
// are dropped without shifting the rest.
TEST(PictureOps, BlitIsClippedToBothImages) {
    FXImage dst = Solid(4, 4, 0);
    FXImage src = Solid(3, 3, 0xFFFFFFFFu);
    dst.Blit(src, -1, 2, Rect(0, 0, 10, 10));  // source rectangle larger than the source
    int set = 0;
    for (int i = 0; i < 16; ++i) set += dst.Pixels()[i] != 0;
    EXPECT_EQ(set, 2 * 2);  // source columns 1-2 land on 0-1, rows 0-1 on 2-3
    EXPECT_EQ(*dst.PixelAt(0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(*dst.PixelAt(0, 1), 0u);
}

TEST(PictureOps, GlowSpreadsAroundOpaquePixelsOnly) {
    FXImage img = Solid(9, 9, 0);
    *img.PixelAt(4, 4) = 0xFFFFFFFFu;
    // The strength 0.5 becomes the alpha of the glow: 0.5 x 255 = 127.5, cut to 0x7F. The radius
    // of 2 is inclusive, and the diagonal neighbour (3, 3) at distance 1.41 is inside as well.
    img.Glow(1, 0, 0, 0.5f, 2, 0.5f, false);
    EXPECT_EQ(*img.PixelAt(4, 4), 0xFFFFFFFFu);  // the source stays
    EXPECT_EQ(*img.PixelAt(6, 4), 0x7FFF0000u);  // distance 2 is inside the disc
    EXPECT_EQ(*img.PixelAt(6, 6), 0u);           // distance 2.83 is outside
    EXPECT_EQ(*img.PixelAt(3, 3), 0x7FFF0000u);

    FXImage add = Solid(9, 9, 0);
    *add.PixelAt(4, 4) = 0xFFFFFFFFu;
    *add.PixelAt(6, 4) = 0xFFFFFFFFu;
    // Adding raises colour and alpha alike: 0.2 x 255 = 51 = 0x33. (3, 4) is reached from (4, 4)
    // only and gets 0x33, while (5, 4) gets 0x33 twice, 0x66.
    add.Glow(0, 0, 0.2f, 0.2f, 1, 0.5f, true);
    // (5, 4) lies in both discs and is raised once per source.
    EXPECT_EQ(*add.PixelAt(5, 4), 0x66000066u);
    EXPECT_EQ(*add.PixelAt(3, 4), 0x33000033u);

    // A source whose disc would leave the picture is skipped.
    FXImage edge = Solid(5, 5, 0);
    *edge.PixelAt(0, 2) = 0xFFFFFFFFu;
    // A radius of 1 around column 0 needs column -1, so the whole disc is dropped, even the part
    // at (1, 2) that lies inside the picture.
    edge.Glow(1, 1, 1, 1, 1, 0.5f, false);
    EXPECT_EQ(*edge.PixelAt(1, 2), 0u);
}

TEST(PictureOps, BlurAveragesTheInteriorAndTreatsClearNeighboursAsTheCentre) {
    FXImage img = Solid(3, 3, 0xFF000000u);
    *img.PixelAt(1, 1) = 0xFF090909u;
    img.Blur();
    EXPECT_EQ(*img.PixelAt(1, 1), 0xFF010101u);  // 9 / 9
    EXPECT_EQ(*img.PixelAt(0, 0), 0xFF000000u);  // the border keeps its value

    FXImage clear = Solid(3, 3, 0x00FFFFFFu);  // all neighbours nearly transparent
    *clear.PixelAt(1, 1) = 0xFF121212u;
    // Each clear neighbour counts with the centre's value, so the mean is 9 x 0x12 / 9 = 0x12.
    // Taken as they are, the white texels would bleed into the centre.
    clear.Blur();
    EXPECT_EQ(*clear.PixelAt(1, 1), 0xFF121212u);
}

// One picture is carried through all the steps, so their order matters: the opaque pixel starts at
// (4, 3), is at (2, 2) after the trim and at (0, 2) after the flip.
TEST(PictureOps, BoundingBoxTrimFlipFillBlendPixel) {
    FXImage img = Solid(6, 5, 0);
    // A wholly clear picture answers a 1 x 1 box at the corner, not an empty one.
    EXPECT_EQ(img.BoundingBox(), Rect(0, 0, 1, 1));
    *img.PixelAt(2, 1) = 0x01000000u;
    *img.PixelAt(4, 3) = 0xFF000000u;
    // Alpha 1 is enough to count: columns 2 to 4 and rows 1 to 3 make a box of 3 x 3.
    EXPECT_EQ(img.BoundingBox(), Rect(2, 1, 3, 3));
    img.Trim();
    EXPECT_EQ(img.Width(), 3);
    EXPECT_EQ(img.Height(), 3);
    EXPECT_EQ(*img.PixelAt(2, 2), 0xFF000000u);

    img.FlipHorizontal();
    EXPECT_EQ(*img.PixelAt(0, 2), 0xFF000000u);
    // With the last argument false each pixel keeps its own alpha and the 0.25 is ignored; with
    // true, below, it is written as 0.25 x 255 = 63.75, cut to 0x3F.
    img.Fill(1, 0, 0.5f, 0.25f, false);
    EXPECT_EQ(*img.PixelAt(0, 2), 0xFFFF007Fu);
    EXPECT_EQ(*img.PixelAt(1, 1), 0x00FF007Fu);
    img.Fill(0, 0, 0, 0.25f, true);
    EXPECT_EQ(*img.PixelAt(1, 1), 0x3F000000u);

    FXImage p = Solid(1, 1, 0xFF000000u);
    p.BlendPixel(0, 0, 1, 1, 1, 0);
    EXPECT_EQ(p.Pixels()[0], 0xFF000000u);
    // Half of 255 is rounded up to 0x80 here, where Fill cuts the same value to 0x7F.
    p.BlendPixel(0, 0, 1, 1, 1, 0.5f);
    EXPECT_EQ(p.Pixels()[0], 0xFF808080u);
    p.BlendPixel(9, 9, 1, 1, 1, 1);  // outside: nothing
}

TEST(PictureOps, CopyRectKeepsTheSizeAndReadsOnlyInsideTheSource) {
    FXImage src = Solid(4, 4, 0xFF00FF00u);
    src.Extra() = {1, 2};
    Image cut;
    // Columns 2 to 6 of rows 3 and 4 are asked for; only columns 2 and 3 of row 3 exist in the
    // source, and the rest comes out as 0.
    cut.CopyRect(src, 2, 3, 5, 2);  // mostly outside, as a door piece of a small picture would be
    ASSERT_EQ(cut.Width(), 5);
    ASSERT_EQ(cut.Height(), 2);
    EXPECT_EQ(*cut.PixelAt(0, 0), 0xFF00FF00u);
    EXPECT_EQ(*cut.PixelAt(1, 0), 0xFF00FF00u);
    EXPECT_EQ(*cut.PixelAt(2, 0), 0u);
    EXPECT_EQ(*cut.PixelAt(0, 1), 0u);
    EXPECT_EQ(cut.Extra(), src.Extra());
}

TEST(PictureOps, ResizeAveragesWhenShrinkingAndInterpolatesWhenGrowing) {
    FXImage img;
    img.Create(4, 1, true);
    uint32_t row[4] = {0xFF000000u, 0xFF000000u, 0xFFC8C8C8u, 0xFFC8C8C8u};
    for (int i = 0; i < 4; ++i) img.Pixels()[i] = row[i];
    Image half;
    img.Resize(2, 1, &half);
    EXPECT_EQ(half.Pixels()[0], 0xFF000000u);
    EXPECT_EQ(half.Pixels()[1], 0xFFC8C8C8u);
    Image one;
    // The mean of 0, 0, 200 and 200 is 100 = 0x64.
    img.Resize(1, 1, &one);
    EXPECT_EQ(one.Pixels()[0], 0xFF646464u);

    FXImage two;
    two.Create(2, 1, true);
    two.Pixels()[0] = 0xFF000000u;
    two.Pixels()[1] = 0xFFFFFFFFu;
    // Without a target picture the result replaces the picture itself. The end pixels keep the
    // source values exactly; the two between are only required to rise.
    two.Resize(4, 1);
    ASSERT_EQ(two.Width(), 4);
    EXPECT_EQ(two.Pixels()[0], 0xFF000000u);
    EXPECT_EQ(two.Pixels()[3], 0xFFFFFFFFu);
    EXPECT_GT(two.Pixels()[1] & 0xFF, 0u);
    EXPECT_LT(two.Pixels()[1] & 0xFF, two.Pixels()[2] & 0xFF);
}
