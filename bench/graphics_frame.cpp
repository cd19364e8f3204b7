// Drawing cost on llvmpipe: one frame of an 800 x 600 background and 400
// sprites of 56 x 56 from one texture page, presented (swap and finish).
// Target: at least 150 frames per second (under 6.7 ms per frame).
// Also: decoding and placing 100 PNG pictures of 128 x 128 into a page set.
#include <benchmark/benchmark.h>

#include <png.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graphics/FXImage.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/TextureSplatter.h"
#include "platform/DataPath.h"
#include "platform/Platform.h"
#include "platform/Window.h"

namespace {

// Two separate measurements share the global gGraphics. The first opens a window once through a
// static Device, gives sprites pictures painted in memory, then draws and presents one moving
// frame per iteration. The second writes PNG files to a temporary folder, points the shared
// DataPath at it and loads them by name into a new page set on each iteration. In both, a page set
// is made current before the sprites meant for it get their pictures, and is taken out of
// gGraphics again before it goes out of scope.
FXImage Ball(int size, uint32_t colour) {
    FXImage img;
    img.Create(size, size, true);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Pixels are tested at their centres, hence the 0.5. With size 56, r is 28: pixel (0,
            // 28) gives 756.5, under 784, and is coloured; the corner gives 1512.5 and stays as
            // Create left it.
            if (dx * dx + dy * dy <= r * r) *img.PixelAt(x, y) = colour;
        }
    return img;
}

struct Device {
    Window window;
    bool ok = false;
    Device() {
        // The last argument 0 keeps a driver already chosen in the environment. It must be set
        // before Startup brings up SDL.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!Platform::Startup("glorbbench") || !window.Create("glorbbench", false)) return;
        gGraphics.SetDefaults();
        gGraphics.SetLogicalSize(800, 600);
        ok = gGraphics.Initialize(&window);
    }
    // The body runs before the members are destroyed, so gGraphics shuts down while its window
    // still exists.
    ~Device() { gGraphics.Shutdown(); }
};

void BM_Frame400SpritesAndBackground(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count;
    // static keeps one device for all calls, alive until the program ends.
    static Device device;
    if (!device.ok) {
        state.SkipWithError("no OpenGL 2.1 context");
        return;
    }
    FXImage bg;
    bg.Create(800, 600, true);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            *bg.PixelAt(x, y) = 0xFF000000u | (uint32_t)(x * 255 / 800) << 16 | (uint32_t)(y * 255 / 600) << 8 | 0x40;
    Sprite background;
    background.SetImage(&bg);

    TextureSplatter pages;
    gGraphics.SetLargeTexturesOverride(true);
    pages.Init(1024, 1024);
    gGraphics.SetCurrentPages(&pages);
    std::vector<std::unique_ptr<Sprite>> balls;
    const uint32_t colours[8] = {0xFFE02020u, 0xFFE09020u, 0xFFE0E020u, 0xFF20C020u,
                                 0xFF20C0E0u, 0xFF2040E0u, 0xFF9020E0u, 0xFFE040A0u};
    for (int i = 0; i < 8; ++i) {
        FXImage b = Ball(56, colours[i]);
        balls.push_back(std::make_unique<Sprite>());
        balls.back()->SetImage(&b);
    }
    gGraphics.SetCurrentPages(nullptr);
    gGraphics.SetLargeTexturesOverride(false);

    double cpuTotal = 0;
    int frames = 0;
    int phase = 0;
    for (auto _ : state) {
        // std::clock counts the CPU time of the whole process, including llvmpipe's worker
        // threads, so cpu_ms_per_frame can exceed the time a frame takes.
        std::clock_t c0 = std::clock();
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        gGraphics.SetWhite();
        background.DrawAt(0, 0);
        for (int i = 0; i < 400; ++i) {
            float x = (float)((i * 37 + phase) % 760), y = (float)((i * 53 + phase / 2) % 560);
            balls[(size_t)(i % 8)]->DrawRotated(x + 20, y + 20, (float)(i * 9 + phase), 1.0f);
        }
        gGraphics.EndFrame();
        gGraphics.Present();
        cpuTotal += (double)(std::clock() - c0) / CLOCKS_PER_SEC;
        ++frames;
        ++phase;
    }
    // A rate is divided by the measured time, which UseRealTime makes wall time rather than CPU
    // time.
    state.counters["fps"] = benchmark::Counter((double)frames, benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] = frames ? cpuTotal * 1000.0 / frames : 0.0;
    state.counters["texture_switches"] = gGraphics.TextureSwitches();
    state.counters["draw_calls"] = gGraphics.DrawCalls();
}
BENCHMARK(BM_Frame400SpritesAndBackground)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Writes a noisy round picture; the noise keeps the PNG from compressing to nothing.
static void WritePngRows(png_structp png, int w, int h, uint32_t seed) {
    std::vector<uint8_t> row((size_t)w * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x * 4] = (uint8_t)(x * 2);
            row[x * 4 + 1] = (uint8_t)(y * 2);
            row[x * 4 + 2] = (uint8_t)(seed >> 24 & 0x3F);
            // Opaque within 60 pixels of (64, 64), the centre of a 128 x 128 picture. On row 64, x
            // = 4 gives 3600 and is transparent, x = 5 gives 3481 and is opaque.
            row[x * 4 + 3] = (uint8_t)((x - 64) * (x - 64) + (y - 64) * (y - 64) < 60 * 60 ? 255 : 0);
        }
        png_write_row(png, row.data());
    }
}

void WritePng(const std::string& path, int w, int h, uint32_t seed) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero; both the
    // write structures and the file are let go.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    WritePngRows(png, w, h, seed);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

void BM_Load100PngsIntoPages(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "glorbbench-XXXXXX").string();
    // mkdtemp replaces the six X's inside dir's own buffer, so dir holds the real folder name from
    // here on.
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::create_directories(dir + "/pics");
    for (int i = 0; i < 100; ++i) WritePng(dir + "/pics/p" + std::to_string(i) + ".png", 128, 128, (uint32_t)i);
    DataPath::Shared().SetRoot(dir);
    // No device needed: placing writes the page's pixel store; upload happens at first draw.
    gGraphics.mLargeTextures = true;
    for (auto _ : state) {
        // A new set each time makes every iteration place all the pictures again. A 1024 x 1024
        // page holds 8 x 8 = 64 of them, so 100 need more than one page.
        TextureSplatter pages;
        pages.InitUnchecked(1024, 1024);
        gGraphics.SetCurrentPages(&pages);
        // Declared after pages, so the sprites are destroyed before the set they were placed in.
        std::vector<std::unique_ptr<Sprite>> sprites;
        for (int i = 0; i < 100; ++i) {
            sprites.push_back(std::make_unique<Sprite>());
            sprites.back()->Load("pics\\p" + std::to_string(i));
        }
        gGraphics.SetCurrentPages(nullptr);
        benchmark::DoNotOptimize(sprites.back()->IsReady());
    }
    DataPath::Shared().SetRoot("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Load100PngsIntoPages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
