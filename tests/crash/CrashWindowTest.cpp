// The report window on the offscreen driver: it is drawn, never waited on.
#include "platform/CrashWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
// Fills the view that the drawing and click tests share. Heading and box start in the same colour,
// 0x640000, so the drawing test can switch both to 0x000064 and see that a second Draw replaces
// the first.
CrashWindowView View() {
    CrashWindowView view;
    view.staticText = "Glorb Bursters has encountered an unexpected error!";
    view.heading = "Error Report:";
    view.headingColor = 0x640000;
    view.boxText = "<MODULE>/game</MODULE>\r\n<STACKWALK>0010:00000123</STACKWALK>\r\n";
    view.boxColor = 0x640000;
    view.sendLabel = "Send Report";
    view.closeLabel = "Close Glorb Bursters";
    return view;
}
}  // namespace

// Depends on the environment: unless SDL_VIDEODRIVER is offscreen or dummy, the assertion ends the
// test before Open is called.
TEST(CrashWindowTest, NoWindowIsShownWhereNobodyCouldSeeIt) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"));
    CrashWindow window;
    // The tests below pass true as a second argument to get a window on such a driver; without it
    // Open must refuse.
    EXPECT_FALSE(window.Open("Glorb Bursters - Unexpected Error"));
    // Without a window every pump asks to close, so a loop over it ends.
    EXPECT_TRUE(window.Pump(0).close);
}

TEST(CrashWindowTest, DrawsTheHeadingPanelAndTheBoxInTheirColours) {
    CrashWindow window;
    if (!window.Open("Glorb Bursters - Unexpected Error", true)) GTEST_SKIP() << "no offscreen video";
    CrashWindowView view = View();
    window.Draw(view);
    // The comparison is exact, so each sampled point has to lie on plain background and not on a
    // letter.
    EXPECT_EQ(window.PixelAt(13, 90), view.headingColor);
    EXPECT_EQ(window.PixelAt(CrashWindow::kWidth - 20, 360), view.boxColor);

    view.heading = "Sending Error Report...";
    view.headingColor = 0x000064;
    view.boxColor = 0x000064;
    view.boxText = "Contacting Tarvix ...\r\n";
    window.Draw(view);
    EXPECT_EQ(window.PixelAt(13, 90), 0x000064u);
    EXPECT_EQ(window.PixelAt(CrashWindow::kWidth - 20, 360), 0x000064u);
    // Some text is drawn in the box: not every pixel of its first line is the box colour.
    bool text = false;
    // Scans 160 by 8 pixels, x from 19 to 178 and y from 115 to 122, and both loops stop at the
    // first pixel that differs.
    for (int x = 19; x < 19 + 8 * 20 && !text; ++x)
        for (int y = 115; y < 123 && !text; ++y) text = window.PixelAt(x, y) != 0x000064u;
    EXPECT_TRUE(text);
    window.Close();
}

TEST(CrashWindowTest, ClicksOnTheButtonsAndTypingReachTheCaller) {
    CrashWindow window;
    if (!window.Open("Glorb Bursters - Unexpected Error", true)) GTEST_SKIP() << "no offscreen video";
    window.Draw(View());
    int x, y, w, h;
    // SendButton fills in the four values by reference; y and h are used again below for the click
    // between the buttons.
    CrashWindow::SendButton(x, y, w, h);
    window.PushClick(x + w / 2, y + h / 2);
    CrashWindowInput input = window.Pump(0);
    EXPECT_TRUE(input.send);
    EXPECT_FALSE(input.close);

    window.PushText("it ");
    window.PushText("froze");
    // One Pump has to join both queued texts in order, and must not report the earlier click
    // again.
    input = window.Pump(0);
    EXPECT_EQ(input.typed, "it froze");
    EXPECT_FALSE(input.send);

    // Between the buttons nothing happens.
    window.PushClick(CrashWindow::kWidth / 2, y + h / 2);
    input = window.Pump(0);
    EXPECT_FALSE(input.send || input.close);

    CrashWindow::CloseButton(x, y, w, h);
    window.PushClick(x + w / 2, y + h / 2);
    EXPECT_TRUE(window.Pump(0).close);
}
