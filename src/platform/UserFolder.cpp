#include "platform/UserFolder.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace UserFolder {

namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> PasswdHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry;
    struct passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr || result->pw_dir[0] == '\0')
        return std::nullopt;
    return std::string(result->pw_dir);
}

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
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value == "$HOME") {
            found = home;
        } else if (value.rfind("$HOME/", 0) == 0) {
            found = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            found = value;
        }
    }
    if (found) return StripTrailingSlashes(*found);
    return std::nullopt;
}

}  // namespace

Sources FromProcess() {
    Sources sources;
    sources.home = Env("HOME");
    sources.xdgConfigHome = Env("XDG_CONFIG_HOME");
    if (!sources.home) sources.passwdHome = PasswdHome();
    return sources;
}

std::string DocumentsFolder(const Sources& sources) {
    std::optional<std::string> home = sources.home;
    if (!home || home->empty()) home = sources.passwdHome;
    if (!home || home->empty()) return std::string();
    std::string homePath = StripTrailingSlashes(*home);
    std::string configHome =
        sources.xdgConfigHome && !sources.xdgConfigHome->empty() ? *sources.xdgConfigHome : homePath + "/.config";
    if (auto docs = XdgDocuments(configHome, homePath)) return *docs;
    return homePath + "/Documents";
}

std::string Locate(const Sources& sources, const std::string& product) {
    std::string docs = DocumentsFolder(sources);
    if (docs.empty()) return "My Game Information";
    return docs + "\\my games\\" + product;
}

}  // namespace UserFolder
