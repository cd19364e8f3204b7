#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finds and reads the game's data files the way the data names them: "\" or
// "/" separators, any letter case (ASCII folding only). Lookups stay inside
// the data root: "..", absolute paths, NUL bytes and links leading out are
// refused. Each folder is listed once and kept (the data is read-only);
// an exact name is always tried first. Every call may come from any thread.
class DataPath {
public:
    // The most any data file may hold unless a reader asks for less.
    static constexpr size_t kReadLimit = size_t(512) << 20;

    explicit DataPath(std::string root = ".");

    // The shared resolver every data reader of the game uses; rooted at the
    // working folder unless SetRoot moved it.
    static DataPath& Shared();
    // Shared().Lookup(relative).
    static std::optional<std::string> Resolve(std::string_view relative);

    // The native path of the file or folder, or nullopt when it cannot be
    // found or is refused. With root "." the result is relative
    // ("Graphics/TempleScreen/world1doors.PNG").
    std::optional<std::string> Lookup(std::string_view relative);
    // As Lookup, for a regular file only: a folder, a device or a name that is
    // itself a symbolic link is no data file.
    std::optional<std::string> FindFile(std::string_view relative);
    bool HasFile(std::string_view relative) { return FindFile(relative).has_value(); }
    // Reads a data file whole (FindFile's rules, through the file system in
    // use); false (out empty) when it is missing or holds more than maxBytes.
    bool Read(std::string_view relative, std::vector<uint8_t>& out, size_t maxBytes = kReadLimit);
    // Reads at most maxBytes from the start of a data file.
    bool ReadPrefix(std::string_view relative, std::vector<uint8_t>& out, size_t maxBytes);

    // Moves the root (tests and tools point it at a data tree of their own;
    // "" puts it back on the working folder) and forgets every listing.
    void SetRoot(std::string root);
    std::string Root() const;
    // Forgets every folder listing (after the data changed, in tests).
    void ClearCache();

private:
    // lower-cased name -> real names in byte order
    using Names = std::map<std::string, std::vector<std::string>>;
    const Names& Listing(const std::string& folder);

    mutable std::mutex mMutex;
    std::string mRoot;
    std::map<std::string, Names> mListings;  // by folder
};
