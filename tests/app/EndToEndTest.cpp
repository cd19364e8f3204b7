// The real executable, headless: a scripted run that ends by itself.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.h"
#include "support/PlayerFolders.h"
#include "support/TempFolder.h"

namespace {

// Two starts share one home folder. The first plays the script for 300 ticks, the second finds it
// running and leaves, and afterwards the log, the settings and the captured picture are examined.
TEST(EndToEnd, HeadlessScriptedRunSavesSettingsAndLeavesAFramedLog) {
    GameRunLock lock;
    TempFolder home;
    const std::string capture = home / "capture.bmp";
    const std::string script = home / "script.txt";
    WriteText(script,
              "# move about, click, type, then take a picture of the frame\n"
              "5 move 400 300\n"
              "6 click 200 150\n"
              "8 wheel -1\n"
              "10 key Return\n"
              "12 text hi\n"
              "20 capture " +
                  capture + "\n");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    const std::vector<std::string> env = {"HOME=" + home.Str(), "PATH=" + path, "SDL_VIDEODRIVER=offscreen",
                                          "SDL_AUDIODRIVER=dummy"};
    const auto started = std::chrono::steady_clock::now();
    pid_t first = StartGame({"-hardware", "--exit-after-ticks", "300", "--script", script, "--seed", "5"}, env);
    // Wait until the first has claimed the single instance (its notify socket
    // exists); a busy machine can take a while to start it.
    const std::string notify = PlayerFolder(home) + "/Glorb Bursters.notify";
    // Waits at most 400 times 25 ms, which is ten seconds.
    for (int i = 0; i < 400 && !std::filesystem::exists(notify); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(std::filesystem::exists(notify));
    // A second start while the first runs leaves at once and wakes the first.
    const auto secondStarted = std::chrono::steady_clock::now();
    // The same environment, and so the same home folder, is what lets the second start find the
    // first.
    EXPECT_EQ(WaitGame(StartGame({}, env), 10), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - secondStarted).count(), 2.0);
    ASSERT_EQ(WaitGame(first, 60), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The limit lies a little under the full three seconds to leave some room.
    EXPECT_GE(seconds, 2.9) << "300 ticks of 10 ms take three seconds";

    const std::string log = ReadAll(GameLog());
    EXPECT_EQ(log.rfind("*** BEGIN TARVIX SESSION ***\r\n", 0), 0u) << log;
    const std::string end = "*** END TARVIX SESSION ***\r\n";
    ASSERT_GE(log.size(), end.size());
    EXPECT_EQ(log.substr(log.size() - end.size()), end) << log;
    // Starts at 1 to pass over the opening line at 0, so any hit would be a second session.
    EXPECT_EQ(log.find("*** BEGIN", 1), std::string::npos) << "one session only: " << log;
    // The first game's log shows that the second start's call reached it.
    EXPECT_NE(log.find("Notify received"), std::string::npos) << log;

    const std::string config = PlayerFolder(home) + "/config.cfg";
    EXPECT_TRUE(std::filesystem::exists(config)) << "settings are saved on the normal way out";
    EXPECT_NE(ReadAll(config).find("DX::ScreenWidth=800\r\n"), std::string::npos);

    const std::string bmp = ReadAll(capture);
    // The two headers take 14 and 40 bytes. A row is 800 times 3, or 2400 bytes, already a
    // multiple of four, so it needs no padding, and the file comes to 1440054 bytes.
    ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 3u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Byte 28 is the low byte of the format's bits-per-pixel field.
    EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 24) << "24 bits per pixel";
}

}  // namespace
