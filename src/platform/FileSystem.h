#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the framework asks of the file system. Paths here are native
// ('/' separators); the framework converts its backslash paths first.
// The POSIX implementation is the default; tests swap in FakeFileSystem.
class IFileSystem {
public:
    enum class Kind { None, File, Folder, Link, Other };

    virtual ~IFileSystem() = default;

    // What the path names, following symbolic links (never Link).
    virtual Kind Stat(const std::string& path) = 0;
    // What the path itself names: a symbolic link is Link, whatever it leads to.
    virtual Kind StatNoFollow(const std::string& path) = 0;
    // Reads the whole regular file, following links; false (and out empty)
    // when it cannot be read. Opening never waits: a FIFO or a device is
    // refused, not read.
    virtual bool ReadFile(const std::string& path, std::vector<uint8_t>& out) = 0;
    // Reads at most maxBytes from the start of a regular file whose last path
    // part is no symbolic link (the data reader's rule: whoever resolved the
    // path has checked the folders on the way). Opening never waits, as for
    // ReadFile. False (and out empty) when it cannot be read.
    virtual bool ReadFileStart(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) = 0;
    // Makes one folder (mode 0755); true when it exists afterwards.
    virtual bool MakeFolder(const std::string& path) = 0;

    // Handles for writing. CreateExclusive is a step of an atomic save (see
    // AtomicWrite) and claims a new name without a race: the file must not
    // exist yet, not even as a link; answers a handle or -1 (errno EEXIST
    // when the name is taken).
    virtual int CreateExclusive(const std::string& path, unsigned mode) = 0;
    // Opens a file for writing from its start: made when missing, emptied
    // when present, never through a symbolic link; answers a handle or -1.
    virtual int OpenReplace(const std::string& path, unsigned mode) = 0;
    // Writes up to size bytes; answers the count written or -1.
    virtual long Write(int handle, const void* data, size_t size) = 0;
    virtual bool Sync(int handle) = 0;
    virtual bool Close(int handle) = 0;
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Unlink(const std::string& path) = 0;
    // Flushes a folder's entries to disk (best effort).
    virtual void SyncFolder(const std::string& path) = 0;

    // Removes the entry `name` of the folder `parent` and, when it is a
    // folder, everything in it. Never follows a symbolic link (a link is
    // removed as itself) and never crosses into another file system.
    // Refuses an empty name, "." and "..", and names holding '/'.
    virtual bool DeleteChild(const std::string& parent, const std::string& name) = 0;

    // True when the path itself (not a link to it) is a folder owned by
    // the user running the game.
    virtual bool IsOwnedRealFolder(const std::string& path) = 0;

    // The path a save should replace: when the path names a symbolic link,
    // the file it leads to (links followed to the end, whether or not that
    // file exists yet); otherwise the path itself.
    virtual std::string LinkTarget(const std::string& path) { return path; }
};

// The file system in use (POSIX unless a test replaced it).
IFileSystem& FileSystem();
// Replaces the file system in use; nullptr restores the POSIX one.
void SetFileSystem(IFileSystem* fileSystem);

// Replaces the file system for the lifetime of the object (tests).
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(IFileSystem& fileSystem) { SetFileSystem(&fileSystem); }
    ~ScopedFileSystem() { SetFileSystem(nullptr); }
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
};

// Replaces the file at nativePath with the given bytes: a temporary file in
// the same folder (nativePath + ".tmp.<pid>"), fsync, rename over the old
// file, fsync of the folder. A path that is a symbolic link keeps its link:
// the file it leads to is replaced that way instead. On any failure the
// temporary file is removed, the old file is left untouched and errno tells
// the failing step's reason. mode: 0644 by default.
bool AtomicWrite(IFileSystem& fileSystem, const std::string& nativePath, const void* data, size_t size,
                 unsigned mode = 0644);
bool AtomicWrite(const std::string& nativePath, const void* data, size_t size, unsigned mode = 0644);

// Writes the bytes into the file at nativePath in place (OpenReplace, mode
// 0644). Unlike AtomicWrite a failure may leave a partly written file: for
// files nobody reads while they are made (screenshots, picture dumps).
bool WriteFileInPlace(IFileSystem& fileSystem, const std::string& nativePath, const std::vector<uint8_t>& bytes);
bool WriteFileInPlace(const std::string& nativePath, const std::vector<uint8_t>& bytes);

// Reads the whole file with ReadFileStart's rules; false (and out empty) when
// it holds more than maxBytes.
bool ReadFileAtMost(IFileSystem& fileSystem, const std::string& nativePath, std::vector<uint8_t>& out, size_t maxBytes);

// Removes the temporary files AtomicWrite leaves behind when its process
// dies mid-save ("<name>.tmp.<pid>", regular files of our own whose process
// is gone) from one folder. Answers how many were removed.
int RemoveStaleTemporaries(const std::string& folder);
