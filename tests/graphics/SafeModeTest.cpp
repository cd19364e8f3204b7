// The drawing device in safe mode, in this process: the software renderer behind
// Graphics, sprite run lists, and one scene drawn by both renderers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/BmpWriter.h"
#include "graphics/FXImage.h"
#include "graphics/Graphics.h"
#include "graphics/SoftwareBackend.h"
#include "graphics/Sprite.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "support/TempFolder.h"

namespace {

// The pixel format the software backend draws in; None when another backend draws.
Compatibility::SWHelper::Format SoftwareFormat() {
    const auto* software = dynamic_cast<const SoftwareBackend*>(gGraphics.Backend());
    return software ? software->Format() : Compatibility::SWHelper::None;
}

FXImage Ball(int size, uint32_t colour) {
    FXImage img;
    img.Create(size, size, true);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d <= r - 1) *img.PixelAt(x, y) = colour;
            else if (d <= r) *img.PixelAt(x, y) = (colour & 0xFFFFFFu) | 0x80000000u;
        }
    return img;
}

FXImage Gradient(int w, int h) {
    FXImage img;
    img.Create(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *img.PixelAt(x, y) =
                0xFF000000u | (uint32_t)(x * 255 / (w - 1)) << 16 | (uint32_t)(y * 255 / (h - 1)) << 8 | 0x40;
    return img;
}

class SafeModeDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        sUp = Platform::Startup("glorbtest");
    }

    // Starts the device with these settings lines; false when no window could be made.
    bool Start(const std::string& settings) {
        if (!sUp) return false;
        WriteText(mHome / "config.cfg", settings);
        mWindow = std::make_unique<Window>();
        if (!mWindow->Create("glorbtest", false)) return false;
        gGraphics.SetDefaults();
        gGraphics.Settings().mSettingsPath = mHome / "config.cfg";
        gGraphics.mForceOffscreen = true;
        return gGraphics.Initialize(mWindow.get());
    }
    void TearDown() override {
        gGraphics.Shutdown();
        gGraphics.SetDefaults();
        gGraphics.Settings().mSettingsPath.clear();
        gGraphics.mForceOffscreen = false;
        mWindow.reset();
    }

    // The same scene for both renderers: fills, a half-transparent fill, an opaque
    // picture, balls with soft edges, a faded sprite.
    void DrawScene(std::vector<uint8_t>& frame) {
        FXImage gradient = Gradient(160, 120);
        FXImage ball = Ball(42, 0xFFE03020u);
        Sprite picture, balls;
        picture.SetImage(&gradient);
        balls.SetImage(&ball);
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF102040u);
        gGraphics.SetColor(1, 0, 0, 1);
        gGraphics.FillRect(100, 100, 200, 150);
        gGraphics.SetColor(0, 1, 0, 0.5f);
        gGraphics.FillRect(200, 150, 200, 150);
        gGraphics.SetWhite();
        picture.DrawAt(420, 60);
        for (int i = 0; i < 8; ++i) balls.DrawCentered(120 + i * 60.0f, 420);
        gGraphics.SetAlpha(0.5f);
        balls.DrawCentered(500, 300);
        gGraphics.SetWhite();
        gGraphics.FillTriangle(600, 500, 780, 590, 620, 590);
        gGraphics.EndFrame();
        ASSERT_TRUE(gGraphics.ReadFrame(frame));
        gGraphics.Present();
    }

    static inline bool sUp = false;
    TempFolder mHome;
    std::unique_ptr<Window> mWindow;
};

const char* kBase = "DX::ScreenWidth=1024\r\nDX::ScreenHeight=768\r\nDX::Fullscreen=false\r\n";

uint32_t At(const std::vector<uint8_t>& bottomUp, int w, int h, int x, int y) {
    const uint8_t* p = &bottomUp[((size_t)(h - 1 - y) * w + x) * 4];
    return (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
}

void SaveCapture(const char* name, int w, int h, const std::vector<uint8_t>& frame) {
    // Pictures for looking at the two renderers side by side, when asked for.
    const char* folder = std::getenv("GLORB_CAPTURE_DIR");
    if (folder) WriteFileInPlace(std::string(folder) + "/" + name, BmpWriter::FromBottomUp(w, h, frame.data()));
}

}  // namespace

TEST_F(SafeModeDevice, BackBufferIs640x480AndTheRulesOfSafeModeHold) {
    if (!Start(std::string(kBase) + "DX::ColorDepth=32\r\nDX::SafeMode=true\r\n")) GTEST_SKIP() << "no video";
    EXPECT_TRUE(gGraphics.mSafeMode);
    EXPECT_EQ(gGraphics.mWidth, 640);
    EXPECT_EQ(gGraphics.mHeight, 480);
    EXPECT_FALSE(mWindow->IsOpenGL()) << "the window surface cannot be used on an OpenGL window";
    EXPECT_TRUE(gGraphics.mLargeTextures);
    EXPECT_EQ(gGraphics.Limits().maxWidth, 32767);
    EXPECT_EQ(SoftwareFormat(), Compatibility::SWHelper::ARGB8888);
    gGraphics.SetSolidColor(true);  // no such mode in software

    // A 100 x 10 picture: alpha 5 pixels are never drawn and split runs.
    FXImage img;
    img.Create(100, 10, true);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x) *img.PixelAt(x, y) = (x >= 40 && x < 50) ? 0x05FFFFFFu : 0xFFFFFFFFu;
    Sprite s;
    s.SetImage(&img);
    ASSERT_TRUE(s.IsReady());
    EXPECT_EQ(s.Width(), 100) << "sizes stay logical";
    ASSERT_FALSE(s.Runs().empty());
    EXPECT_EQ(s.Runs().size(), 16u) << "two runs in each of the 8 reduced rows";
    EXPECT_EQ(s.Runs()[0].length, 32);
    EXPECT_EQ(s.GetAlpha(45, 5), 5.0f / 255) << "coordinates are scaled into the reduced picture";
    EXPECT_EQ(s.GetAlpha(10, 5), 1.0f);

    gGraphics.BeginFrame();
    gGraphics.Clear(0xFF000000u);
    s.DrawAt(100, 100);  // the surface at (80, 80), 80 x 8
    gGraphics.EndFrame();
    std::vector<uint8_t> frame;
    ASSERT_TRUE(gGraphics.ReadFrame(frame));
    EXPECT_EQ(At(frame, 640, 480, 80, 80), 0xFFFFFFu);
    EXPECT_EQ(At(frame, 640, 480, 111, 84), 0xFFFFFFu);
    EXPECT_EQ(At(frame, 640, 480, 116, 84), 0x000000u) << "alpha 5 is not drawn";
    EXPECT_EQ(At(frame, 640, 480, 159, 87), 0xFFFFFFu);
    EXPECT_EQ(At(frame, 640, 480, 160, 87), 0x000000u);
    EXPECT_EQ(At(frame, 640, 480, 80, 88), 0x000000u);

    // A clip rectangle cuts runs; a rotated sprite goes through the rasteriser instead.
    gGraphics.BeginFrame();
    gGraphics.Clear(0xFF000000u);
    gGraphics.SetClipRect(0, 0, 125, 600);
    s.DrawAt(100, 100);
    gGraphics.ResetClipRect();
    s.DrawRotated(400, 300, 90, 1);
    gGraphics.Present();
    ASSERT_TRUE(gGraphics.ReadFrame(frame));
    EXPECT_EQ(At(frame, 640, 480, 99, 84), 0xFFFFFFu);
    EXPECT_EQ(At(frame, 640, 480, 100, 84), 0x000000u);
    EXPECT_EQ(At(frame, 640, 480, 320, 240 - 30), 0xFFFFFFu) << "rotated: now upright";
    EXPECT_EQ(At(frame, 640, 480, 320 - 30, 240), 0x000000u);
    EXPECT_EQ(At(frame, 640, 480, 0, 100), 0x000000u) << "the frame is blacked at present";
}

TEST_F(SafeModeDevice, SixteenBitDepthsSelectTheirFormats) {
    if (!Start(std::string(kBase) + "DX::ColorDepth=16\r\nDX::SafeMode=true\r\n")) GTEST_SKIP() << "no video";
    EXPECT_EQ(SoftwareFormat(), Compatibility::SWHelper::RGB565);
    std::vector<uint8_t> frame;
    DrawScene(frame);
    EXPECT_EQ(At(frame, 640, 480, 100, 100), 0xFF0000u);
    gGraphics.Shutdown();
    gGraphics.SetDefaults();
    mWindow.reset();
    ASSERT_TRUE(Start(std::string(kBase) + "DX::ColorDepth=16\r\nDX::SafeMode=true\r\nDX::SafeModeFormat=555\r\n"));
    EXPECT_EQ(SoftwareFormat(), Compatibility::SWHelper::RGB555);
    DrawScene(frame);
    EXPECT_EQ(At(frame, 640, 480, 100, 100), 0xFF0000u);
    EXPECT_EQ(At(frame, 640, 480, 20, 20), 0x102142u) << "5-5-5 widened: 0x10, 0x21, 0x42";
}

TEST_F(SafeModeDevice, BothRenderersDrawTheSameScene) {
    // The hardware device draws 800 x 600 logical pixels scaled into a 640 x 480 target.
    if (!Start("DX::ScreenWidth=640\r\nDX::ScreenHeight=480\r\nDX::ColorDepth=32\r\nDX::Fullscreen=false\r\n"
               "DX::SafeMode=false\r\n") ||
        gGraphics.mSafeMode)
        GTEST_SKIP() << "no OpenGL 2.1 context on this machine";
    ASSERT_EQ(gGraphics.mWidth, 640);
    std::vector<uint8_t> hardware, software;
    DrawScene(hardware);
    SaveCapture("hardware.bmp", 640, 480, hardware);
    gGraphics.Shutdown();
    gGraphics.SetDefaults();
    mWindow.reset();
    ASSERT_TRUE(Start(std::string(kBase) + "DX::ColorDepth=32\r\nDX::SafeMode=true\r\n"));
    ASSERT_TRUE(gGraphics.mSafeMode);
    DrawScene(software);
    SaveCapture("software.bmp", 640, 480, software);
    ASSERT_EQ(hardware.size(), software.size());

    // The renderers differ only where they are allowed to: bilinear against nearest
    // sampling of pictures reduced beforehand, edge pixels of shapes a half pixel apart,
    // blending in 8-bit steps (/256 against /255), and the blacked frame of safe mode.
    // So: small everywhere on average, and large differences only on edges (a few
    // thousand pixels of this scene's outlines out of 307200).
    long long total = 0;
    int large = 0;
    for (int y = 1; y < 479; ++y)
        for (int x = 1; x < 639; ++x) {
            uint32_t a = At(hardware, 640, 480, x, y), b = At(software, 640, 480, x, y);
            int worst = 0;
            for (int s = 0; s < 24; s += 8)
                worst = std::max(worst, std::abs((int)((a >> s) & 0xFF) - (int)((b >> s) & 0xFF)));
            total += worst;
            if (worst > 40) ++large;
        }
    const double mean = (double)total / (638.0 * 478.0);
    EXPECT_LT(mean, 3.0);
    EXPECT_LT(large, 640 * 480 / 100) << "more than 1% of the pixels differ strongly";
    // Interiors agree closely.
    for (auto [x, y] : {std::pair{120, 120}, {250, 180}, {300, 220}, {360, 100}, {96, 336}}) {
        uint32_t a = At(hardware, 640, 480, x, y), b = At(software, 640, 480, x, y);
        for (int s = 0; s < 24; s += 8)
            EXPECT_NEAR((int)((a >> s) & 0xFF), (int)((b >> s) & 0xFF), 6)
                << x << "," << y << std::hex << " " << a << " " << b;
    }
}
