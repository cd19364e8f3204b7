#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes new files without ever replacing an existing one.
class FileWriter {
public:
    enum Result { Written, Exists, Failed };
    // Creates path exclusively (no overwrite, no symbolic link followed) and writes data.
    // A partly written file is removed again.
    static Result CreateNew(const std::string& path, const std::vector<uint8_t>& data);
    static bool MakeFolder(const std::string& path);
    static bool IsWritableFolder(const std::string& path);
};
