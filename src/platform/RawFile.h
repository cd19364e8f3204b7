#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Small file operations of the frame (screenshots). Paths are plain POSIX paths.
namespace RawFile {
// Creates a new empty file; false when the name exists (also as a symlink) or
// cannot be made. This is how screenshot numbers are claimed without a race.
bool CreateExclusive(const std::string& path);
// Replaces the contents of a file (made when missing), never through a symlink.
bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);
// Makes one folder; true when it exists afterwards.
bool MakeFolder(const std::string& path);
bool Remove(const std::string& path);
// What a name is, without following a link.
enum class Kind { Missing, OwnFolder, OtherFolder, Link, Other };
Kind Classify(const std::string& path);
}  // namespace RawFile
