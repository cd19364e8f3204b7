// Safe mode's software renderer on a busy game frame: a full background, 300
// balls of 42 x 42 with their shadows, 20 rotated effect sprites and a text line
// 600 pixels wide (60 glyphs), drawn into the 640 x 480 surface in each of the
// three pixel formats (argument: 32, 565, 555). Present is not included.
// Target: under 2.5 ms per frame in 32-bit on one core.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "graphics/FXImage.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "platform/Platform.h"
#include "platform/Window.h"

namespace {

// Times a fixed scene drawn by gGraphics in safe mode, using pictures painted in memory instead of
// game data. SafeDevice writes a small settings file, starts gGraphics with it and fills four
// sprites; Frame then draws them from back to front, and the frame number alone changes the scene.
// Because gGraphics is global, each SafeDevice must be torn down before the next pixel format is
// set up, which its scope in the benchmark function ensures.
FXImage Picture(int w, int h, bool round, uint32_t colour) {
    FXImage img;
    img.Create(w, h, true);
    const float r = w / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!round) {
                *img.PixelAt(x, y) = 0xFF000000u | (uint32_t)(x * 255 / w) << 16 | (uint32_t)(y * 255 / h) << 8 | 0x60;
                continue;
            }
            float dx = x + 0.5f - r, dy = y + 0.5f - r, d = std::sqrt(dx * dx + dy * dy);
            // The outer 1.5 pixels fade out to smooth the edge. For the 42-pixel ball r is 21:
            // solid up to a distance of 19.5, and at 20.25 the alpha is 0.5 * 255, cut to 127.
            if (d <= r - 1.5f) *img.PixelAt(x, y) = colour;
            else if (d <= r) *img.PixelAt(x, y) = (colour & 0xFFFFFFu) | (uint32_t)((r - d) / 1.5f * 255) << 24;
        }
    return img;
}

struct SafeDevice {
    Window window;
    bool ok = false;
    std::string config;
    Sprite background, ball, effect, glyph;

    explicit SafeDevice(int format) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        config =
            (std::filesystem::temp_directory_path() / ("glorbbench-safe-" + std::to_string(format) + ".cfg")).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Initialize runs. Formats 565 and 555 both ask for depth 16; only 555 adds the
        // format line.
        std::ofstream(config, std::ios::binary)
            << "DX::ScreenWidth=800\r\nDX::ScreenHeight=600\r\nDX::Fullscreen=false\r\nDX::SafeMode=true\r\n"
            << "DX::ColorDepth=" << (format == 32 ? 32 : 16) << "\r\n"
            << (format == 555 ? "DX::SafeModeFormat=555\r\n" : "");
        if (!Platform::Startup("glorbbench") || !window.Create("glorbbench", false)) return;
        gGraphics.SetDefaults();
        gGraphics.Settings().mSettingsPath = config;
        // Without the safe mode check, a device that came up in another mode would be timed under
        // the wrong name.
        ok = gGraphics.Initialize(&window) && gGraphics.mSafeMode;
        if (!ok) return;
        FXImage bg = Picture(800, 600, false, 0);
        FXImage b = Picture(42, 42, true, 0xFFD02818u);
        FXImage fx = Picture(64, 64, true, 0xC0F0F060u);
        FXImage g = Picture(10, 16, true, 0xFFFFFFFFu);
        background.SetImage(&bg);
        ball.SetImage(&b);
        effect.SetImage(&fx);
        glyph.SetImage(&g);
    }
    // The sprites are released by hand because members are destroyed only after this body, when
    // gGraphics is already shut down. This also runs when ok is false and the sprites were never
    // filled.
    ~SafeDevice() {
        background.Release();
        ball.Release();
        effect.Release();
        glyph.Release();
        gGraphics.Shutdown();
        gGraphics.SetDefaults();
        gGraphics.Settings().mSettingsPath.clear();
        std::filesystem::remove(config);
    }

    void Frame(int frame) {
        gGraphics.BeginFrame();
        gGraphics.SetWhite();
        background.DrawAt(0, 0);
        for (int i = 0; i < 300; ++i) {
            // As 20 * 37 is 740, the balls form 20 columns of 15, 37 pixels apart. Within a column
            // y steps by 1060 % 520 = 20, so the 42-pixel balls overlap heavily.
            const float x = 30 + (i * 37 + frame) % 740, y = 40 + (i * 53) % 520;
            gGraphics.SetColor(0, 0, 0, 0.4f);  // shadow: no flat-colour mode in software
            ball.DrawCentered(x + 4, y + 5);
            // Ends the shadow's black tint before the ball; the last pass also leaves white for
            // the effects and glyphs.
            gGraphics.SetWhite();
            ball.DrawCentered(x, y);
        }
        for (int i = 0; i < 20; ++i) effect.DrawRotated(60 + i * 36.0f, 300, (float)(i * 17 + frame), 1.2f);
        for (int i = 0; i < 60; ++i) glyph.DrawAt(100 + i * 10.0f, 560);
        gGraphics.EndFrame();
    }
};

void BM_SafeModeBusyFrame(benchmark::State& state) {
    SafeDevice device((int)state.range(0));
    if (!device.ok) {
        state.SkipWithError("no window for safe mode");
        return;
    }
    int frame = 0;
    for (auto _ : state) device.Frame(frame++);
    state.SetLabel(state.range(0) == 32 ? "ARGB8888" : state.range(0) == 565 ? "RGB565" : "RGB555");
}
BENCHMARK(BM_SafeModeBusyFrame)->Arg(32)->Arg(565)->Arg(555)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
