/*
 * Translates the game's backslash paths to native ones and runs file operations on them. The
 * lookups and reads take absolute paths directly and pass relative ones to DataPath::Resolve to be
 * found. Creating, deleting and saving skip that lookup and use the converted path as given. An
 * empty path is refused by the lookups, the reads and the folder functions.
 */
#include "core/FileHelpers.h"

#include "core/Product.h"
#include "platform/DataPath.h"
#include "platform/FileSystem.h"
#include "platform/UserFolder.h"

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Only a leading "/" makes a path absolute. An empty path counts as relative, so callers test for
// it first.
bool IsRelative(const std::string& native) { return native.empty() || native[0] != '/'; }
}  // namespace

std::string NativePath(const String& path) {
    std::string native = path.Str();
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

bool FileExists(const String& path) {
    std::string native = NativePath(path);
    if (native.empty()) return false;
    // Anything that exists counts, folders included, whereas LocateFile accepts only a regular
    // file for an absolute path.
    if (!IsRelative(native)) return FileSystem().Stat(native) != IFileSystem::Kind::None;
    return DataPath::Resolve(native).has_value();
}

// Makes the folder before each separator, outermost first: "saves\slot1\" makes "saves", then
// "saves/slot1". Without the final separator "slot1" is taken for a file name and not made. A path
// with no separator at all is made as one folder.
bool CreateFolderPath(const String& path) {
    std::string native = NativePath(path);
    if (native.empty()) return false;
    IFileSystem& fs = FileSystem();
    if (native.find('/') == std::string::npos) return fs.MakeFolder(native);
    bool ok = false;
    for (size_t i = 0; i < native.size(); ++i) {
        // A prefix ending right before a separator; the empty one before a
        // leading "/" (and doubled separators) make nothing.
        if (native[i] == '/' && i > 0 && native[i - 1] != '/') ok = fs.MakeFolder(native.substr(0, i));
    }
    return ok;
}

bool DeleteFolderTree(const String& path) {
    const std::string& text = path.Str();
    // The length test refuses the empty path, "." and "/", along with every other one-character
    // name.
    if (text.size() < 2 || text == "\\" || text == "..") return false;
    // Refuses a bare drive such as "C:" or "C:\"; "C:\a" is longer and passes.
    if (((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) && text[1] == ':' &&
        text.size() <= 3)
        return false;
    // Trailing separators are dropped next, as they would leave an empty name: "saves/old//"
    // becomes parent "saves" and name "old".
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    size_t slash = native.rfind('/');
    // "old" alone has the parent ".", and "/old" has "/".
    std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
    std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    // DeleteChild refuses "", "." and "..", which covers "/" and "a/..".
    return FileSystem().DeleteChild(parent, name);
}

// Appends the parts of relative to folder and resolves ".." on the way: "C:\game\" with "..\data"
// gives "C:\data\". The folder must already end in a separator, since the first part is appended
// directly. Each part gets a backslash behind it, even a final file name.
String CombinePath(const String& folder, const String& relative) {
    std::string path = folder.Str();
    std::string component;
    const std::string& rel = relative.Str();
    // Runs one step past the end so that the last part, which has no separator after it, is added
    // too.
    for (size_t i = 0; i <= rel.size(); ++i) {
        bool atEnd = i == rel.size();
        unsigned char c = atEnd ? 0 : static_cast<unsigned char>(rel[i]);
        // Control characters and bytes from 128 up are dropped, so a name with accented letters
        // comes out shorter.
        if (!atEnd && ((c >= 1 && c <= 31) || c >= 128)) continue;
        if (atEnd || IsSeparator(static_cast<char>(c))) {
            if (!component.empty()) {
                if (component == "..") {
                    // Cut right after the separator before the last part's last character.
                    size_t last = path.find_last_not_of("\\/");
                    size_t cut = last == std::string::npos ? std::string::npos : path.find_last_of("\\/", last);
                    // "a\b\" becomes "a\", while "game\" has no earlier separator and becomes
                    // empty. Further ".." parts leave it empty.
                    path = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
                } else {
                    path += component;
                    path += '\\';
                }
                component.clear();
            } else if (!atEnd) {
                component += static_cast<char>(c);
            }
        } else {
            component += static_cast<char>(c);
        }
    }
    return String(path);
}

std::string LocateFile(const String& path) {
    std::string native = NativePath(path);
    if (native.empty()) return std::string();
    if (!IsRelative(native)) return FileSystem().Stat(native) == IFileSystem::Kind::File ? native : std::string();
    return DataPath::Resolve(native).value_or(std::string());
}

bool ReadWholeFile(const String& path, std::vector<uint8_t>& out) {
    // Cleared first, so old contents do not survive when the path is empty or cannot be resolved.
    out.clear();
    std::string native = NativePath(path);
    if (native.empty()) return false;
    if (!IsRelative(native)) return FileSystem().ReadFile(native, out);
    std::optional<std::string> found = DataPath::Resolve(native);
    return found && FileSystem().ReadFile(*found, out);
}

bool ReadFileUpTo(const String& path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    std::string native = NativePath(path);
    if (native.empty()) return false;
    if (!IsRelative(native)) return ReadFileAtMost(FileSystem(), native, out, maxBytes);
    std::optional<std::string> found = DataPath::Resolve(native);
    return found && ReadFileAtMost(FileSystem(), *found, out, maxBytes);
}

bool SaveWholeFile(const String& path, const void* data, size_t size) {
    return AtomicWrite(NativePath(path), data, size);
}

String UserDataFolder() {
    String folder(UserFolder::InUse(Product::Name()));
    // The added separator is needed because CreateFolderPath makes only what stands before one.
    // The folder is returned whether or not it could be made.
    CreateFolderPath(folder + "\\");
    return folder;
}
