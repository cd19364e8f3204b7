// The real game, headless: a player of an earlier version, whose files sit in
// the old documents folder, starts the new version and resumes the journey
// on the board where it was left; everything came over unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/PlayerFolders.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

int RunGame(const std::vector<std::string>& args, const TempFolder& home, int seconds) {
    const char* path = std::getenv("PATH");
    return WaitGame(StartGame(args, {"HOME=" + home.Str(), std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
                                     "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}),
                    seconds);
}

// The player's regular files and their bytes (a running game's FIFO aside).
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) out[fs::relative(it->path(), folder).string()] = ReadAll(it->path().string());
    return out;
}

std::string Stage(const std::string& log) {
    const size_t at = log.find("Summary: ");
    if (at == std::string::npos) return {};
    const size_t stage = log.find(" stage ", at);
    int world = 0, level = 0;
    if (stage == std::string::npos || std::sscanf(log.c_str() + stage, " stage %d-%d", &world, &level) != 2) return {};
    return std::to_string(world) + "-" + std::to_string(level);
}

}  // namespace

TEST(PlayerFolderMoveEndToEnd, AnOldPlayersJourneyResumesOnTheSameBoardAfterTheMove) {
    GameRunLock lock;
    TempFolder home;
    // A new journey on Child, played by the bot for a while and left mid-level.
    WriteText(home / "script.txt",
              "5 click 400 550\n"    // the title's play prompt
              "120 click 187 292\n"  // New Game
              "140 click 330 230\n");  // Child
    ASSERT_EQ(RunGame({"-hardware", "--fast", "--bot", "--seed", "5", "--script", home / "script.txt",
                       "--exit-after-ticks", "12000"},
                      home, 120),
              0);
    const std::string stage = Stage(ReadAll(GameLog()));
    ASSERT_FALSE(stage.empty()) << ReadAll(GameLog());

    // The same files where an earlier version kept them.
    fs::create_directories(fs::path(OldPlayerFolder(home)).parent_path());
    fs::rename(PlayerFolder(home), OldPlayerFolder(home));
    fs::remove_all(home / ".local");
    const std::map<std::string, std::string> before = Files(OldPlayerFolder(home));
    ASSERT_GT(before.count("config.cfg"), 0u);
    bool journey = false, stats = false;
    for (const auto& [name, bytes] : before) {
        journey = journey || name.find("Journey") != std::string::npos;
        stats = stats || name.find("Stats") != std::string::npos;
    }
    ASSERT_TRUE(journey && stats) << "a profile with a journey and statistics to move";

    WriteText(home / "resume.txt",
              "5 click 400 550\n"
              "120 click 600 290\n");  // Resume
    ASSERT_EQ(RunGame({"-hardware", "--fast", "--seed", "5", "--script", home / "resume.txt", "--exit-after-ticks",
                       "300"},
                      home, 60),
              0);
    const std::string log = ReadAll(GameLog());
    EXPECT_NE(log.find("User folder: moved"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(OldPlayerFolder(home)));
    EXPECT_TRUE(fs::exists(home / "Documents/my games")) << "only the game's folder went";
    const size_t menu = log.find("Screen: main menu");
    ASSERT_NE(menu, std::string::npos) << log;
    EXPECT_EQ(log.find("Screen: temple", menu), std::string::npos) << "a save made in a level resumes in the level";
    EXPECT_EQ(Stage(log), stage) << log;
    // What the first run wrote came over whole (the resumed run may have
    // rewritten the settings and the journey since).
    const std::map<std::string, std::string> after = Files(PlayerFolder(home));
    for (const auto& [name, bytes] : before) {
        ASSERT_GT(after.count(name), 0u) << name;
        if (name.find("Stats") != std::string::npos || name.find("core") != std::string::npos)
            EXPECT_EQ(after.at(name).size(), bytes.size()) << name;
    }
}
