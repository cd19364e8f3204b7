#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads data files safely: the last path component may not be a symbolic link,
// and only regular files are read (a FIFO or a device would block or never end).
class FileReader {
public:
    static bool ReadAll(const std::string& path, std::vector<uint8_t>& out,
                        size_t maxBytes = size_t(512) << 20);
    // Reads at most maxBytes from the start of the file.
    static bool ReadPrefix(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes);
    static bool IsRegularFile(const std::string& path);
};
