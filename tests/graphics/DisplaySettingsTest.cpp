#include <gtest/gtest.h>

#include <string>

#include "graphics/DisplaySettings.h"
#include "platform/Host.h"
#include "support/TempFolder.h"

namespace {

// "-software" decides the renderer, so no hardware test runs.
class SoftwareHost : public Host {
public:
    std::string CommandLine() const override { return "glorb-bursters -software"; }
};

}  // namespace

// A stored size too small to show the game (its menus need the whole 640 x
// 480 of safe mode) falls back to the default size; sizes it can use stay.
TEST(DisplaySettings, SizesBelowTheUsableMinimumFallBackToTheDefault) {
    struct Case {
        int width, height;
        int expectWidth, expectHeight;
    };
    const Case cases[] = {
        {1, 1, 800, 600},       {320, 240, 800, 600},  {639, 480, 800, 600},
        {640, 479, 800, 600},   {640, 480, 640, 480},  {1024, 768, 1024, 768},
    };
    SoftwareHost host;
    ScopedHost scope(host);
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder / "settings.cfg";
        WriteText(path, "DX::ScreenWidth=" + std::to_string(c.width) + "\r\nDX::ScreenHeight=" +
                            std::to_string(c.height) + "\r\nDX::ColorDepth=32\r\nDX::Fullscreen=false\r\n");
        DisplaySettings settings;
        settings.mSettingsPath = path;
        const DisplaySettings::Mode mode = settings.Read();
        EXPECT_EQ(mode.width, c.expectWidth) << c.width << " x " << c.height;
        EXPECT_EQ(mode.height, c.expectHeight) << c.width << " x " << c.height;
        EXPECT_EQ(mode.colorDepth, 32) << "the rest of the mode is kept";
        EXPECT_FALSE(mode.fullscreen);
    }
    // A small size the program itself chose as its default (a drawing test's
    // target) is kept, and a smaller stored one falls back to it.
    for (const int stored : {150, 1}) {
        TempFolder folder;
        const std::string path = folder / "settings.cfg";
        WriteText(path, "DX::ScreenWidth=" + std::to_string(stored * 4 / 3) + "\r\nDX::ScreenHeight=" +
                            std::to_string(stored) + "\r\nDX::ColorDepth=32\r\n");
        DisplaySettings settings;
        settings.mSettingsPath = path;
        settings.mDefaultWidth = 200;
        settings.mDefaultHeight = 150;
        const DisplaySettings::Mode mode = settings.Read();
        EXPECT_EQ(mode.width, 200) << stored;
        EXPECT_EQ(mode.height, 150) << stored;
    }
}
