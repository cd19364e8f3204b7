/*
 * Puts file operations through the cases where they could lose or overwrite a user's files:
 * replacing a file whole, clearing left-over temporaries, deleting one child, and reading or
 * creating files where links, FIFOs or size limits are in the way. AtomicWrite runs first on
 * FakeFileSystem, which records the calls and fails at a chosen step, then on real temporary
 * folders, where links and errno matter. The temporary name, the file's name plus ".tmp." and a
 * process number, ties AtomicWrite to RemoveStaleTemporaries: the number tells the cleaner whether
 * the writer may still be running.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/FakeFileSystem.h"
#include "platform/PosixFileSystem.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

TEST(AtomicWriteTest, ReplacesThroughATemporaryFileInTheSameFolder) {
    FakeFileSystem fake;
    fake.PutFile("/u/config.cfg", "old");
    ASSERT_TRUE(AtomicWrite(fake, "/u/config.cfg", "new!", 4));
    EXPECT_EQ(fake.FileText("/u/config.cfg"), "new!");
    // One file is left because the rename turned the temporary into the target.
    EXPECT_EQ(fake.files.size(), 1u);
    std::string temp = "/u/config.cfg.tmp." + std::to_string(::getpid());
    // The order is the guarantee. The data is synced before the rename, or a crash could leave the
    // new name on missing bytes; the folder is synced after it, so that the rename itself lasts.
    // The temporary shares the target's folder because a rename cannot cross file systems.
    std::vector<std::string> expected = {"create " + temp, "sync", "rename " + temp + " /u/config.cfg", "syncdir /u"};
    EXPECT_EQ(fake.calls, expected);
}

TEST(AtomicWriteTest, AnyFailedStepLeavesTheOldFile) {
    // Each row breaks one step and leaves the others working. The budget is how much the fake lets
    // be written: 5 stops inside the 25-byte text, and SIZE_MAX leaves writing alone so that the
    // sync or the rename is what fails.
    struct Case {
        const char* what;
        size_t budget;
        bool failSync;
        bool failRename;
    };
    const Case cases[] = {{"write stops halfway", 5, false, false},
                          {"nothing can be written", 0, false, false},
                          {"sync fails", SIZE_MAX, true, false},
                          {"rename fails", SIZE_MAX, false, true}};
    for (const Case& c : cases) {
        FakeFileSystem fake;
        fake.PutFile("/u/Journey.SAV", "old journey");
        fake.writeBudget = c.budget;
        fake.failSync = c.failSync;
        fake.failRename = c.failRename;
        EXPECT_FALSE(AtomicWrite(fake, "/u/Journey.SAV", "a much longer new journey", 25)) << c.what;
        EXPECT_EQ(fake.FileText("/u/Journey.SAV"), "old journey") << c.what;
        // Keeping the old file is not enough: each failure must also remove the temporary, or it
        // would stay in the user's folder.
        EXPECT_EQ(fake.files.size(), 1u) << c.what << ": temporary file left behind";
    }
}

TEST(AtomicWriteTest, RealFilesAndAStaleTemporaryLink) {
    TempFolder dir;
    WriteText(dir / "target.txt", "sentinel");
    std::string path = dir / "save.dat";
    // A link planted where the temporary file goes is replaced, not followed.
    fs::create_symlink(dir / "target.txt", path + ".tmp." + std::to_string(::getpid()));
    // This form takes no file system and works on the real disk. The temporary name follows from
    // the path and the process number, so something may already stand there.
    ASSERT_TRUE(AtomicWrite(path, "data", 4));
    EXPECT_EQ(ReadAll(path), "data");
    EXPECT_EQ(ReadAll(dir / "target.txt"), "sentinel");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::owner_write);
    // Missing parent folders are not created; the write just fails.
    EXPECT_FALSE(AtomicWrite(dir / "no/such/folder/x", "d", 1));
}

// Renaming onto a link would replace the link itself, so AtomicWrite has to find the file the link
// leads to and replace that. A relative target counts from the link's own folder, not from the
// working folder.
TEST(AtomicWriteTest, ASettingsFileThatIsALinkStaysALinkAndItsTargetIsReplaced) {
    // Settings kept with the user's other dotfiles are links into that folder.
    TempFolder dir;
    WriteText(dir / "dotfiles/config.cfg", "old");
    const struct {
        const char* name;
        std::string target;  // what the link says
        std::string file;    // the file that must get the bytes
    } cases[] = {
        {"relative", "dotfiles/config.cfg", dir / "dotfiles/config.cfg"},
        {"absolute", dir / "dotfiles/config.cfg", dir / "dotfiles/config.cfg"},
        {"through a second link", "hop", dir / "dotfiles/config.cfg"},
        {"to a file not made yet", "dotfiles/new.cfg", dir / "dotfiles/new.cfg"},
    };
    // A link to the same file, so the third case goes from config.cfg through hop to
    // dotfiles/config.cfg.
    fs::create_symlink("dotfiles/config.cfg", dir / "hop");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = dir / "config.cfg";
        // Removes the link of the round before and not its target. In the first round there is
        // nothing to remove, which is no error.
        fs::remove(link);
        fs::create_symlink(c.target, link);
        // The bytes differ in each round because three cases share one target, and a save that did
        // nothing would otherwise pass on what the last round wrote.
        const std::string bytes = std::string("saved ") + c.name;
        ASSERT_TRUE(AtomicWrite(link, bytes.data(), bytes.size()));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link).string(), c.target);
        EXPECT_EQ(ReadAll(c.file), bytes);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "hop"));
}

TEST(AtomicWriteTest, AFailedSaveTellsItsReasonInErrno) {
    TempFolder dir;
    WriteText(dir / "file", "x");
    // Cleared first so that an older error cannot pass for this one. The path goes through a plain
    // file as if it were a folder, hence ENOTDIR, which must survive any clean-up done before
    // AtomicWrite returns.
    errno = 0;
    EXPECT_FALSE(AtomicWrite(dir / "file/config.cfg", "d", 1));
    EXPECT_EQ(errno, ENOTDIR);
}

TEST(StaleTemporaries, OnlyOurOwnFilesOfProcessesThatAreGoneAreRemoved) {
    TempFolder dir;
    // A process that has ended: its number is free.
    const pid_t gone = fork();
    // _exit ends the child at once, without running the destructors and exit handlers it copied
    // from the test, which could delete the parent's temporary folder.
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child stays as a zombie that keeps its process number, and
    // the number would still look in use.
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // A removable name has something before ".tmp.", then digits only, and the number of a process
    // that is gone. The rows marked false each miss one of these.
    const struct {
        std::string name;
        bool removed;
    } files[] = {
        {"config.cfg.tmp." + dead, true},
        {"Hardware.registry.tmp." + dead, true},
        {"config.cfg.tmp." + std::to_string(::getpid()), false},   // ours, maybe saving now
        {"config.cfg.tmp." + std::to_string(::getppid()), false},  // its process runs
        {"config.cfg.tmp." + dead + "x", false},
        {"config.cfg.tmp.", false},
        {".tmp." + dead, false},
        {"config.cfg", false},
    };
    for (const auto& f : files) WriteText(dir / f.name, "x");
    // This folder and the link below have names that would qualify, so only their kind keeps them
    // from being removed.
    fs::create_directory(dir / ("folder.tmp." + dead));
    WriteText(dir / "elsewhere", "keep");
    fs::create_symlink(dir / "elsewhere", dir / ("link.tmp." + dead));

    // The result counts the files removed, the two rows marked true.
    EXPECT_EQ(RemoveStaleTemporaries(dir.Str()), 2);
    for (const auto& f : files) EXPECT_EQ(fs::exists(dir / f.name), !f.removed) << f.name;
    EXPECT_TRUE(fs::is_directory(dir / ("folder.tmp." + dead)));
    EXPECT_TRUE(fs::is_symlink(dir / ("link.tmp." + dead)));
    EXPECT_EQ(ReadAll(dir / "elsewhere"), "keep");
}

// Bob's folder holds nested folders and links to both a folder and a file in "important". Deleting
// Bob must take the links and leave what they point to; Ann's folder shows that siblings are
// untouched.
class DeleteChildTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(home / "important/keep.txt", "keep");
        WriteText(home / "sentinel", "keep");
        WriteText(home / "Profiles/Bob/Stats.DAT", "stats");
        WriteText(home / "Profiles/Bob/deep/er/file", "x");
        fs::create_symlink(home / "important", home / "Profiles/Bob/link");
        fs::create_symlink(home / "important/keep.txt", home / "Profiles/Bob/filelink");
        WriteText(home / "Profiles/Ann/Stats.DAT", "ann");
    }
    TempFolder home;
    PosixFileSystem posix;
};

TEST_F(DeleteChildTest, RemovesOneChildWithoutFollowingLinks) {
    EXPECT_TRUE(posix.DeleteChild(home / "Profiles", "Bob"));
    EXPECT_FALSE(fs::exists(home / "Profiles/Bob"));
    EXPECT_EQ(ReadAll(home / "important/keep.txt"), "keep");
    EXPECT_EQ(ReadAll(home / "Profiles/Ann/Stats.DAT"), "ann");
}

TEST_F(DeleteChildTest, ALinkAsTheChildIsRemovedAsItself) {
    fs::create_symlink(home / "important", home / "Profiles/Evil");
    EXPECT_TRUE(posix.DeleteChild(home / "Profiles", "Evil"));
    // is_symlink looks at the link itself. fs::exists would follow it and so answer for the folder
    // behind it.
    EXPECT_FALSE(fs::is_symlink(home / "Profiles/Evil"));
    EXPECT_EQ(ReadAll(home / "important/keep.txt"), "keep");
}

TEST_F(DeleteChildTest, RefusesNamesThatAreNotOneChild) {
    // "" and "." would mean Profiles itself, ".." and "Bob/../.." its parent, and "../important" a
    // neighbour. Following any of them would delete files checked below.
    for (const char* bad : {"", ".", "..", "Bob/../..", "../important"})
        EXPECT_FALSE(posix.DeleteChild(home / "Profiles", bad)) << bad;
    EXPECT_TRUE(fs::exists(home / "Profiles/Bob/Stats.DAT"));
    EXPECT_TRUE(fs::exists(home / "sentinel"));
    EXPECT_TRUE(fs::exists(home / "important/keep.txt"));
}

// The entries made here belong to the user running the test, so only their kind decides the
// answer. The link is refused even though it leads to a folder that passes by itself.
TEST(PosixFileSystemTest, OwnedRealFolderRejectsLinksAndFiles) {
    TempFolder dir;
    WriteText(dir / "cached/keep.txt", "x");
    WriteText(dir / "file", "x");
    fs::create_symlink(dir / "cached", dir / "link");
    PosixFileSystem posix;
    EXPECT_TRUE(posix.IsOwnedRealFolder(dir / "cached"));
    EXPECT_FALSE(posix.IsOwnedRealFolder(dir / "link"));
    EXPECT_FALSE(posix.IsOwnedRealFolder(dir / "file"));
    EXPECT_FALSE(posix.IsOwnedRealFolder(dir / "none"));
}

TEST(PosixFileSystemTest, StatFollowsLinksAndStatNoFollowNamesThem) {
    TempFolder dir;
    WriteText(dir / "file", "x");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "file", dir / "to-file");
    fs::create_symlink(dir / "folder", dir / "to-folder");
    fs::create_symlink(dir / "none", dir / "dangling");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    using Kind = IFileSystem::Kind;
    // followed is what Stat must answer and itself what StatNoFollow must. A dangling link shows
    // why both are needed: Stat reports None, just as for a missing name, and only StatNoFollow
    // tells that something is there.
    struct Case {
        const char* name;
        Kind followed, itself;
    };
    const Case cases[] = {{"file", Kind::File, Kind::File},     {"folder", Kind::Folder, Kind::Folder},
                          {"to-file", Kind::File, Kind::Link},  {"to-folder", Kind::Folder, Kind::Link},
                          {"dangling", Kind::None, Kind::Link}, {"fifo", Kind::Other, Kind::Other},
                          {"missing", Kind::None, Kind::None}};
    PosixFileSystem posix;
    for (const Case& c : cases) {
        EXPECT_EQ(posix.Stat(dir / c.name), c.followed) << c.name;
        EXPECT_EQ(posix.StatNoFollow(dir / c.name), c.itself) << c.name;
    }
}

// A FIFO with no writer used to hold the reader in open() for good.
TEST(PosixFileSystemTest, ReadersRefuseAnythingButARegularFileWithoutWaiting) {
    TempFolder dir;
    WriteText(dir / "file", "contents");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "file", dir / "link");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    PosixFileSystem posix;
    // Starts with contents, and is refilled before the second reader, so that an empty vector
    // proves each failed read cleared it.
    std::vector<uint8_t> out{1, 2, 3};
    // A reader that waited for a writer would hang at the FIFO instead of failing an expectation.
    for (const char* name : {"fifo", "folder", "missing"}) {
        EXPECT_FALSE(posix.ReadFile(dir / name, out)) << name;
        EXPECT_TRUE(out.empty()) << name;
        out = {1};
        EXPECT_FALSE(posix.ReadFileStart(dir / name, out, 100)) << name;
        EXPECT_TRUE(out.empty()) << name;
    }
    // Links: followed by the whole-file reader (settings files may be links),
    // refused by the data reader.
    EXPECT_TRUE(posix.ReadFile(dir / "link", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "contents");
    EXPECT_FALSE(posix.ReadFileStart(dir / "link", out, 100));
    EXPECT_TRUE(out.empty());
}

TEST(PosixFileSystemTest, ReadingUpToALimit) {
    TempFolder dir;
    WriteText(dir / "ten", "0123456789");
    WriteText(dir / "empty", "");
    PosixFileSystem posix;
    // The two readers treat a file over the limit differently. With ten bytes and a limit of 9,
    // ReadFileStart succeeds with the first nine, while ReadFileAtMost fails and hands back
    // nothing; a limit of exactly 10 suits both. SIZE_MAX covers the edge where adding one to the
    // limit would wrap to 0.
    struct Case {
        const char* name;
        size_t limit;
        bool whole;         // ReadFileAtMost succeeds
        const char* start;  // what ReadFileStart reads
    };
    const Case cases[] = {{"ten", 10, true, "0123456789"},
                          {"ten", 9, false, "012345678"},
                          {"ten", 0, false, ""},
                          {"ten", SIZE_MAX, true, "0123456789"},
                          {"empty", 0, true, ""}};
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        ASSERT_TRUE(posix.ReadFileStart(dir / c.name, out, c.limit)) << c.name << " " << c.limit;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.start) << c.name << " " << c.limit;
        // out still holds the bytes of the read above, so the check for "" below shows that a
        // refusal empties it.
        EXPECT_EQ(ReadFileAtMost(posix, dir / c.name, out, c.limit), c.whole) << c.name << " " << c.limit;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.whole ? c.start : "") << c.name << " " << c.limit;
    }
}

TEST(PosixFileSystemTest, WriteFileInPlaceReplacesContentsButNeverThroughALink) {
    TempFolder dir;
    WriteText(dir / "shot.bmp", "a longer old picture");
    WriteText(dir / "target", "sentinel");
    fs::create_symlink(dir / "target", dir / "link.bmp");
    const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
    EXPECT_TRUE(WriteFileInPlace(dir / "shot.bmp", bytes));
    // The old text is 20 bytes and the new one 3. Without cutting the file first it would read
    // "newonger old picture".
    EXPECT_EQ(ReadAll(dir / "shot.bmp"), "new");
    EXPECT_TRUE(WriteFileInPlace(dir / "made.bmp", bytes));
    EXPECT_EQ(ReadAll(dir / "made.bmp"), "new");
    EXPECT_FALSE(WriteFileInPlace(dir / "link.bmp", bytes));
    EXPECT_EQ(ReadAll(dir / "target"), "sentinel");
    EXPECT_FALSE(WriteFileInPlace(dir / "no/such/folder.bmp", bytes));
}

TEST(PosixFileSystemTest, CreateExclusiveClaimsANameOnce) {
    TempFolder dir;
    // The link points to a name that does not exist. Creating through it would make "elsewhere",
    // which the last check rules out; the link itself must count as the name being taken.
    fs::create_symlink(dir / "elsewhere", dir / "planted");
    PosixFileSystem posix;
    const int first = posix.CreateExclusive(dir / "screenshot1.bmp", 0644);
    ASSERT_GE(first, 0);
    // The caller owns the descriptor and has to close it. The file stays, which is why the second
    // attempt at the same name fails with EEXIST.
    EXPECT_TRUE(posix.Close(first));
    for (const char* taken : {"screenshot1.bmp", "planted"}) {
        errno = 0;
        EXPECT_LT(posix.CreateExclusive(dir / taken, 0644), 0) << taken;
        EXPECT_EQ(errno, EEXIST) << taken;
    }
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}
