// Where the pointer counts as inside the picture (full screen letterboxes
// it), the whole-pixel positions gadgets get, and the message box covering
// every row of the screen.
#include <gtest/gtest.h>

#include "GadgetTestSupport.h"
#include "gadgets/InfoBox.h"
#include "graphics/Graphics.h"

namespace {

// Restores the drawing interface's sizes after a test changed them.
class DisplayGuard {
public:
    ~DisplayGuard() {
        gGraphics.SetDrawableSizeForTests(0, 0);
        gGraphics.mFullscreen = false;
        gGraphics.mWidth = 800;
        gGraphics.mHeight = 600;
        gGraphics.SetLogicalSize(800, 600);
    }
};

TEST(PointerArea, InsideFollowsTheLetterboxOfFullScreen) {
    DisplayGuard guard;
    TestApp app;
    struct Case {
        bool fullscreen;
        int width, height;  // back buffer
        int drawableWidth, drawableHeight;
        int x, y;
        bool inside;
    };
    // 800 x 600 shown on 1920 x 1080: scaled 1.8, bars 240 pixels wide left and right.
    const Case cases[] = {
        {true, 800, 600, 1920, 1080, 960, 540, true},
        {true, 800, 600, 1920, 1080, 1500, 900, true},  // beyond 800 x 600 in window pixels
        {true, 800, 600, 1920, 1080, 240, 0, true},     // the picture's corner, edges included
        {true, 800, 600, 1920, 1080, 1680, 1080, true},
        {true, 800, 600, 1920, 1080, 239, 540, false},  // on a bar
        {true, 800, 600, 1920, 1080, 1700, 540, false},
        // Safe mode's 640 x 480 buffer on a 1280 x 1024 screen: bars above and below.
        {true, 640, 480, 1280, 1024, 640, 31, false},
        {true, 640, 480, 1280, 1024, 640, 32, true},
        {true, 640, 480, 1280, 1024, 640, 992, true},
        {true, 640, 480, 1280, 1024, 640, 993, false},
        // A window: its client area is the picture.
        {false, 800, 600, 800, 600, 800, 600, true},
        {false, 800, 600, 800, 600, 801, 300, false},
        {false, 800, 600, 800, 600, -1, 300, false},
    };
    for (const Case& c : cases) {
        gGraphics.mFullscreen = c.fullscreen;
        gGraphics.mWidth = c.width;
        gGraphics.mHeight = c.height;
        gGraphics.SetLogicalSize(800, 600);
        gGraphics.SetDrawableSizeForTests(c.drawableWidth, c.drawableHeight);
        EXPECT_EQ(app.PointerInsideAt(c.x, c.y), c.inside) << c.width << "x" << c.height << " on " << c.drawableWidth
                                                           << "x" << c.drawableHeight << " at " << c.x << "," << c.y;
    }
}

TEST(PointerArea, GadgetPositionsAreCutToWholePixels) {
    DisplayGuard guard;
    // Safe mode: 640 x 480 back-buffer pixels for the 800 x 600 screen, so
    // buffer pixel 2 is logical 2.5 and pixel 3 is 3.75.
    gGraphics.mWidth = 640;
    gGraphics.mHeight = 480;
    gGraphics.SetLogicalSize(800, 600);
    TestApp app;
    std::vector<std::string> log;
    Probe probe(log, "p");
    probe.SetRect(Gadget::Rect{0, 0, 800, 600});
    app.mGadgets.Add(&probe);
    app.Move(2, 3);
    app.Press(2, 3);
    app.Release(2, 3);
    app.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"p enter", "p down 2,3 -1", "p up 2,3 -1"}));
    app.mGadgets.Remove(&probe);
}

TEST(PointerArea, MessageBoxTakesClicksOnEveryRow) {
    TestApp app;
    std::vector<std::string> log;
    Probe below(log, "below");
    below.SetRect(Gadget::Rect{0, 0, 800, 600});
    app.mGadgets.Add(&below);
    InfoBox box(true);
    app.mGadgets.Add(&box);
    EXPECT_EQ(box.mRect, (Gadget::Rect{0, 0, 800, 600}));
    for (int y : {0, 20, 49, 300, 599}) {
        app.Click(400, y);
        app.Tick();
    }
    EXPECT_TRUE(log.empty()) << log.front();
    app.mGadgets.Remove(&box);
    app.mGadgets.Remove(&below);
}

}  // namespace
