// The real executable started by an unlucky user: whatever folder it is
// started from, and whatever that folder holds, the game leaves it alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

std::vector<std::string> HeadlessEnv(const TempFolder& home) {
  const char* path = std::getenv("PATH");
  return {"HOME=" + home.Str(), std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
          "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
}

TEST(StartUp, AFolderThatLooksLikeTheGamesIsLeftUntouched) {
  GameRunLock lock;
  TempFolder home;
  // "data" as a folder and as a file both once made the game adopt the folder.
  for (const bool dataIsFolder : {true, false}) {
    TempFolder start;
    if (dataIsFolder) std::filesystem::create_directory(start.Path() / "data");
    else WriteText(start / "DATA", "not a folder");
    WriteText(start / "cached/sub/important.txt", "x");
    WriteText(start / "cached.txt", "y");

    ASSERT_EQ(WaitGame(StartGame({"-hardware", "--exit-after-ticks", "100"}, HeadlessEnv(home), start.Str()), 60), 0);

    EXPECT_EQ(ReadAll(start / "cached/sub/important.txt"), "x") << "data folder: " << dataIsFolder;
    EXPECT_EQ(ReadAll(start / "cached.txt"), "y");
    EXPECT_FALSE(std::filesystem::exists(start / "DEBUG.TXT")) << "the log belongs in the game's folder";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(start.Path()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), 3u) << "nothing was added to the starting folder";
  }
}

}  // namespace
