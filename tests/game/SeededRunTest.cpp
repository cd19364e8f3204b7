// A seed and the same input give the same game whatever draws it and however
// often it is drawn: the bot plays Aqua with one seed back to back without
// drawing (--fast), in real time with frames drawn (sped up with --speed, and
// at normal speed for a shorter run), each in safe mode and with OpenGL, and
// every run must end on the same summary line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

struct Pace {
    const char* renderer;
    std::vector<std::string> pace;  // --fast, or --speed N, or nothing for real time
};

// The summary line of one bot game on Aqua, or the log when there is none.
std::string Summary(const Pace& run, const std::string& ticks) {
    GameRunLock lock;
    TempFolder home;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    std::vector<std::string> args = {run.renderer, "--play-level",       "Aqua", "--bot", "--seed",
                                     "4242",       "--exit-after-ticks", ticks};
    args.insert(args.end(), run.pace.begin(), run.pace.end());
    const int status = WaitGame(
        StartGame(args, {"HOME=" + home.Str(), "PATH=" + path, "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}),
        300);
    const std::string log = ReadAll(GameLog());
    const size_t at = log.find("Summary: ");
    if (status != 0 || at == std::string::npos) return "no summary (status " + std::to_string(status) + "):\n" + log;
    return log.substr(at, log.find('\r', at) - at);
}

TEST(SeededRun, SameSummaryInBothRenderersAtAnyPace) {
    const std::vector<Pace> runs = {
        {"-software", {"--fast"}},
        {"-hardware", {"--fast"}},
        {"-software", {"--speed", "10"}},
        {"-hardware", {"--speed", "10"}},
    };
    const std::string first = Summary(runs[0], "20000");
    ASSERT_EQ(first.rfind("Summary: ", 0), 0u) << first;
    EXPECT_EQ(first.find("launched 0"), std::string::npos) << "the bot plays: " << first;
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(Summary(runs[i], "20000"), first) << runs[i].renderer << " " << runs[i].pace[0];
}

TEST(SeededRun, NormalSpeedPlaysTheSameGameAsFast) {
    const std::string fast = Summary({"-hardware", {"--fast"}}, "1500");
    ASSERT_EQ(fast.rfind("Summary: ", 0), 0u) << fast;
    EXPECT_EQ(Summary({"-software", {}}, "1500"), fast);
    EXPECT_EQ(Summary({"-hardware", {}}, "1500"), fast);
}

}  // namespace
