// Draws a message box over a test screen on a real (offscreen) OpenGL
// context and writes the picture to "infobox_capture.bmp" in the build
// folder, for a person to look at; checks a few pixels of it.
#include <gtest/gtest.h>

#include <fstream>

#include "GadgetTestSupport.h"
#include "gadgets/GadgetManager.h"
#include "gadgets/InfoBox.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/BmpWriter.h"
#include "graphics/Graphics.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "support/OffscreenGraphics.h"

namespace {

// Four coloured bands, so that the veil and the panel's edges show.
class BandScreen : public Gadget {
public:
    BandScreen() { SetFullScreen(); }
    void Draw() override {
        const float colours[4][3] = {{0.9f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.2f}, {0.2f, 0.3f, 0.9f}, {0.9f, 0.9f, 0.2f}};
        for (int i = 0; i < 4; ++i) {
            gGraphics.SetColor(colours[i][0], colours[i][1], colours[i][2], 1);
            gGraphics.FillRect(200.0f * i, 0, 200, 600);
        }
    }
};

uint32_t PixelOf(const std::vector<uint8_t>& frame, int x, int y) {
    const size_t at = (static_cast<size_t>(599 - y) * 800 + x) * 4;
    return static_cast<uint32_t>(frame[at + 2]) << 16 | static_cast<uint32_t>(frame[at + 1]) << 8 | frame[at];
}

TEST(InfoBoxCapture, MessageBoxOverATestScreen) {
    OffscreenGraphics device;
    if (!device.Problem().empty()) GTEST_SKIP() << device.Problem();
    {
        GadgetManager root;
        BandScreen screen;
        InfoBox box(true);
        box.SetText("Starting a new game will overwrite your previous saved game, are you sure?");
        box.mSecond.mHovered = true;  // NO under the pointer: its lit picture
        root.Add(&screen);
        root.Add(&box);
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        root.Draw();
        std::vector<uint8_t> frame;
        ASSERT_TRUE(gGraphics.ReadFrame(frame));
        OffscreenGraphics::SaveForReview("infobox_capture.bmp", frame);

        // The veil darkens the screen everywhere, above the box's rectangle too:
        // red 0.9 under half-black, half-dark-blue.
        const uint32_t corner = PixelOf(frame, 10, 10);
        EXPECT_NEAR(static_cast<int>(corner >> 16 & 0xFF), 115, 3);
        EXPECT_NEAR(static_cast<int>(corner & 0xFF), static_cast<int>((0.2f * 0.5f + 0.15f * 0.5f) * 255), 3);
        // The panel covers the screen's centre: no band colour shows through there.
        EXPECT_NE(PixelOf(frame, 400, 300), PixelOf(frame, 400, 10));
        EXPECT_FALSE(box.mText.empty());
        EXPECT_NE(box.mText.find('\n'), std::string::npos) << "the message is broken into lines";
        root.Remove(&box);
        root.Remove(&screen);
    }
}

}  // namespace
