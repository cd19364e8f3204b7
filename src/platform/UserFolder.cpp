/*
 * Turns the environment and the user database into folder paths. FromProcess takes a snapshot into
 * Sources, and the lookups work from that, so the same Sources give the same paths unless
 * user-dirs.dirs changes. The data, cache and state paths go through BaseFolder, which picks the
 * variable or a default under the home folder, and then through Under, which adds the product's
 * folder name. InUse prefers the path stored by UseForThisRun and otherwise looks it up afresh on
 * each call.
 */
#include "platform/UserFolder.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

namespace UserFolder {

namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> PasswdHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, so a size is chosen here.
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry;
    struct passwd* result = nullptr;
    // A uid without an entry gives return value 0 and a null result, so both are checked. The
    // strings in entry point into buffer, so the folder is copied out before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr || result->pw_dir[0] == '\0')
        return std::nullopt;
    return std::string(result->pw_dir);
}

// "/home/me//" becomes "/home/me"; a lone "/" stays, since it is the root.
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The XDG_DOCUMENTS_DIR value of a user-dirs.dirs file, with $HOME expanded;
// nullopt when the file, the key or a usable value is missing.
std::optional<std::string> XdgDocuments(const std::string& configHome, const std::string& home) {
    std::ifstream in(configHome + "/user-dirs.dirs");
    if (!in) return std::nullopt;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::string line;
    std::optional<std::string> found;
    // Reading goes on to the end of the file, so the last usable line wins.
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        // Only a value in double quotes is accepted; an unquoted one is skipped and leaves an
        // earlier find in place.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value == "$HOME") {
            found = home;
        } else if (value.rfind("$HOME/", 0) == 0) {
            // Dropping five characters removes "$HOME" and keeps the slash: "$HOME/Docs" with home
            // "/home/me" gives "/home/me/Docs".
            found = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            found = value;
        }
    }
    if (found) return StripTrailingSlashes(*found);
    return std::nullopt;
}

// $HOME goes before the user database, and an empty string counts as missing in both.
std::optional<std::string> Home(const Sources& sources) {
    std::optional<std::string> home = sources.home;
    if (!home || home->empty()) home = sources.passwdHome;
    if (!home || home->empty()) return std::nullopt;
    return StripTrailingSlashes(*home);
}

// An XDG base folder: the variable when it holds an absolute path, else
// <home>/<fallback>; empty when neither is known.
std::string BaseFolder(const std::optional<std::string>& variable, const Sources& sources, const char* fallback) {
    if (variable && !variable->empty() && (*variable)[0] == '/') return StripTrailingSlashes(*variable);
    std::optional<std::string> home = Home(sources);
    if (!home) return std::string();
    return *home + "/" + fallback;
}

// An empty base stays empty, so callers can still see that no folder was found. For the base "/"
// the slash is dropped before joining, which gives "/glorb-bursters" and not "//glorb-bursters".
std::string Under(const std::string& base, const std::string& product) {
    if (base.empty()) return base;
    return (base == "/" ? std::string() : base) + "/" + FolderName(product);
}

std::mutex gInUseMutex;
// Empty means that no folder was named for this run. Read and written under gInUseMutex.
std::string gInUse;

}  // namespace

Sources FromProcess() {
    Sources sources;
    sources.home = Env("HOME");
    sources.xdgConfigHome = Env("XDG_CONFIG_HOME");
    sources.xdgDataHome = Env("XDG_DATA_HOME");
    sources.xdgCacheHome = Env("XDG_CACHE_HOME");
    sources.xdgStateHome = Env("XDG_STATE_HOME");
    // The user database is asked only when $HOME gives nothing.
    if (!sources.home) sources.passwdHome = PasswdHome();
    return sources;
}

// Changes only spaces and the letters A to Z; other bytes, those of UTF-8 sequences included, pass
// through whatever the locale.
std::string FolderName(const std::string& product) {
    std::string name;
    for (char c : product) {
        if (c == ' ') name += '-';
        else if (c >= 'A' && c <= 'Z') name += static_cast<char>(c - 'A' + 'a');
        else name += c;
    }
    return name;
}

std::string DocumentsFolder(const Sources& sources) {
    std::optional<std::string> home = Home(sources);
    if (!home) return std::string();
    const std::string& homePath = *home;
    std::string configHome = BaseFolder(sources.xdgConfigHome, sources, ".config");
    if (auto docs = XdgDocuments(configHome, homePath)) return *docs;
    return homePath + "/Documents";
}

std::string OldLocation(const Sources& sources, const std::string& product) {
    std::string docs = DocumentsFolder(sources);
    if (docs.empty()) return docs;
    return docs + "/my games/" + product;
}

std::string Locate(const Sources& sources, const std::string& product) {
    std::string folder = Under(BaseFolder(sources.xdgDataHome, sources, ".local/share"), product);
    return folder.empty() ? "My Game Information" : folder;
}

std::string CacheFolder(const Sources& sources, const std::string& product) {
    return Under(BaseFolder(sources.xdgCacheHome, sources, ".cache"), product);
}

std::string StateFolder(const Sources& sources, const std::string& product) {
    return Under(BaseFolder(sources.xdgStateHome, sources, ".local/state"), product);
}

std::string InUse(const std::string& product) {
    {
        // The lock covers only the stored path and is released before the slower lookup below.
        std::lock_guard<std::mutex> lock(gInUseMutex);
        if (!gInUse.empty()) return gInUse;
    }
    return Locate(FromProcess(), product);
}

void UseForThisRun(const std::string& folder) {
    std::lock_guard<std::mutex> lock(gInUseMutex);
    gInUse = folder;
}

}  // namespace UserFolder
