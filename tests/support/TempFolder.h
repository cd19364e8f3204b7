/*
 * Gives a test a private directory for its files and removes the whole tree when the object goes.
 * Two free helpers read and write whole files in binary mode, so line endings such as CR LF
 * survive unchanged.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

// A fresh folder under the build's temporary area, removed on destruction.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glorbtest-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs pattern's writable buffer.
        char* made = ::mkdtemp(pattern.data());
        mPath = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TempFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string Str() const { return mPath.string(); }
    std::string operator/(const std::string& rel) const { return (mPath / rel).string(); }

private:
    std::filesystem::path mPath;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}
