// The built-in cursor picture and the choice between it and the data file.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestPictures.h"
#include "graphics/CursorPicture.h"
#include "graphics/Image.h"
#include "platform/DataPath.h"
#include "support/TempFolder.h"

namespace {

// Checks the built-in cursor picture pixel by pixel, then the choice between it and a picture
// file. The first test scans the 64-pixel frames lying side by side, counting colours and
// measuring how far each drawing reaches. The second loads twice into one Image, before and after
// the file exists, and tells the source by the picture's size.
uint32_t At(const Image& image, int x, int y) { return *image.PixelAt(x, y); }

TEST(CursorPicture, BuiltInFramesAreBlackAndWhiteAroundTheirCentres) {
    Image picture;
    CursorPicture::BuildBuiltIn(picture);
    ASSERT_EQ(picture.Width(), 320);
    ASSERT_EQ(picture.Height(), 64);
    // The arrow's tip, outlined in black, with white inside just below it.
    EXPECT_EQ(At(picture, 31, 28), 0xFF000000u);
    EXPECT_EQ(At(picture, 33, 34), 0xFFFFFFFFu);
    for (int frame = 0; frame < CursorPicture::kFrames; ++frame) {
        int black = 0, white = 0, other = 0;
        // The bounds start inverted so that the first visible pixel sets them. An empty frame
        // would keep 64 and 0 and pass the edge checks; the white count catches it.
        int left = 64, right = 0, top = 64, bottom = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const uint32_t p = At(picture, frame * 64 + x, y);
                // Only a pixel of all zero bits counts as clear; a transparent one with leftover
                // colour lands in other.
                if (p == 0) continue;
                if (p == 0xFF000000u) ++black;
                else if (p == 0xFFFFFFFFu) ++white;
                else ++other;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_GT(white, 40) << "frame " << frame;
        EXPECT_GT(black, white / 4) << "frame " << frame;
        EXPECT_EQ(other, 0) << "only opaque black, opaque white and clear";
        // Every drawing lies well inside its frame, around the pointer's spot.
        EXPECT_GE(left, 8) << frame;
        EXPECT_LE(right, 56) << frame;
        EXPECT_GE(top, 8) << frame;
        EXPECT_LE(bottom, 63) << frame;
    }
}

TEST(CursorPicture, DataFileWinsAndItsAbsenceIsSilent) {
    TempFolder data;
    DataPath::Shared().SetRoot(data.Str());
    Image picture;
    CursorPicture::Load(picture);
    EXPECT_EQ(picture.Width(), 320) << "no file: the built-in picture";

    // 100 x 20 differs from the built-in 320 x 64, so the size alone shows which picture was
    // loaded.
    std::vector<uint32_t> pixels(100 * 20, 0xFF00FF00u);
    const std::vector<uint8_t> png = testpics::MakeRgbaPng(100, 20, pixels);
    WriteText(data / "Textures/customcursors.png", std::string(png.begin(), png.end()));
    CursorPicture::Load(picture);
    EXPECT_EQ(picture.Width(), 100);
    EXPECT_EQ(picture.Height(), 20);
    EXPECT_EQ(At(picture, 50, 10), 0xFF00FF00u);
    // The root is shared by the whole process and must not keep pointing at this test's folder.
    DataPath::Shared().SetRoot("");
}

}  // namespace
