#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
  EXPECT_EQ(fake.files.size(), 1u);
  std::string temp = "/u/config.cfg.tmp." + std::to_string(::getpid());
  std::vector<std::string> expected = {"create " + temp, "sync",
                                       "rename " + temp + " /u/config.cfg", "syncdir /u"};
  EXPECT_EQ(fake.calls, expected);
}

TEST(AtomicWriteTest, AnyFailedStepLeavesTheOldFile) {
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
    EXPECT_EQ(fake.files.size(), 1u) << c.what << ": temporary file left behind";
  }
}

TEST(AtomicWriteTest, RealFilesAndAStaleTemporaryLink) {
  TempFolder dir;
  WriteText(dir / "target.txt", "sentinel");
  std::string path = dir / "save.dat";
  // A link planted where the temporary file goes is replaced, not followed.
  fs::create_symlink(dir / "target.txt", path + ".tmp." + std::to_string(::getpid()));
  ASSERT_TRUE(AtomicWrite(path, "data", 4));
  EXPECT_EQ(ReadAll(path), "data");
  EXPECT_EQ(ReadAll(dir / "target.txt"), "sentinel");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::owner_write);
  EXPECT_FALSE(AtomicWrite(dir / "no/such/folder/x", "d", 1));
}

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
  fs::create_symlink("dotfiles/config.cfg", dir / "hop");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = dir / "config.cfg";
    fs::remove(link);
    fs::create_symlink(c.target, link);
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
  errno = 0;
  EXPECT_FALSE(AtomicWrite(dir / "file/config.cfg", "d", 1));
  EXPECT_EQ(errno, ENOTDIR);
}

TEST(StaleTemporaries, OnlyOurOwnFilesOfProcessesThatAreGoneAreRemoved) {
  TempFolder dir;
  // A process that has ended: its number is free.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  const struct {
    std::string name;
    bool removed;
  } files[] = {
      {"config.cfg.tmp." + dead, true},
      {"Hardware.registry.tmp." + dead, true},
      {"config.cfg.tmp." + std::to_string(::getpid()), false},  // ours, maybe saving now
      {"config.cfg.tmp." + std::to_string(::getppid()), false},  // its process runs
      {"config.cfg.tmp." + dead + "x", false},
      {"config.cfg.tmp.", false},
      {".tmp." + dead, false},
      {"config.cfg", false},
  };
  for (const auto& f : files) WriteText(dir / f.name, "x");
  fs::create_directory(dir / ("folder.tmp." + dead));
  WriteText(dir / "elsewhere", "keep");
  fs::create_symlink(dir / "elsewhere", dir / ("link.tmp." + dead));

  EXPECT_EQ(RemoveStaleTemporaries(dir.Str()), 2);
  for (const auto& f : files) EXPECT_EQ(fs::exists(dir / f.name), !f.removed) << f.name;
  EXPECT_TRUE(fs::is_directory(dir / ("folder.tmp." + dead)));
  EXPECT_TRUE(fs::is_symlink(dir / ("link.tmp." + dead)));
  EXPECT_EQ(ReadAll(dir / "elsewhere"), "keep");
}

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
  EXPECT_FALSE(fs::is_symlink(home / "Profiles/Evil"));
  EXPECT_EQ(ReadAll(home / "important/keep.txt"), "keep");
}

TEST_F(DeleteChildTest, RefusesNamesThatAreNotOneChild) {
  for (const char* bad : {"", ".", "..", "Bob/../..", "../important"})
    EXPECT_FALSE(posix.DeleteChild(home / "Profiles", bad)) << bad;
  EXPECT_TRUE(fs::exists(home / "Profiles/Bob/Stats.DAT"));
  EXPECT_TRUE(fs::exists(home / "sentinel"));
  EXPECT_TRUE(fs::exists(home / "important/keep.txt"));
}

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
