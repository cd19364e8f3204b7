// The game runs in its data folder whatever folder it was started from.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Platform.h"
#include "support/TempFolder.h"

namespace {

class WorkingFolder : public ::testing::Test {
 protected:
  void SetUp() override { mOld = std::filesystem::current_path(); }
  void TearDown() override { std::filesystem::current_path(mOld); }
  std::filesystem::path mOld;
};

TEST_F(WorkingFolder, AFolderWithDataIsKeptInAnyLetterCase) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "DaTa");
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(Platform::FixWorkingFolder(), std::filesystem::canonical(folder.Path()).string());
}

TEST_F(WorkingFolder, ElsewhereTheExecutablesFolderIsUsed) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "cached");  // not data
  std::filesystem::current_path(folder.Path());
  const std::string used = Platform::FixWorkingFolder();
  EXPECT_EQ(used, Platform::ExecutableFolder());
  EXPECT_EQ(std::filesystem::current_path().string(), used);
}

}  // namespace
