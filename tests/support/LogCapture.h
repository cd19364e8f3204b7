#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/Console.h"
#include "support/TempFolder.h"

// What the process writes to its shared debug log while this object lives.
// The log is written in the working folder, so the test works in a
// temporary folder of its own for that time (never in the build tree).
class LogCapture {
public:
    LogCapture() : mOld(std::filesystem::current_path()) {
        std::filesystem::current_path(mFolder.Path());
        Log("-- log capture --");
        mStart = ReadAll(Console::Shared().FilePath()).size();
    }
    ~LogCapture() {
        std::error_code ignored;
        std::filesystem::current_path(mOld, ignored);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged since the capture started (or since the last Take).
    std::string Take() {
        const std::string all = ReadAll(Console::Shared().FilePath());
        const std::string added = all.substr(std::min(mStart, all.size()));
        mStart = all.size();
        return added;
    }
    const TempFolder& Folder() const { return mFolder; }

private:
    TempFolder mFolder;
    std::filesystem::path mOld;
    size_t mStart = 0;
};
