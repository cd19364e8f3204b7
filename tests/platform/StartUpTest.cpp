// The real executable started by an unlucky user: whatever folder it is
// started from, and whatever that folder holds, the game leaves it alone.
#include <gtest/gtest.h>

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

std::vector<std::string> HeadlessEnv(const TempFolder& home) {
    const char* path = std::getenv("PATH");
    return {"HOME=" + home.Str(), std::string("PATH=") + (path ? path : "/usr/bin:/bin"), "SDL_VIDEODRIVER=offscreen",
            "SDL_AUDIODRIVER=dummy"};
}

TEST(StartUp, AFolderThatLooksLikeTheGamesIsLeftUntouched) {
    GameRunLock lock;
    TempFolder home;
    // "data" as a folder and as a file both once made the game adopt the folder.
    for (const bool dataIsFolder : {true, false}) {
        TempFolder start;
        if (dataIsFolder) std::filesystem::create_directory(start.Path() / "data");
        else WriteText(start / "DATA", "not a folder");
        WriteText(start / "cached/sub/important.txt", "x");
        WriteText(start / "cached.txt", "y");

        ASSERT_EQ(WaitGame(StartGame({"-hardware", "--exit-after-ticks", "100"}, HeadlessEnv(home), start.Str()), 60),
                  0);

        EXPECT_EQ(ReadAll(start / "cached/sub/important.txt"), "x") << "data folder: " << dataIsFolder;
        EXPECT_EQ(ReadAll(start / "cached.txt"), "y");
        EXPECT_FALSE(std::filesystem::exists(start / "DEBUG.TXT")) << "the log belongs in the game's folder";
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(start.Path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names.size(), 3u) << "nothing was added to the starting folder";
    }
}

TEST(StartUp, ASecondStartWritesNothingButItsNotify) {
    GameRunLock lock;
    TempFolder home;
    const std::string user = PlayerFolder(home);
    // A save cut short by a crash of a process that is gone left its temporary file.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string leftover = user + "/config.cfg.tmp." + std::to_string(gone);
    WriteText(leftover, "half a save");

    const std::vector<std::string> env = HeadlessEnv(home);
    pid_t first = StartGame({"-hardware", "--exit-after-ticks", "600", "--seed", "1"}, env);
    const std::string notify = user + "/Glorb Bursters.notify";
    for (int i = 0; i < 400 && !std::filesystem::exists(notify); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(std::filesystem::exists(notify));
    EXPECT_FALSE(std::filesystem::exists(leftover)) << "removed at start";

    // Switches that log straight away, given to a second start.
    EXPECT_EQ(WaitGame(StartGame({"-crash", "--script", home / "no-such-script.txt"}, env), 30), 0);
    ASSERT_EQ(WaitGame(first, 60), 0);

    const std::string log = ReadAll(GameLog());
    EXPECT_EQ(log.find("*** BEGIN", 1), std::string::npos) << "one session only: " << log;
    EXPECT_EQ(log.find("-crash"), std::string::npos) << log;
    EXPECT_EQ(log.find("no-such-script"), std::string::npos) << log;
    EXPECT_NE(log.find("Notify received"), std::string::npos) << log;
}

}  // namespace
