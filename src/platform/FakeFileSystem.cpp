/*
 * Keeps files in a map and folders in a set, both keyed by the full path string, and plays the
 * file system calls on them. Opening hands out a number tied to a path in mOpen, through which
 * Write appends until Close forgets it. Logged calls are recorded on entry, so failed attempts
 * show too; Stat, Write and Close leave no entry. Parent folders are neither checked nor made.
 */
#include "platform/FakeFileSystem.h"

void FakeFileSystem::PutFile(const std::string& path, const std::string& text) {
    files[path] = std::vector<uint8_t>(text.begin(), text.end());
}

std::string FakeFileSystem::FileText(const std::string& path) const {
    auto it = files.find(path);
    if (it == files.end()) return std::string();
    return std::string(it->second.begin(), it->second.end());
}

IFileSystem::Kind FakeFileSystem::Stat(const std::string& path) {
    if (files.count(path)) return Kind::File;
    if (folders.count(path)) return Kind::Folder;
    return Kind::None;
}

bool FakeFileSystem::ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    calls.push_back("read " + path);
    auto it = files.find(path);
    if (it == files.end()) {
        out.clear();
        return false;
    }
    out = it->second;
    return true;
}

// With no links in this model, both kinds of Stat agree.
IFileSystem::Kind FakeFileSystem::StatNoFollow(const std::string& path) { return Stat(path); }

bool FakeFileSystem::ReadFileStart(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    if (!ReadFile(path, out)) return false;
    if (out.size() > maxBytes) out.resize(maxBytes);
    return true;
}

bool FakeFileSystem::MakeFolder(const std::string& path) {
    calls.push_back("mkdir " + path);
    if (files.count(path)) return false;
    folders.insert(path);
    return true;
}

int FakeFileSystem::CreateExclusive(const std::string& path, unsigned) {
    calls.push_back("create " + path);
    if (files.count(path) || folders.count(path)) return -1;
    // The bare lookup creates the empty file, so it exists before the first Write.
    files[path];
    int handle = mNextHandle++;
    mOpen[handle] = path;
    return handle;
}

int FakeFileSystem::OpenReplace(const std::string& path, unsigned) {
    calls.push_back("replace " + path);
    if (folders.count(path)) return -1;
    files[path].clear();
    int handle = mNextHandle++;
    mOpen[handle] = path;
    return handle;
}

// The budget is shared by all handles and may cut a write short: with 5 left, 8 bytes store 5 and
// answer 5, and the next call answers -1. That lets a test break a save in the middle.
long FakeFileSystem::Write(int handle, const void* data, size_t size) {
    auto it = mOpen.find(handle);
    if (it == mOpen.end() || writeBudget == 0) return -1;
    size_t n = size < writeBudget ? size : writeBudget;
    writeBudget -= n;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t>& file = files[it->second];
    file.insert(file.end(), bytes, bytes + n);
    return static_cast<long>(n);
}

bool FakeFileSystem::Sync(int handle) {
    calls.push_back("sync");
    return mOpen.count(handle) && !failSync;
}

bool FakeFileSystem::Close(int handle) { return mOpen.erase(handle) == 1; }

// An existing target is replaced. Open handles keep the path they were opened with, so close
// before renaming.
bool FakeFileSystem::Rename(const std::string& from, const std::string& to) {
    calls.push_back("rename " + from + " " + to);
    auto it = files.find(from);
    if (failRename || it == files.end()) return false;
    files[to] = it->second;
    files.erase(from);
    return true;
}

bool FakeFileSystem::Unlink(const std::string& path) {
    calls.push_back("unlink " + path);
    return files.erase(path) == 1;
}

void FakeFileSystem::SyncFolder(const std::string& path) { calls.push_back("syncdir " + path); }

bool FakeFileSystem::DeleteChild(const std::string& parent, const std::string& name) {
    calls.push_back("delete " + parent + " " + name);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    std::string path = parent + "/" + name;
    bool found = files.erase(path) + folders.erase(path) > 0;
    // The closing slash limits the sweep to real descendants: deleting a/b takes a/b/c but leaves
    // a/bc.
    std::string prefix = path + "/";
    for (auto it = files.begin(); it != files.end();)
        it = it->first.rfind(prefix, 0) == 0 ? files.erase(it) : std::next(it);
    for (auto it = folders.begin(); it != folders.end();)
        it = it->rfind(prefix, 0) == 0 ? folders.erase(it) : std::next(it);
    return found;
}

bool FakeFileSystem::IsOwnedRealFolder(const std::string& path) { return folders.count(path) > 0; }
