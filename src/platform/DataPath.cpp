/*
 * Turns a name as the data spells it into a native path below the root, and reads files through
 * that. Lookup refuses names that could leave the root, walks the parts one folder at a time and
 * finally compares real paths; FindFile, Read and ReadPrefix build on it. mMutex covers the root
 * and the cached listings, but not the reading of files.
 */
#include "platform/DataPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/FileSystem.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

// Drops a root of ".", so that paths below it stay relative: "." and "Graphics" give "Graphics".
std::string Join(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat does not follow links, so a broken link as the last part counts as existing here; Lookup's
// real path check refuses it at the end.
bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::string> RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
    return std::string(buffer);
}

}  // namespace

DataPath::DataPath(std::string root) : mRoot(root.empty() ? "." : std::move(root)) {}

DataPath& DataPath::Shared() {
    static DataPath shared(".");
    return shared;
}

std::optional<std::string> DataPath::Resolve(std::string_view relative) { return Shared().Lookup(relative); }

void DataPath::SetRoot(std::string root) {
    std::lock_guard<std::mutex> lock(mMutex);
    mRoot = root.empty() ? "." : std::move(root);
    mListings.clear();
}

std::string DataPath::Root() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRoot;
}

std::optional<std::string> DataPath::FindFile(std::string_view relative) {
    std::optional<std::string> path = Lookup(relative);
    if (!path || FileSystem().StatNoFollow(*path) != IFileSystem::Kind::File) return std::nullopt;
    return path;
}

bool DataPath::Read(std::string_view relative, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    std::optional<std::string> path = FindFile(relative);
    return path && ReadFileAtMost(FileSystem(), *path, out, maxBytes);
}

bool DataPath::ReadPrefix(std::string_view relative, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    std::optional<std::string> path = FindFile(relative);
    return path && FileSystem().ReadFileStart(*path, out, maxBytes);
}

void DataPath::ClearCache() {
    std::lock_guard<std::mutex> lock(mMutex);
    mListings.clear();
}

// The caller must hold mMutex, which is not taken again here. The reference lasts until SetRoot or
// ClearCache empties the map. A folder that cannot be opened is kept as an empty listing.
const DataPath::Names& DataPath::Listing(const std::string& folder) {
    auto it = mListings.find(folder);
    if (it == mListings.end()) {
        std::map<std::string, std::vector<std::string>> names;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (struct dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                names[Lower(name)].push_back(name);
            }
            ::closedir(dir);
        }
        // readdir promises no order; sorting makes the choice repeatable, with "A.png" before
        // "a.png".
        for (auto& [key, real] : names) std::sort(real.begin(), real.end());
        it = mListings.emplace(folder, std::move(names)).first;
    }
    return it->second;
}

std::optional<std::string> DataPath::Lookup(std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    if (relative[0] == '/' || relative[0] == '\\') return std::nullopt;
    if (relative.size() >= 2 && relative[1] == ':') return std::nullopt;  // "C:..."

    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end so that the last part is stored too: "a\b//c" gives a, b and c.
    for (size_t i = 0; i <= relative.size(); ++i) {
        if (i == relative.size() || relative[i] == '/' || relative[i] == '\\') {
            // Refused even where it would stay inside, as in "a/../b".
            if (part == "..") return std::nullopt;
            if (!part.empty() && part != ".") parts.push_back(part);
            part.clear();
        } else {
            part += relative[i];
        }
    }
    if (parts.empty()) return std::nullopt;

    std::lock_guard<std::mutex> lock(mMutex);
    std::string current = mRoot;
    for (size_t i = 0; i < parts.size(); ++i) {
        bool needFolder = i + 1 < parts.size();
        std::string exact = Join(current, parts[i]);
        // Needs no listing, so an exact name is found even when the cached listing is older than
        // the file.
        if (Exists(exact) && (!needFolder || IsFolder(exact))) {
            current = exact;
            continue;
        }
        const Names& names = Listing(current);
        auto found = names.find(Lower(parts[i]));
        if (found == names.end()) return std::nullopt;
        std::optional<std::string> chosen;
        // Several real names can match; the first in byte order wins, but a part in the middle
        // must be a folder.
        for (const std::string& real : found->second) {
            std::string candidate = Join(current, real);
            if (!needFolder || IsFolder(candidate)) {
                chosen = candidate;
                break;
            }
        }
        if (!chosen) return std::nullopt;
        current = *chosen;
    }

    // Links may not lead out of the data root.
    std::optional<std::string> root = RealPath(mRoot);
    std::optional<std::string> real = RealPath(current);
    if (!root || !real) return std::nullopt;
    // The added slash keeps a sibling out: with root "/data", "/data/a" passes and "/data2/a" does
    // not. A root of "/" holds everything and is let through, as "//" would match nothing.
    if (*real != *root && real->compare(0, root->size() + 1, *root + "/") != 0 && *root != "/") return std::nullopt;
    return current;
}
