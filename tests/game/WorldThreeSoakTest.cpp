// The automatic player on each board of world 3, Normal, with every chain
// invariant checked after each update: the board plays through to a won
// level (its fuse burns and the level starts again) within 60,000 updates.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

// Plays one theme with one seed per test case in a game process of its own, then reads the result
// from the log. The order matters: the process must have ended with status 0 before the log is
// read and its summary parsed. The seed travels with the theme in the parameter, so a failure on
// one board leaves the other boards' cases to run.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct BotRun {
    const char* theme;
    const char* seed;
};

class WorldThreeSoak : public ::testing::TestWithParam<BotRun> {};

TEST_P(WorldThreeSoak, WinsWithTheChainChecked) {
    GameRunLock lock;
    TempFolder home;
    // PATH is passed on explicitly, with a fallback because building a std::string from the null
    // that getenv returns for an unset variable is undefined.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    const std::vector<std::string> env = {"HOME=" + home.Str(), "PATH=" + path, "SDL_VIDEODRIVER=offscreen",
                                          "SDL_AUDIODRIVER=dummy"};
    const BotRun& run = GetParam();
    pid_t game = StartGame({"-hardware", "--play-level", run.theme, "--bot", "--fast", "--check", "--seed", run.seed,
                            "--exit-after-ticks", "60000"},
                           env);
    const std::string log = GameLog();
    ASSERT_EQ(WaitGame(game, 180), 0) << ReadText(log);
    const std::string text = ReadText(log);
    EXPECT_NE(text.find(std::string("Screen: ") + run.theme), std::string::npos) << "the board was built";
    EXPECT_EQ(text.find("Chain check failed"), std::string::npos) << text;
    EXPECT_EQ(text.find("no track"), std::string::npos) << text;
    int won = -1, lost = -1, score = -1;
    unsigned ticks = 0;
    // find returns npos when there is no summary, and the assertion stops the test before that
    // value is used as an offset.
    const size_t at = text.find("Summary: ");
    ASSERT_NE(at, std::string::npos) << text;
    // Only the first four fields are read; sscanf stops at the end of its format, so anything
    // after ticks on that line is ignored.
    ASSERT_EQ(std::sscanf(text.c_str() + at, "Summary: won %d lost %d score %d ticks %u", &won, &lost, &score, &ticks),
              4)
        << text;
    EXPECT_EQ(ticks, 60000u);
    EXPECT_GT(won, 0) << "the level is won and its fuse burns";
}

// Cases are named by theme alone and GoogleTest requires unique names, so a second seed for the
// same theme would need the seed in its name too.
INSTANTIATE_TEST_SUITE_P(World3, WorldThreeSoak,
                         ::testing::Values(BotRun{"Pretzel", "3"}, BotRun{"Chrome", "3"}, BotRun{"Spooky", "3"},
                                           BotRun{"Cosmic", "3"}, BotRun{"Video", "3"}, BotRun{"Taxman", "3"}),
                         [](const ::testing::TestParamInfo<BotRun>& info) { return std::string(info.param.theme); });

}  // namespace
