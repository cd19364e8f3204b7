/*
 * Declares the overrides through which users of IFileSystem reach the disk. The class adds no data
 * members, so an open file is known just by the int handle its caller keeps from CreateExclusive
 * or OpenReplace until Close.
 */
#pragma once

#include "platform/FileSystem.h"

// IFileSystem on POSIX calls. Every open uses O_CLOEXEC; deletes walk with
// openat/O_NOFOLLOW and stay on one device.
class PosixFileSystem : public IFileSystem {
public:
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
    // Returns nothing, unlike Sync, so a caller cannot learn from it whether the folder reached
    // the disk.
    void SyncFolder(const std::string& path) override;
    bool DeleteChild(const std::string& parent, const std::string& name) override;
    bool IsOwnedRealFolder(const std::string& path) override;
    std::string LinkTarget(const std::string& path) override;
};
