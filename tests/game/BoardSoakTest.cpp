// The automatic player plays Aqua with every chain invariant checked after
// each update (the game aborts on a broken one), under three seeds, catching
// bonuses and firing special balls along the way.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a missing log shows
// up later as a missing summary line.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BoardSoak, BotPlaysAquaWithChecksUnderThreeSeeds) {
    GameRunLock lock;
    TempFolder home;
    // getenv returns null for an unset variable, and a std::string must not be built from null,
    // hence the test and the fallback.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    // SDL's offscreen video and dummy audio drivers let the game run on a machine with no display
    // or sound device.
    const std::vector<std::string> env = {"HOME=" + home.Str(), "PATH=" + path, "SDL_VIDEODRIVER=offscreen",
                                          "SDL_AUDIODRIVER=dummy"};
    const std::string log = GameLog();
    for (const char* seed : {"7", "29", "47"}) {
        // The game ends by itself after 60000 ticks, and the summary must report exactly that
        // number; an earlier end counts as a failure.
        pid_t game = StartGame({"-hardware", "--play-level", "Aqua", "--bot", "--fast", "--check", "--seed", seed,
                                "--exit-after-ticks", "60000"},
                               env);
        ASSERT_EQ(WaitGame(game, 120), 0) << "seed " << seed << ": " << ReadText(log);
        const std::string text = ReadText(log);
        EXPECT_EQ(text.find("Chain check failed"), std::string::npos) << text;
        int won = -1, lost = -1, score = -1, popped = -1, launched = -1, specials = -1, bonuses = -1;
        unsigned ticks = 0;
        size_t at = text.find("Summary: ");
        // This has to stop the test before the scan, since adding npos to the text pointer would
        // point outside the string.
        ASSERT_NE(at, std::string::npos) << text;
        // sscanf returns how many values it stored, so a summary with a field renamed, moved or
        // missing gives fewer than 8.
        ASSERT_EQ(std::sscanf(text.c_str() + at,
                              "Summary: won %d lost %d score %d ticks %u popped %d launched %d specials %d bonuses %d",
                              &won, &lost, &score, &ticks, &popped, &launched, &specials, &bonuses),
                  8)
            << text;
        EXPECT_EQ(ticks, 60000u);
        EXPECT_GT(launched, 100) << "the bot plays";
        EXPECT_GT(popped, launched) << "and its shots pop more than they cost";
        EXPECT_GT(score, 0);
        EXPECT_GT(bonuses, 0) << "it catches bonuses";
        EXPECT_GT(specials, 0) << "and fires the special balls they bring";
        EXPECT_GT(won, 0) << "levels end with their fuse and start again";
    }
}

}  // namespace
