/*
 * Holds the process-wide choice of file system and builds saving and loading on it. AtomicWrite
 * goes through create, write, sync, close and rename in that order, so the final name leads to
 * either the old or the complete new contents. The overloads without a file system argument use
 * whatever FileSystem returns at that moment. RemoveStaleTemporaries calls POSIX directly instead,
 * so a replacement set by SetFileSystem does not affect it.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/PosixFileSystem.h"

namespace {
PosixFileSystem& Posix() {
    static PosixFileSystem posix;
    return posix;
}
// Not owned: an object set here must stay alive until it is replaced. Release and acquire let
// another thread see it fully built.
std::atomic<IFileSystem*> gCurrent{nullptr};

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

IFileSystem& FileSystem() {
    IFileSystem* current = gCurrent.load(std::memory_order_acquire);
    return current ? *current : Posix();
}

void SetFileSystem(IFileSystem* fileSystem) { gCurrent.store(fileSystem, std::memory_order_release); }

bool AtomicWrite(IFileSystem& fs, const std::string& linkPath, const void* data, size_t size, unsigned mode) {
    if (linkPath.empty() || linkPath.back() == '/') {
        errno = EINVAL;
        return false;
    }
    const std::string nativePath = fs.LinkTarget(linkPath);
    // Same folder as the target, because rename cannot cross file systems.
    std::string temp = nativePath + ".tmp." + std::to_string(::getpid());
    int handle = fs.CreateExclusive(temp, mode);
    if (handle < 0) {
        // A leftover from a crashed run with the same pid: remove it (a link is
        // removed as itself) and try once more.
        fs.Unlink(temp);
        handle = fs.CreateExclusive(temp, mode);
        if (handle < 0) return false;
    }
    // Keeps the first failure's errno, since the Close and Unlink that follow may change it.
    int error = 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        long n = fs.Write(handle, bytes, left);
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            ok = false;
            break;
        }
        bytes += n;
        left -= static_cast<size_t>(n);
    }
    // Sync comes before the rename; otherwise a crash could leave the final name on data that
    // never reached the disk.
    if (ok && !(ok = fs.Sync(handle))) error = errno;
    if (!fs.Close(handle) && ok) {
        ok = false;
        error = errno;
    }
    if (ok && !(ok = fs.Rename(temp, nativePath))) error = errno;
    if (!ok) {
        fs.Unlink(temp);
        errno = error;
        return false;
    }
    fs.SyncFolder(FolderOf(nativePath));
    return true;
}

bool AtomicWrite(const std::string& nativePath, const void* data, size_t size, unsigned mode) {
    return AtomicWrite(FileSystem(), nativePath, data, size, mode);
}

bool WriteFileInPlace(IFileSystem& fs, const std::string& nativePath, const std::vector<uint8_t>& bytes) {
    const int handle = fs.OpenReplace(nativePath, 0644);
    if (handle < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const long n = fs.Write(handle, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Close stands first so that it runs even when ok is false.
    return fs.Close(handle) && ok;
}

bool WriteFileInPlace(const std::string& nativePath, const std::vector<uint8_t>& bytes) {
    return WriteFileInPlace(FileSystem(), nativePath, bytes);
}

bool ReadFileAtMost(IFileSystem& fs, const std::string& nativePath, std::vector<uint8_t>& out, size_t maxBytes) {
    // One byte past the limit tells a file that is too long from one that fits.
    const size_t wanted = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    // For a limit of 10 this asks for 11 bytes: getting 11 means too long, 10 or fewer fits.
    // SIZE_MAX is kept as it is because adding one would wrap to 0.
    if (!fs.ReadFileStart(nativePath, out, wanted)) return false;
    if (out.size() <= maxBytes) return true;
    out.clear();
    return false;
}

int RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const size_t mark = name.rfind(".tmp.");
        if (mark == std::string::npos || mark == 0) continue;
        // For save.tmp.123 the digits are 123; nine digits at most keep the number within a 32-bit
        // pid.
        const std::string digits = name.substr(mark + 5);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Signal 0 below sends nothing and just probes; a refusal for lack of permission still
        // means the process exists, so ESRCH alone marks it gone.
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        // A process of that number still running may be saving right now (or
        // reuse the number); its file is left alone.
        if (pid <= 0 || pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
            errno != ESRCH)
            continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}
