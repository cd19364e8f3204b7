// The automatic player on each board of the first world, with every chain
// invariant checked after each update (the game aborts on a broken one):
// under two seeds each, the level is won within 60,000 updates.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

// Starts the game as a separate process for a theme and judges the run by its exit status and the
// log it leaves. Each theme is one test case that plays both seeds in turn. ReadText loads the
// whole log after the process has ended, and the checks search that text for the board's name, a
// chain failure and the summary counts. A log that can't be opened reads as an empty string, so
// the search for the summary then fails.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WorldOneSoak : public ::testing::TestWithParam<const char*> {};

TEST_P(WorldOneSoak, BotWinsWithChecksOn) {
    const char* theme = GetParam();
    GameRunLock lock;
    TempFolder home;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    // Both seeds run with the same HOME, since the folder is created once, outside the loop.
    const std::vector<std::string> env = {"HOME=" + home.Str(), "PATH=" + path, "SDL_VIDEODRIVER=offscreen",
                                          "SDL_AUDIODRIVER=dummy"};
    const std::string log = GameLog();
    for (const char* seed : {"7", "31"}) {
        pid_t game = StartGame({"-hardware", "--play-level", theme, "--bot", "--fast", "--check", "--seed", seed,
                                "--exit-after-ticks", "60000"},
                               env);
        // A fatal assertion returns from the test body, so if seed 7 fails here, seed 31 is not
        // run.
        ASSERT_EQ(WaitGame(game, 120), 0) << theme << " seed " << seed << ": " << ReadText(log);
        const std::string text = ReadText(log);
        EXPECT_EQ(text.find("Chain check failed"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("Screen: ") + theme), std::string::npos) << "the board was built";
        int won = -1, lost = -1, score = -1, popped = -1, launched = -1;
        unsigned ticks = 0;
        size_t at = text.find("Summary: ");
        ASSERT_NE(at, std::string::npos) << text;
        // Parsing starts at the offset of the summary, and sscanf must fill all six fields; a line
        // cut short after ticks would give 4.
        ASSERT_EQ(std::sscanf(text.c_str() + at, "Summary: won %d lost %d score %d ticks %u popped %d launched %d",
                              &won, &lost, &score, &ticks, &popped, &launched),
                  6)
            << text;
        // The run goes on to the tick limit after a win, so won can exceed 1.
        EXPECT_EQ(ticks, 60000u);
        EXPECT_GT(launched, 100) << theme << " seed " << seed << ": the bot plays";
        EXPECT_GT(won, 0) << theme << " seed " << seed << ": the level is won and its fuse burns";
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, WorldOneSoak, ::testing::Values("Snail", "Forest", "Beach", "Green", "Bees"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
