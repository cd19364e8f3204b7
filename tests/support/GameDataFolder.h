#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/DataPath.h"
#include "support/TempFolder.h"

// A private copy of the generated data tree, made the working folder for the
// test's life: data paths are relative to it, and whatever the test writes
// (DEBUG.TXT among them) stays out of the shared game folder.
class GameDataFolder {
public:
    GameDataFolder() {
        mOld = std::filesystem::current_path();
        namespace fs = std::filesystem;
        for (const char* sub : {"Graphics", "Sounds", "Fonts", "Data"}) {
            std::error_code ec;
            const fs::path from = fs::path(GLORB_GAME_DIR) / sub;
            if (fs::exists(from, ec)) fs::copy(from, mTemp.Path() / sub, fs::copy_options::recursive, ec);
        }
        std::filesystem::current_path(mTemp.Path());
        // Folder listings remembered from the previous working folder are stale now.
        DataPath::Shared().ClearCache();
    }
    ~GameDataFolder() {
        std::error_code ec;
        std::filesystem::current_path(mOld, ec);
        DataPath::Shared().ClearCache();
    }
    GameDataFolder(const GameDataFolder&) = delete;
    GameDataFolder& operator=(const GameDataFolder&) = delete;

    const TempFolder& Folder() const { return mTemp; }

private:
    TempFolder mTemp;
    std::filesystem::path mOld;
};
