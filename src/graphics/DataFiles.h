#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The graphics code's one door to data files. Names use backslashes and any
// letter case; they are resolved inside the data root only, and files are read
// only when they are regular files.
class DataFiles {
public:
    // The real path of name, or empty when it does not exist inside the data root.
    static std::string Resolve(const std::string& name);
    static bool Exists(const std::string& name) { return !Resolve(name).empty(); }
    static bool Read(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes = size_t(512) << 20);
    static bool ReadPrefix(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes);
    // The data root; the working folder when never set.
    static void SetRoot(const std::string& root);
    static std::string Root();
};
