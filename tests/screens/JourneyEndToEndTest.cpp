// The real game, headless: a first-time player starts a new journey on
// Child and hands over to the bot, which clicks the open doors in the temple
// and plays every level of the first world; then the journey resumes where
// the game was closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/PlayerFolders.h"
#include "support/TempFolder.h"

namespace {

int RunGame(const std::vector<std::string>& args, const std::string& home, int seconds) {
    const char* path = std::getenv("PATH");
    return WaitGame(StartGame(args, {"HOME=" + home, std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
                                     "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}),
                    seconds);
}

std::vector<std::string> Lines(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
        const size_t end = log.find_first_of("\r\n", at);
        out.push_back(log.substr(at + prefix.size(), end - at - prefix.size()));
    }
    return out;
}

int Count(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (const std::string& x : v) n += x == s;
    return n;
}

}  // namespace

TEST(JourneyEndToEnd, NewGameOnChildThenTheBotPlaysTheFirstWorldAndTheJourneyResumes) {
    GameRunLock lock;
    TempFolder home;
    const std::string temple = home / "temple.bmp";
    WriteText(home / "script.txt",
              "5 click 400 550\n"    // the title's play prompt
              "120 click 187 292\n"  // New Game
              "140 click 330 230\n"  // Child
              "600 capture " +
                  temple + "\n");
    ASSERT_EQ(RunGame({"-hardware", "--fast", "--bot", "--seed", "5", "--script", home / "script.txt",
                       "--exit-after-ticks", "90000"},
                      home.Str(), 120),
              0);
    std::string log = ReadAll(GameLog());
    const std::vector<std::string> screens = Lines(log, "Screen: ");
    const std::vector<std::string> doors = Lines(log, "Door ");
    ASSERT_GE(doors.size(), 3u) << log;
    EXPECT_EQ(doors[0], "World 1-1 finished");
    EXPECT_EQ(doors[1], "World 1-2 finished");
    EXPECT_EQ(doors[2], "World 1-3 finished");
    // Each of world 1's six levels, with the level-up panel after each.
    for (const char* level : {"Aqua", "Snail", "Forest", "Beach", "Green", "Bees"})
        EXPECT_EQ(Count(screens, level), 1) << level << "\n" << log;
    EXPECT_GE(Count(screens, "temple"), 4);
    EXPECT_GE(Count(screens, "level-up"), 6);
    EXPECT_EQ(Count(screens, "game over"), 0);
    const size_t at = log.find("Summary: ");
    ASSERT_NE(at, std::string::npos) << log;
    int won = 0, world = 0, level = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + at, "Summary: won %d", &won), 1);
    const size_t stage = log.find(" stage ", at);
    ASSERT_NE(stage, std::string::npos);
    ASSERT_EQ(std::sscanf(log.c_str() + stage, " stage %d-%d", &world, &level), 2);
    EXPECT_GE(won, 6);
    EXPECT_GE(world, 2) << "the last board played lies past the first world";
    EXPECT_EQ(ReadAll(temple).size(), 54u + 800 * 600 * 3);

    // The game was closed mid-journey: Resume goes straight back to that board.
    const std::string profile = PlayerFolder(home) + "/Profiles/Bot";
    EXPECT_GT(ReadAll(profile + "/Journey.SAV").size(), 100u);
    EXPECT_EQ(ReadAll(profile + "/Stats.DAT").size(), 56u);
    WriteText(home / "resume.txt",
              "5 click 400 550\n"
              "120 click 600 290\n");  // Resume
    ASSERT_EQ(
        RunGame({"-hardware", "--fast", "--seed", "5", "--script", home / "resume.txt", "--exit-after-ticks", "300"},
                home.Str(), 60),
        0);
    log = ReadAll(GameLog());
    const std::vector<std::string> again = Lines(log, "Screen: ");
    ASSERT_GE(again.size(), 3u) << log;
    EXPECT_EQ(again[1], "main menu");
    EXPECT_NE(again[2], "temple") << "a save made in a level resumes in the level: " << log;
    EXPECT_NE(log.find(" stage " + std::to_string(world) + "-" + std::to_string(level)), std::string::npos) << log;
}
