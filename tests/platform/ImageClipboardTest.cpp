// Copying the screen to the clipboard on a real X server: the game owns the
// CLIPBOARD selection and another program reads the picture from it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XSession.h"

namespace {

// Output of a command run with a time limit.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 65536> chunk;
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
    pclose(pipe);
    return out;
}

uint32_t BigEndian32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

TEST(ImageClipboard, PrintScreenOffersTheFrameAsPngAndBmpOnX11) {
    if (!OnPath("Xvfb") || !OnPath("xclip")) GTEST_SKIP() << "needs Xvfb and xclip";
    GameRunLock lock;
    XServer server;
    ASSERT_FALSE(server.Display().empty());
    TempFolder home;
    const std::string script = home / "script.txt";
    // Print Screen without Ctrl copies the screen; the game then keeps running
    // as the selection's owner while xclip asks for the picture.
    WriteText(script, "30 key Print\n");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    pid_t game = StartGame({"-hardware", "--exit-after-ticks", "1500", "--script", script},
                           {"HOME=" + home.Str(), "PATH=" + path, "DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11",
                            "SDL_AUDIODRIVER=dummy", "GLORB_LOG_STDERR=1"});
    ASSERT_GT(game, 0);

    const std::string read = "DISPLAY=" + server.Display() + " timeout 5 xclip -selection clipboard -o -t ";
    std::string targets, png, bmp;
    for (int attempt = 0; attempt < 40 && png.empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        targets = Capture(read + "TARGETS 2>/dev/null");
        if (targets.find("image/png") != std::string::npos) png = Capture(read + "image/png 2>/dev/null");
    }
    bmp = Capture(read + "image/bmp 2>/dev/null");
    kill(game, SIGTERM);
    EXPECT_EQ(WaitGame(game, 20), 0);

    EXPECT_NE(targets.find("image/bmp"), std::string::npos) << targets;
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(BigEndian32(png, 16), 800u);
    EXPECT_EQ(BigEndian32(png, 20), 600u);
    ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 3u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
}

}  // namespace
