// The automatic player on each board of worlds 1 to 4, Normal, with every
// chain invariant checked after each update (the game aborts on a broken
// one): the board is built, the bot plays, and the level is won (its fuses
// burn and the level starts again) within 60,000 updates under each seed.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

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

class WorldSoak : public ::testing::TestWithParam<BotRun> {};

TEST_P(WorldSoak, BotWinsWithTheChainChecked) {
    const BotRun& run = GetParam();
    GameRunLock lock;
    TempFolder home;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    const std::vector<std::string> env = {"HOME=" + home.Str(), "PATH=" + path, "SDL_VIDEODRIVER=offscreen",
                                          "SDL_AUDIODRIVER=dummy"};
    pid_t game = StartGame({"-hardware", "--play-level", run.theme, "--bot", "--fast", "--check", "--seed", run.seed,
                            "--exit-after-ticks", "60000"},
                           env);
    const std::string log = GameLog();
    ASSERT_EQ(WaitGame(game, 180), 0) << ReadText(log);
    const std::string text = ReadText(log);
    EXPECT_NE(text.find(std::string("Screen: ") + run.theme), std::string::npos) << "the board was built";
    EXPECT_EQ(text.find("Chain check failed"), std::string::npos) << text;
    EXPECT_EQ(text.find("no track"), std::string::npos) << text;
    int won = -1, lost = -1, score = -1, popped = -1, launched = -1;
    unsigned ticks = 0;
    const size_t at = text.find("Summary: ");
    ASSERT_NE(at, std::string::npos) << text;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "Summary: won %d lost %d score %d ticks %u popped %d launched %d", &won,
                          &lost, &score, &ticks, &popped, &launched),
              6)
        << text;
    EXPECT_EQ(ticks, 60000u);
    EXPECT_GT(launched, 100) << "the bot plays";
    EXPECT_GT(won, 0) << "the level is won and its fuses burn";
}

const BotRun kRuns[] = {
    // World 1, under two seeds each.
    {"Snail", "7"},
    {"Snail", "31"},
    {"Forest", "7"},
    {"Forest", "31"},
    {"Beach", "7"},
    {"Beach", "31"},
    {"Green", "7"},
    {"Green", "31"},
    {"Bees", "7"},
    {"Bees", "31"},
    // World 2.
    {"Chameleon", "3"},
    {"Blue", "3"},
    {"Egypt", "3"},
    {"Cheeze", "3"},
    {"Spiral", "3"},
    {"Bobsled", "3"},
    // World 3.
    {"Pretzel", "3"},
    {"Chrome", "3"},
    {"Spooky", "3"},
    {"Cosmic", "3"},
    {"Video", "3"},
    {"Taxman", "3"},
    // World 4.
    {"Lava", "3"},
    {"Movies", "3"},
    {"Snake", "3"},
    {"Tooth", "3"},
    {"Surreality", "3"},
    {"Technicolor", "3"},
};

INSTANTIATE_TEST_SUITE_P(Boards, WorldSoak, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<BotRun>& info) {
                             return std::string(info.param.theme) + "_seed" + info.param.seed;
                         });

}  // namespace
