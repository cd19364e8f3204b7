/*
 * One window and one offscreen device are opened for the whole suite and shared by its tests.
 * SetUp skips a test if the device did not open, and otherwise begins a frame and resets the
 * drawing state, so settings don't carry over. A test draws through gGraphics, then Pixel reads
 * the frame back and Near compares colours.
 */
#pragma once

// A real OpenGL context on the offscreen video driver, drawing into an
// offscreen target of 200 x 150 logical = physical pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "graphics/Graphics.h"
#include "platform/Window.h"
#include "support/OffscreenDevice.h"

class GLScene : public ::testing::Test {
public:
    static constexpr int W = 200, H = 150;

    static void SetUpTestSuite() {
        sWindow = std::make_unique<Window>();
        sReady = OpenOffscreenDevice(*sWindow, W, H);
    }
    static void TearDownTestSuite() {
        // The device was opened on this window, so it is closed while the window still exists.
        CloseOffscreenDevice();
        sWindow.reset();
    }

protected:
    void SetUp() override {
        if (!sReady) GTEST_SKIP() << "no OpenGL 2.1 context on this machine";
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        gGraphics.SetWhite();
        gGraphics.mOrigin = Graphics::Point{};
        gGraphics.SetSolidColor(false);
    }

    // Reads the frame; pixel (x, y) with y down, as 0xAARRGGBB (alpha forced 255).
    uint32_t Pixel(int x, int y) {
        // The frame is read once and kept, so drawing done after the first Pixel call shows up
        // only after Refresh.
        if (mFrame.empty()) gGraphics.ReadFrame(mFrame);
        // Rows are stored bottom up with four bytes per pixel, blue first: (0, 0) is at 149 * 200
        // * 4 = 119200. x must be 0 to 199 and y 0 to 149.
        size_t at = ((size_t)(H - 1 - y) * W + x) * 4;
        return 0xFF000000u | (uint32_t)mFrame[at + 2] << 16 | (uint32_t)mFrame[at + 1] << 8 | mFrame[at];
    }
    void Refresh() { mFrame.clear(); }

    static ::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance = 2) {
        // Shifts 0, 8 and 16 compare blue, green and red; alpha is left out.
        for (int s = 0; s < 24; s += 8) {
            int a = (int)((got >> s) & 0xFF), b = (int)((want >> s) & 0xFF);
            if (std::abs(a - b) > tolerance)
                return ::testing::AssertionFailure() << std::hex << "got 0x" << got << " want 0x" << want;
        }
        return ::testing::AssertionSuccess();
    }

    static inline std::unique_ptr<Window> sWindow;
    static inline bool sReady = false;
    std::vector<uint8_t> mFrame;
};
