// Full screen on a real X server, with and without a window manager, in both
// renderers: Alt+Return must show the picture scaled to the whole display with
// its aspect kept (black bars at the sides of a wide display), as a screen
// grab of the root window shows it, and going back must put the window where
// it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XSession.h"

namespace {

// A window manager running on the server for the test's life.
class WindowManagerProcess {
public:
    WindowManagerProcess(const std::string& program, const std::string& display) {
        mPid = fork();
        if (mPid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~WindowManagerProcess() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }

private:
    pid_t mPid = -1;
};

// A 24-bit BMP's pixel as 0xRRGGBB (rows stored bottom-up, padded to 4 bytes).
struct Bmp {
    explicit Bmp(const std::string& bytes) : data(bytes) {
        if (data.size() < 54 || data.compare(0, 2, "BM") != 0) return;
        auto u32 = [&](size_t at) {
            return static_cast<uint32_t>(static_cast<uint8_t>(data[at])) |
                   static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 8 |
                   static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(data[at + 3])) << 24;
        };
        width = static_cast<int>(u32(18));
        height = static_cast<int>(u32(22));
    }
    uint32_t At(int x, int y) const {
        const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
        const size_t at = 54 + static_cast<size_t>(height - 1 - y) * row + static_cast<size_t>(x) * 3;
        if (at + 3 > data.size()) return 0xFFFFFFFFu;
        return static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 8 | static_cast<uint8_t>(data[at]);
    }
    std::string data;
    int width = 0, height = 0;
};

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

struct Desktop {
    const char* renderer;
    const char* windowManager;  // nullptr: none
};

TEST(FullScreen, FillsTheDisplayLetterboxedAndTheWindowComesBackInPlace) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    GameRunLock lock;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    for (const Desktop desktop : {Desktop{"-software", nullptr}, Desktop{"-hardware", nullptr},
                                  Desktop{"-software", "openbox"}, Desktop{"-hardware", "openbox"}}) {
        const std::string name = std::string(desktop.renderer) + (desktop.windowManager ? " with " : " without") +
                                 (desktop.windowManager ? desktop.windowManager : " a window manager");
        SCOPED_TRACE(name);
        if (desktop.windowManager && !OnPath(desktop.windowManager)) {
            ADD_FAILURE() << desktop.windowManager << " is not installed (scripts/packages.txt lists it)";
            continue;
        }
        // A wide display: the 4:3 picture must keep its aspect with bars at the sides.
        XServer server("1280x720x24");
        ASSERT_FALSE(server.Display().empty());
        XClient client(server.Display());
        ASSERT_TRUE(client.IsOpen());
        std::unique_ptr<WindowManagerProcess> manager;
        if (desktop.windowManager) {
            manager = std::make_unique<WindowManagerProcess>(desktop.windowManager, server.Display());
            // Each try waits up to a second for the probe window to be managed.
            bool ready = false;
            for (int i = 0; i < 400 && !ready; ++i) {
                ready = client.WindowManagerManagesWindows();
                if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            ASSERT_TRUE(ready) << desktop.windowManager << " never managed a window";
        }
        TempFolder home;
        // The level pauses first, so that the picture holds still for the grab.
        const std::string full = home / "full.bmp";
        WriteText(home / "script.txt", "20 key P\n150 key Alt+Return\n400 capture " + full + "\n700 key Alt+Return\n");
        pid_t game = StartGame(
            {desktop.renderer, "--play-level", "Aqua", "--script", home / "script.txt", "--exit-after-ticks", "1000"},
            {"HOME=" + home.Str(), "PATH=" + path, "DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11",
             "SDL_AUDIODRIVER=dummy"});
        ASSERT_GT(game, 0);
        auto geometry = [&](int& x, int& y, int& w, int& h) {
            ::Window window = client.FindMapped("Glorb Bursters");
            return window != 0 && client.Geometry(window, x, y, w, h);
        };
        int x0 = 0, y0 = 0, w0 = 0, h0 = 0;
        for (int i = 0; i < 800 && !(geometry(x0, y0, w0, h0) && w0 < 1280); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_GT(w0, 0) << "the window never showed: " << ReadAll(GameLog());
        // Settled in place before the switch (a window manager may move it once).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(geometry(x0, y0, w0, h0));

        int x = 0, y = 0, w = 0, h = 0;
        bool covering = false;
        for (int i = 0; i < 1200 && !covering; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            covering = geometry(x, y, w, h) && x == 0 && y == 0 && w == 1280 && h == 720;
        }
        ASSERT_TRUE(covering) << "full screen covers the display: " << x << "," << y << " " << w << "x" << h << "\n"
                              << ReadAll(GameLog());
        // Let a few frames be drawn at the new size, then grab the screen.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        int sw = 0, sh = 0;
        const std::vector<uint32_t> screen = client.GrabRoot(sw, sh);
        ASSERT_EQ(sw, 1280);
        ASSERT_EQ(sh, 720);

        // Back to a window, where it was.
        bool back = false;
        for (int i = 0; i < 1200 && !back; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            back = geometry(x, y, w, h) && w < 1280;
        }
        ASSERT_TRUE(back);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(geometry(x, y, w, h));
        EXPECT_EQ(x, x0);
        EXPECT_EQ(y, y0);
        EXPECT_EQ(w, w0);
        EXPECT_EQ(h, h0);
        EXPECT_EQ(WaitGame(game, 60), 0) << ReadAll(GameLog());

        // The grab: bars at both sides, and between them the game's own frame
        // scaled by 1.2 (720 / 600) into x 160 to 1120.
        const Bmp frame(ReadAll(full));
        ASSERT_GT(frame.width, 0) << ReadAll(GameLog());
        for (int by = 0; by < 720; by += 60)
            for (int bx : {0, 80, 150, 1130, 1200, 1279})
                ASSERT_TRUE(Near(screen[static_cast<size_t>(by) * 1280 + bx], 0, 8)) << "bar at " << bx << "," << by;
        int matching = 0, points = 0;
        for (int gy = 1; gy < 12; ++gy)
            for (int gx = 1; gx < 16; ++gx) {
                const double u = gx / 16.0, v = gy / 12.0;
                const uint32_t seen = screen[static_cast<size_t>(v * 720) * 1280 + 160 + static_cast<size_t>(u * 960)];
                const uint32_t drawn = frame.At(static_cast<int>(u * frame.width), static_cast<int>(v * frame.height));
                matching += Near(seen, drawn, 40) ? 1 : 0;
                ++points;
            }
        EXPECT_GE(matching, points * 9 / 10) << "the screen shows the frame scaled to the display's height";
    }
}

}  // namespace
