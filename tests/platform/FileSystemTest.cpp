#include "platform/FileSystem.h"

#include <gtest/gtest.h>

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
