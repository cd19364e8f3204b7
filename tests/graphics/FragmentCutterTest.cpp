// Cutting a door picture into the fragments its crack mask draws.
#include <gtest/gtest.h>

#include "graphics/FragmentCutter.h"
#include "graphics/Image.h"

namespace {

Image Filled(int w, int h, uint32_t argb) {
    Image image;
    image.Create(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *image.PixelAt(x, y) = argb;
    return image;
}

}  // namespace

TEST(FragmentCutter, AMaskWithoutCracksGivesOneFragmentOfTheWholePictureWithItsMargin) {
    const Image picture = Filled(40, 30, 0xFF336699u), mask = Filled(40, 30, 0xFF000000u);
    auto pieces = FragmentCutter::Cut(picture, mask, 5, false);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].image.Width(), 50);
    EXPECT_EQ(pieces[0].image.Height(), 40);
    EXPECT_FLOAT_EQ(pieces[0].offsetX, 20.0f);
    EXPECT_FLOAT_EQ(pieces[0].offsetY, 15.0f);
    EXPECT_EQ(*pieces[0].image.PixelAt(5, 5), 0xFF336699u);
    EXPECT_EQ(*pieces[0].image.PixelAt(2, 2) >> 24, 0u) << "the margin is transparent";
}

TEST(FragmentCutter, WhiteCracksSplitTheRegionsInScanOrder) {
    const Image picture = Filled(30, 10, 0xFFFF0000u);
    Image mask = Filled(30, 10, 0x80000000u);
    // A crack down column 10, and one across row 5 right of it.
    for (int y = 0; y < 10; ++y) *mask.PixelAt(10, y) = 0xFFFFFFFFu;
    for (int x = 11; x < 30; ++x) *mask.PixelAt(x, 5) = 0xFFFFFFFFu;
    // Not quite white is no crack.
    *mask.PixelAt(3, 3) = 0xFFFFFFFEu;
    auto pieces = FragmentCutter::Cut(picture, mask, 0, false);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].image.Width(), 10);              // left of the crack
    EXPECT_EQ(pieces[1].image.Height(), 5);              // top right
    EXPECT_FLOAT_EQ(pieces[1].offsetX, 11.0f + 19 / 2);  // half the width, whole pixels
    EXPECT_EQ(pieces[2].image.Height(), 4);              // bottom right
}

TEST(FragmentCutter, ARegionAsLargeAsTheLimitNeedsNoDeepStackAndLargerPicturesAreLeftWhole) {
    const Image big = Filled(2056, 1500, 0xFF00FF00u), mask = Filled(2056, 1500, 0xFF000000u);
    EXPECT_EQ(FragmentCutter::Cut(big, mask, 5, false).size(), 1u);
    const Image tooWide = Filled(2057, 4, 0xFF00FF00u), wideMask = Filled(2057, 4, 0xFF000000u);
    EXPECT_TRUE(FragmentCutter::Cut(tooWide, wideMask, 5, false).empty());
    EXPECT_TRUE(FragmentCutter::Cut(Image(), mask, 5, false).empty());
}
