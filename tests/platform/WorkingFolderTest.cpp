// The game runs in its own data folder whatever folder it was started from;
// the folder it was started from belongs to the user and is never taken.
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

TEST_F(WorkingFolder, AUsersFolderHoldingDataIsNeverTakenForTheGames) {
    for (const char* name : {"data", "DaTa"}) {
        TempFolder folder;
        std::filesystem::create_directory(folder.Path() / name);
        std::filesystem::create_directories(folder.Path() / "cached/sub");
        std::filesystem::current_path(folder.Path());
        const std::string used = Platform::FixWorkingFolder();
        EXPECT_EQ(used, Platform::DataRoot()) << name;
        EXPECT_NE(used, std::filesystem::canonical(folder.Path()).string()) << name;
        EXPECT_EQ(std::filesystem::current_path().string(), used) << name;
    }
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
