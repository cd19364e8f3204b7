#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

// An in-memory file system for tests, with failure injection for saves.
// Paths are plain strings ('/' separators); no links.
class FakeFileSystem : public IFileSystem {
public:
    std::map<std::string, std::vector<uint8_t>> files;
    std::set<std::string> folders;
    // Total bytes that writes may still store before failing (-1 from Write).
    size_t writeBudget = std::numeric_limits<size_t>::max();
    bool failSync = false;
    bool failRename = false;
    // Every call, as "op path" (for checking the order of a save).
    std::vector<std::string> calls;

    void PutFile(const std::string& path, const std::string& text);
    std::string FileText(const std::string& path) const;

    Kind Stat(const std::string& path) override;
    Kind StatNoFollow(const std::string& path) override;
    bool ReadFile(const std::string& path, std::vector<uint8_t>& out) override;
    bool ReadFileStart(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) override;
    bool MakeFolder(const std::string& path) override;
    int CreateExclusive(const std::string& path, unsigned mode) override;
    int OpenReplace(const std::string& path, unsigned mode) override;
    long Write(int handle, const void* data, size_t size) override;
    bool Sync(int handle) override;
    bool Close(int handle) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Unlink(const std::string& path) override;
    void SyncFolder(const std::string& path) override;
    bool DeleteChild(const std::string& parent, const std::string& name) override;
    bool IsOwnedRealFolder(const std::string& path) override;

private:
    std::map<int, std::string> mOpen;
    int mNextHandle = 3;
};
