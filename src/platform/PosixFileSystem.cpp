/*
 * Both readers go through OpenRegular, which checks the file type on the open descriptor.
 * CreateExclusive and OpenReplace give the caller a descriptor to pass to Write, Sync and finally
 * Close; for a replacement that survives a power loss, the order is Sync, Close, Rename,
 * SyncFolder. DeleteChild clears a tree through EmptyFolder, working from open folder descriptors
 * instead of full paths.
 */
#include "platform/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace {

// Empties the folder open as dirFd (which this function closes), staying on
// device `device` and never following links.
void EmptyFolder(int dirFd, dev_t device, int depth) {
    // On success the stream owns dirFd and closedir closes it; only after a failure must it be
    // closed by hand.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return;
    }
    // Collect first: removing entries while reading a directory stream may
    // skip entries.
    std::vector<std::string> names;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    int fd = ::dirfd(dir);
    for (const std::string& name : names) {
        struct stat info;
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            // Each level holds a descriptor and a stack frame, hence the depth limit. A folder
            // left here keeps its parents from being removed, so DeleteChild ends with false.
            if (info.st_dev != device || depth > 256) continue;  // another file system: leave it
            // If the folder was swapped for a link since fstatat, O_NOFOLLOW makes this open fail.
            int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) continue;
            EmptyFolder(child, device, depth + 1);
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

// Opens path with the flags and answers the descriptor only when it is a
// regular file (info filled in); -1 otherwise.
int OpenRegular(const std::string& path, int flags, struct stat& info) {
    if (path.empty()) return -1;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return -1;
    // Checking the descriptor and not the path ensures that the file tested is the one that will
    // be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

IFileSystem::Kind PosixFileSystem::Stat(const std::string& path) {
    struct stat info;
    // Follows links, so a dangling link is None, as is a path that cannot be examined for lack of
    // rights.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return Kind::None;
    if (S_ISREG(info.st_mode)) return Kind::File;
    if (S_ISDIR(info.st_mode)) return Kind::Folder;
    return Kind::Other;
}

IFileSystem::Kind PosixFileSystem::StatNoFollow(const std::string& path) {
    struct stat info;
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return Kind::None;
    // A link is reported as such even when its target is missing.
    if (S_ISLNK(info.st_mode)) return Kind::Link;
    if (S_ISREG(info.st_mode)) return Kind::File;
    if (S_ISDIR(info.st_mode)) return Kind::Folder;
    return Kind::Other;
}

bool PosixFileSystem::ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer forever.
    struct stat info;
    int fd = OpenRegular(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, info);
    if (fd < 0) return false;
    uint8_t chunk[65536];
    // The size is only a hint: the loop reads to the end of the file, so one that grows or reports
    // 0 bytes is still read whole.
    out.reserve(static_cast<size_t>(info.st_size));
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            // Drops the part already read, so false always comes with an empty buffer.
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

bool PosixFileSystem::ReadFileStart(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    struct stat info;
    // Unlike ReadFile, this refuses a path whose last component is a link.
    const int fd = OpenRegular(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, info);
    if (fd < 0) return false;
    // The size at opening: a file that grows meanwhile is read as it was.
    const size_t size = std::min(static_cast<size_t>(info.st_size), maxBytes);
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // A file cut short after opening still succeeds: with size 100 and the end met at 60, out
    // holds 60 bytes.
    out.resize(done);
    return true;
}

bool PosixFileSystem::MakeFolder(const std::string& path) {
    if (path.empty()) return false;
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    // EEXIST only says the name is taken. Stat follows links, so a link to a folder is accepted
    // too.
    return errno == EEXIST && Stat(path) == Kind::Folder;
}

int PosixFileSystem::CreateExclusive(const std::string& path, unsigned mode) {
    // O_EXCL fails with -1 if the name exists in any form, even as a dangling link, so an existing
    // file is never overwritten.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
}

int PosixFileSystem::OpenReplace(const std::string& path, unsigned mode) {
    // The old contents are gone as soon as this succeeds, before the first Write.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
}

// May return fewer bytes than asked for, in which case the caller must send the rest; only an
// interrupted call is repeated here.
long PosixFileSystem::Write(int handle, const void* data, size_t size) {
    for (;;) {
        ssize_t n = ::write(handle, data, size);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

bool PosixFileSystem::Sync(int handle) { return ::fsync(handle) == 0; }

bool PosixFileSystem::Close(int handle) { return ::close(handle) == 0; }

bool PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    // Replaces an existing target in one step, but fails when the two paths are on different file
    // systems.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::Unlink(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// A new or renamed entry is sure to survive a power loss only once its folder is synced. This is
// best effort: failures are not reported.
void PosixFileSystem::SyncFolder(const std::string& path) {
    int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool PosixFileSystem::DeleteChild(const std::string& parent, const std::string& name) {
    // Only a plain name passes: a slash or ".." could lead outside parent, and "." would be parent
    // itself.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    int parentFd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return false;
    struct stat info;
    bool ok = false;
    if (::fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(info.st_mode)) {
            int child = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                // EmptyFolder closes child. The folder's own device is the limit, so file systems
                // mounted deeper inside are left alone.
                EmptyFolder(child, info.st_dev, 0);
                ok = ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0;
            }
        } else {
            // Removes a link itself, never what it points to.
            ok = ::unlinkat(parentFd, name.c_str(), 0) == 0;
        }
    }
    ::close(parentFd);
    return ok;
}

bool PosixFileSystem::IsOwnedRealFolder(const std::string& path) {
    struct stat info;
    // lstat makes a link to a folder fail the test, even when the user owns both.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

std::string PosixFileSystem::LinkTarget(const std::string& path) {
    std::string current = path;
    // A loop of links ends the walk where it is; the save then fails there.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        // A missing file ends the walk as well, so a dangling link yields the path where its
        // target would be created.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char target[PATH_MAX];
        // readlink adds no terminator, so one byte is kept free for it.
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) return current;
        target[n] = 0;
        if (target[0] == '/') {
            current = target;
        } else {
            const size_t slash = current.rfind('/');
            // A relative target counts from the link's folder: "/a/b/save" pointing to "c.dat"
            // gives "/a/b/c.dat", while a bare "save" gives "c.dat".
            current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + target;
        }
    }
    return current;
}
