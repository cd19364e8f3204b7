#include "platform/UserFolderMove.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Kind = UserFolderMove::Result::Kind;

// A player's folder of the old layout: settings, a profile with a journey
// saved mid-level and statistics, high scores, an empty folder, a link and
// the running game's wake-up FIFO (which is no player file).
void MakePlayerFolder(const std::string& folder) {
    WriteText(folder + "/config.cfg", "DX::Fullscreen=false\r\n");
    WriteText(folder + "/Profiles/Bot/Journey.SAV", std::string(300, 'j') + "\x01\x02\x00 level 2-3");
    WriteText(folder + "/Profiles/Bot/Stats.DAT", std::string(56, 's'));
    WriteText(folder + "/HighScores.DAT", "Bot 12345");
    fs::create_directories(folder + "/CrashReports");
    fs::create_symlink("config.cfg", folder + "/settings-link");
    ::mkfifo((folder + "/Glorb Bursters.notify").c_str(), 0600);
}

// Every entry under the folder (the move's mark aside): files with their
// bytes, links with their targets, folders as "/".
std::map<std::string, std::string> Listing(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), folder).string();
        if (rel == UserFolderMove::kMarkName) continue;
        if (it->is_symlink()) out[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory()) out[rel] = "/";
        else if (it->is_regular_file()) out[rel] = ReadAll(it->path().string());
    }
    return out;
}

struct Homes {
    TempFolder home;
    std::string oldFolder = home / "Documents/my games/Glorb Bursters";
    std::string newFolder = home / ".local/share/glorb-bursters";
};

}  // namespace

TEST(UserFolderMove, MovesEverythingAndLeavesNothingBehind) {
    Homes h;
    MakePlayerFolder(h.oldFolder);
    std::map<std::string, std::string> expected = Listing(h.oldFolder);
    const UserFolderMove::Result r = UserFolderMove::Run(h.oldFolder, h.newFolder);
    EXPECT_EQ(r.kind, Kind::Moved) << r.message;
    EXPECT_EQ(r.folder, h.newFolder);
    EXPECT_EQ(Listing(h.newFolder), expected);
    EXPECT_FALSE(fs::exists(h.newFolder + "/Glorb Bursters.notify")) << "a FIFO is no player file";
    EXPECT_FALSE(fs::exists(h.newFolder + "/" + UserFolderMove::kMarkName));
    EXPECT_FALSE(fs::exists(h.oldFolder));
    EXPECT_FALSE(fs::exists(h.oldFolder + ".moved"));
    EXPECT_FALSE(fs::exists(h.newFolder + ".moving"));
    EXPECT_TRUE(fs::exists(h.home / "Documents/my games")) << "only the game's own folder goes";

    // Once moved, later starts have nothing to do.
    const UserFolderMove::Result again = UserFolderMove::Run(h.oldFolder, h.newFolder);
    EXPECT_EQ(again.kind, Kind::Nothing);
    EXPECT_TRUE(again.message.empty());
}

TEST(UserFolderMove, NothingToMoveOrSomethingAlreadyThere) {
    Homes fresh;
    EXPECT_EQ(UserFolderMove::Run(fresh.oldFolder, fresh.newFolder).kind, Kind::Nothing);
    EXPECT_EQ(UserFolderMove::Run("", fresh.newFolder).folder, fresh.newFolder);

    // Both folders, and no sign of an unfinished move: the new one is the
    // player's and the old one is not ours to remove.
    Homes both;
    MakePlayerFolder(both.oldFolder);
    WriteText(both.newFolder + "/config.cfg", "newer");
    const UserFolderMove::Result r = UserFolderMove::Run(both.oldFolder, both.newFolder);
    EXPECT_EQ(r.kind, Kind::Nothing);
    EXPECT_EQ(r.folder, both.newFolder);
    EXPECT_EQ(ReadAll(both.newFolder + "/config.cfg"), "newer");
    EXPECT_TRUE(fs::exists(both.oldFolder + "/Profiles/Bot/Journey.SAV"));
}

// When the copy cannot be put in place the old folder stays whole, no
// half-made copy is left, and the old folder is the one to use.
TEST(UserFolderMove, AFailureKeepsTheOldFolderInUse) {
    struct Case {
        const char* what;
        std::string blocker;  // a file standing where a folder must go
    };
    for (const Case& c : {Case{"the new folder's parent is a file", ".local/share"},
                          Case{"the new folder's name is taken by a file", ".local/share/glorb-bursters"}}) {
        Homes h;
        MakePlayerFolder(h.oldFolder);
        const std::map<std::string, std::string> before = Listing(h.oldFolder);
        WriteText(h.home / c.blocker, "in the way");
        const UserFolderMove::Result r = UserFolderMove::Run(h.oldFolder, h.newFolder);
        EXPECT_EQ(r.kind, Kind::Failed) << c.what;
        EXPECT_EQ(r.folder, h.oldFolder) << c.what;
        EXPECT_NE(r.message.find(h.oldFolder), std::string::npos) << r.message;
        EXPECT_EQ(Listing(h.oldFolder), before) << c.what;
        EXPECT_FALSE(fs::exists(h.newFolder + ".moving")) << c.what;
        EXPECT_EQ(ReadAll(h.home / c.blocker), "in the way") << c.what;
    }
}

// The game killed at each point of the move, one after another: afterwards
// the old or the new folder is whole, and the next start finishes the job.
TEST(UserFolderMove, AKillAtAnyPointLosesNothingAndTheNextStartFinishes) {
    bool reachedTheEnd = false;
    for (int stopAt = 1; !reachedTheEnd && stopAt < 100; ++stopAt) {
        Homes h;
        MakePlayerFolder(h.oldFolder);
        const std::map<std::string, std::string> expected = Listing(h.oldFolder);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int seen = 0;
            UserFolderMove::Run(h.oldFolder, h.newFolder, [&](UserFolderMove::Point) {
                if (++seen == stopAt) _exit(9);  // the kill: no clean-up of any kind
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        reachedTheEnd = WEXITSTATUS(status) == 0;

        const bool oldWhole = Listing(h.oldFolder) == expected && fs::exists(h.oldFolder);
        const bool newWhole = Listing(h.newFolder) == expected && fs::exists(h.newFolder);
        EXPECT_TRUE(oldWhole || newWhole) << "killed at point " << stopAt;

        const UserFolderMove::Result next = UserFolderMove::Run(h.oldFolder, h.newFolder);
        EXPECT_NE(next.kind, Kind::Failed) << next.message;
        EXPECT_EQ(next.folder, h.newFolder);
        EXPECT_EQ(Listing(h.newFolder), expected) << "killed at point " << stopAt;
        EXPECT_FALSE(fs::exists(h.oldFolder)) << "killed at point " << stopAt;
        EXPECT_FALSE(fs::exists(h.oldFolder + ".moved")) << "killed at point " << stopAt;
        EXPECT_FALSE(fs::exists(h.newFolder + ".moving")) << "killed at point " << stopAt;
        EXPECT_FALSE(fs::exists(h.newFolder + "/" + UserFolderMove::kMarkName)) << "killed at point " << stopAt;
    }
    EXPECT_TRUE(reachedTheEnd);
}
