#pragma once

#include <filesystem>
#include <string>

#include "support/TempFolder.h"

// A private working folder holding the generated data folders (hard links to
// their files where the file system allows, copies elsewhere; the data reader
// refuses links that lead out of its folder), for tests that load game data
// in-process: whatever they write relative to the working folder (DEBUG.TXT,
// screenshots, the cache folder) stays in the test's temporary folder, never
// in the shared game folder that is played and installed.
class GameRunFolder {
public:
    GameRunFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(GLORB_GAME_DIR, ec)) {
            if (!entry.is_directory()) continue;
            const fs::path to = mTemp.Path() / entry.path().filename();
            std::error_code linked;
            fs::copy(entry.path(), to, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
            if (linked) {
                fs::remove_all(to, ec);
                fs::copy(entry.path(), to, fs::copy_options::recursive, ec);
            }
        }
    }
    const TempFolder& Folder() const { return mTemp; }
    std::string Str() const { return mTemp.Str(); }
    std::string operator/(const std::string& rel) const { return mTemp / rel; }

private:
    TempFolder mTemp;
};
