/*
 * Checks the command line at two levels. The first two tests call the parser's functions directly,
 * for unknown switches and for the help text. The others start the real game through RunCaptured,
 * which gives the child its own home folder and environment and hands back its exit status and
 * both output streams. Those tests hold a GameRunLock and also look at the game's log, which lies
 * at a path that does not depend on the home folder.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

TEST(CommandLine, UnknownSwitchesAreThoseNoTableEntryNames) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> unknown;
    };
    // Each case pairs the arguments with the switches expected back, in their order and exactly as
    // typed. In the second row "--odd name.txt" follows --script, so it is taken as that switch's
    // value despite its dashes.
    const Case cases[] = {
        {{"-software", "-HWTEST", "--hardware", "-windowed"}, {}},  // any case, one dash or two
        {{"--seed", "-5", "--script", "--odd name.txt"}, {}},       // values are never switches
        {{"--seed=5", "--exit-after-ticks=10", "--play-level", "Aqua", "--bot"}, {}},
        {{"--sofware", "-x", "---software", "--", "--bot"}, {"--sofware", "-x", "---software", "--"}},
        {{"stray", "-", "--frobnicate=3"}, {"--frobnicate=3"}},  // words and a lone dash are no switches
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(CommandLine::Unknown(c.args), c.unknown) << shown;
    }
}

TEST(CommandLine, HelpListsPlayerSwitchesFirstAndTestingOnesUnderTheirHeading) {
    const std::string help = CommandLine::HelpText("glorb-bursters", "Glorb Bursters", "1.2.3");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(help.rfind("Usage: glorb-bursters", 0), 0u) << help;
    EXPECT_NE(help.find("Glorb Bursters 1.2.3"), std::string::npos);
    const size_t heading = help.find("For testing");
    ASSERT_NE(heading, std::string::npos) << help;
    for (const CommandLine::Switch& s : CommandLine::Switches()) {
        // The two leading spaces, and the trailing one for a switch that takes a value, make the
        // match land on the switch's own entry in the list and not on a mention inside other text.
        const size_t at = help.find(std::string("  ") + s.name + (s.value ? " " : ""));
        ASSERT_NE(at, std::string::npos) << s.name;
        EXPECT_EQ(at < heading, s.player) << s.name;
    }
    EXPECT_NE(help.find(".local/share/glorb-bursters"), std::string::npos) << "where the saves live";
    EXPECT_EQ(CommandLine::VersionText("Glorb Bursters", "1.2.3"), "Glorb Bursters 1.2.3\n");
}

// The game's own process with its standard output and error in files.
struct GameOutput {
    int status = -1;
    std::string out, err;
};

// Forks, points the child's standard output and error at files in the home folder, and replaces
// the child with the game. The parent waits for it to end before reading the files, so they are
// complete.
GameOutput RunCaptured(const std::vector<std::string>& args, const TempFolder& home) {
    const std::string exe = GameExe();
    const std::string outPath = home / "stdout.txt", errPath = home / "stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit leaves the child without running the exit handlers or flushing the buffers it
        // inherited from the test process. Status 126 means the set-up failed, 127 below that the
        // game could not be executed.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(home.Str().c_str()) != 0) _exit(126);
        // execve wants pointers to non-const characters but does not change them. The strings
        // belong to exe and args, which outlive the call, and the list must end with a null
        // pointer.
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string homeVar = "HOME=" + home.Str();
        const char* path = std::getenv("PATH");
        const std::string pathVar = std::string("PATH=") + (path ? path : "/usr/bin:/bin");
        // This list is the child's whole environment, so nothing set for the test process leaks
        // into the run.
        char* envp[] = {const_cast<char*>(homeVar.c_str()), const_cast<char*>(pathVar.c_str()),
                        const_cast<char*>("SDL_VIDEODRIVER=offscreen"), const_cast<char*>("SDL_AUDIODRIVER=dummy"),
                        nullptr};
        // Returns only when it fails.
        execve(exe.c_str(), argv.data(), envp);
        _exit(127);
    }
    GameOutput run;
    run.status = WaitGame(child, 60);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
}

TEST(CommandLine, HelpAndVersionAnswerAndStartNothing) {
    GameRunLock lock;
    for (const char* which : {"--help", "--version"}) {
        TempFolder home;
        // The log of an earlier run would make the check for a missing log fail, so it goes first.
        std::filesystem::remove(GameLog());
        // The switch in question comes second, which shows that it is honoured after another one.
        const GameOutput run = RunCaptured({"-hardware", which}, home);
        EXPECT_EQ(run.status, 0) << which;
        EXPECT_EQ(run.err, "") << which;
        EXPECT_NE(run.out.find("Glorb Bursters " GLORB_VERSION), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Usage:") != std::string::npos, std::string(which) == "--help") << run.out;
        EXPECT_FALSE(std::filesystem::exists(GameLog())) << which << ": no log, so no start";
        EXPECT_FALSE(std::filesystem::exists(home / ".local")) << which << ": no user folder";
    }
}

TEST(CommandLine, AnUnknownSwitchIsNamedOnceAndTheGameStartsAnyway) {
    GameRunLock lock;
    TempFolder home;
    const GameOutput run = RunCaptured({"-hardware", "--frobnicate", "--exit-after-ticks", "20"}, home);
    EXPECT_EQ(run.status, 0);
    // Comparing the whole stream shows that the message came once and that nothing else was
    // written there.
    EXPECT_EQ(run.err, "glorb-bursters: unknown switch --frobnicate (see --help)\n");
    EXPECT_NE(ReadAll(GameLog()).find("Frames drawn"), std::string::npos) << ReadAll(GameLog());
}

}  // namespace
