/*
 * Moves a folder tree by copying, syncing and renaming, so that the next start can tell from the
 * names on disk how far an earlier one got. Run takes the lock, then leaves things as they are,
 * finishes a marked move through RemoveOld, or calls Copy. Copy fills a temporary folder through
 * CopyTree and CopyFile, adds the mark, renames the folder into place and then calls RemoveOld.
 * The order of syncs, renames and the mark's removal is what makes an interrupted move
 * recoverable, so it must be kept.
 */
#include "platform/UserFolderMove.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileSystem.h"

namespace UserFolderMove {

const char kMarkName[] = ".old-folder-not-yet-removed";

namespace {

// Owns one descriptor and closes it at the end of the scope, which lets the copy code return early
// from any step. It can't be copied, as two owners would close the same number twice.
struct Fd {
    int fd = -1;
    explicit Fd(int value) : fd(value) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// lstat doesn't follow links, so a link to a folder gives false here, while IsFolder below accepts
// it.
bool IsRealFolder(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for a dangling link as well, because the name itself is taken.
bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Makes missing parents first, by recursion. It stops at a folder that exists, at "." or at "/",
// which is its own parent.
bool MakeFolders(const std::string& path) {
    if (path.empty() || IsRealFolder(path)) return !path.empty();
    const std::string parent = Parent(path);
    if (parent != path && parent != "." && !MakeFolders(parent)) return false;
    // EEXIST is fine when a folder has appeared meanwhile, for example made by another process.
    return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsRealFolder(path));
}

// A rename or removal is sure to survive a power cut only once the folder holding the name is
// synced. This is best effort: a failure is not reported.
void SyncPath(const std::string& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd >= 0) ::fsync(fd.fd);
}

// Uses errno, so call it straight after the failed call, before anything else can change the
// value.
std::string Why(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool CopyFile(int fromDir, int toDir, const char* name, mode_t mode, std::string& why, const std::string& shown) {
    // The name may have changed since CopyTree looked at it: O_NOFOLLOW refuses a link, and
    // O_NONBLOCK keeps the open from waiting on a FIFO.
    Fd in(::openat(fromDir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) return why = Why("could not read", shown), false;
    // O_EXCL makes an existing name an error, so nothing is overwritten.
    Fd out(::openat(toDir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777));
    if (out.fd < 0) return why = Why("could not create the copy of", shown), false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return why = Why("could not read", shown), false;
        if (n == 0) break;
        // write may take only a part. If 65536 bytes were read and 40000 written, the next round
        // starts at 40000 with 25536 left.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return why = Why("could not write the copy of", shown), false;
            done += w;
        }
    }
    // The data must be on disk before the later rename makes this copy the one that counts.
    if (::fsync(out.fd) != 0) return why = Why("could not sync the copy of", shown), false;
    return true;
}

// Copies the folder open as fromDir into the (empty) folder open as toDir.
bool CopyTree(int fromDir, int toDir, const std::string& shown, const Hook& hook, std::string& why) {
    // closedir closes the descriptor it was given, so it gets a duplicate; fromDir stays open for
    // the calls below and for its owner.
    const int listFd = ::dup(fromDir);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (dir == nullptr) {
        if (listFd >= 0) ::close(listFd);
        why = Why("could not list", shown);
        return false;
    }
    bool ok = true;
    while (ok) {
        // readdir returns null both at the end and on an error; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        struct dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) ok = false, why = Why("could not list", shown);
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        const std::string path = shown + "/" + name;
        struct stat info;
        if (::fstatat(fromDir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false, why = Why("could not look at", path);
        } else if (S_ISREG(info.st_mode)) {
            ok = CopyFile(fromDir, toDir, name, info.st_mode, why, path);
            if (ok && hook) hook(Point::FileCopied);
        } else if (S_ISDIR(info.st_mode)) {
            // The owner's bits are added so that files can be created inside: a folder with mode
            // 0555 is copied as 0755.
            if (::mkdirat(toDir, name, (info.st_mode & 0777) | 0700) != 0) {
                ok = false, why = Why("could not make the copy of", path);
                // Leaves the loop instead of returning, so that closedir still runs.
                break;
            }
            Fd from(::openat(fromDir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            Fd to(::openat(toDir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (from.fd < 0 || to.fd < 0) {
                ok = false, why = Why("could not open", path);
                break;
            }
            ok = CopyTree(from.fd, to.fd, path, hook, why);
            // Synced after its contents are in, so that the names in the folder reach the disk
            // too.
            if (ok && ::fsync(to.fd) != 0) ok = false, why = Why("could not sync the copy of", path);
        } else if (S_ISLNK(info.st_mode)) {
            // Some file systems report size 0 for a link, hence the 255. The two extra bytes hold
            // the terminator and expose a target that grew: for 10 bytes the buffer is 12 and 11
            // are asked for, so getting 11 means the target may be cut off, and the copy fails.
            std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
            const ssize_t n = ::readlinkat(fromDir, name, target.data(), target.size() - 1);
            if (n < 0 || static_cast<size_t>(n) >= target.size() - 1) {
                ok = false, why = Why("could not read the link", path);
                break;
            }
            target[static_cast<size_t>(n)] = '\0';
            if (::symlinkat(target.data(), toDir, name) != 0) ok = false, why = Why("could not copy the link", path);
        }
        // FIFOs, sockets and devices belong to a running game, not to the player.
    }
    ::closedir(dir);
    return ok;
}

// Removes the folder (or whatever the name holds) at path, links not followed.
bool Remove(const std::string& path) {
    if (!Exists(path)) return true;
    // A failed delete still counts as success when the name is gone afterwards.
    return FileSystem().DeleteChild(Parent(path), Name(path)) || !Exists(path);
}

// Step 3: the copy is in place; the old folder goes aside, then away.
void RemoveOld(const std::string& oldFolder, const std::string& newFolder, const Hook& hook, Result& result) {
    const std::string aside = oldFolder + ".moved";
    // If the old name is already gone, an earlier start got past the rename, and only the folder
    // set aside is left to delete.
    if (Exists(oldFolder)) {
        // A leftover from an earlier try goes first, since rename can't replace a folder that has
        // something in it.
        if (!Remove(aside) || ::rename(oldFolder.c_str(), aside.c_str()) != 0) {
            // Only the message changes: the new folder is complete and stays in use, and the mark
            // stays for the next start.
            result.message += "; the old folder " + oldFolder + " could not be removed (" + std::strerror(errno) +
                              "), the next start tries again";
            return;
        }
        SyncPath(Parent(oldFolder));
        if (hook) hook(Point::OldSetAside);
    }
    if (!Remove(aside)) {
        result.message += "; " + aside + " could not be removed, the next start tries again";
        return;
    }
    // The removal is synced before the mark goes. Were the mark lost first, no later start would
    // know to clear the remains.
    SyncPath(Parent(aside));
    ::unlink((newFolder + "/" + kMarkName).c_str());
    SyncPath(newFolder);
    if (hook) hook(Point::Done);
}

Result Copy(const std::string& oldFolder, const std::string& newFolder, const Hook& hook) {
    Result result;
    const std::string temporary = newFolder + ".moving";
    // Why runs as the argument, before Remove can change errno, so the message names the real
    // cause.
    auto fail = [&](const std::string& why) {
        Remove(temporary);
        result.kind = Result::Kind::Failed;
        result.folder = oldFolder;
        result.message = "User folder: could not move " + oldFolder + " to " + newFolder + " (" + why +
                         "); the old folder is used for this run";
        return result;
    };
    if (!Remove(temporary)) return fail(Why("could not remove the unfinished copy", temporary));
    struct stat info;
    if (::stat(oldFolder.c_str(), &info) != 0) return fail(Why("could not look at", oldFolder));
    if (::mkdir(temporary.c_str(), (info.st_mode & 0777) | 0700) != 0) return fail(Why("could not make", temporary));
    {
        Fd from(::open(oldFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        Fd to(::open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (from.fd < 0 || to.fd < 0) return fail(Why("could not open", from.fd < 0 ? oldFolder : temporary));
        std::string why;
        if (!CopyTree(from.fd, to.fd, oldFolder, hook, why)) return fail(why);
        // The mark is written into the temporary folder, so the rename brings it along and the new
        // folder never appears without it.
        Fd mark(::openat(to.fd, kMarkName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (mark.fd < 0 || ::fsync(mark.fd) != 0) return fail(Why("could not write", temporary + "/" + kMarkName));
        if (::fsync(to.fd) != 0) return fail(Why("could not sync", temporary));
    }
    if (hook) hook(Point::CopyDone);
    // Both names have the same parent, so this is one atomic step within a file system.
    if (::rename(temporary.c_str(), newFolder.c_str()) != 0) return fail(Why("could not rename into", newFolder));
    SyncPath(Parent(newFolder));
    if (hook) hook(Point::InPlace);
    // From here on the new folder is the player's, even if removing the old one fails.
    result.kind = Result::Kind::Moved;
    result.folder = newFolder;
    result.message = "User folder: moved " + oldFolder + " to " + newFolder;
    RemoveOld(oldFolder, newFolder, hook, result);
    return result;
}

}  // namespace

Result Run(const std::string& oldFolder, const std::string& newFolder, const Hook& hook) {
    Result result;
    result.folder = newFolder;
    // A relative path, such as the fallback of UserFolder::Locate, is handed back unchanged with
    // nothing moved.
    if (newFolder.empty() || newFolder[0] != '/') return result;
    const bool oldThere = !oldFolder.empty() && oldFolder != newFolder && Exists(oldFolder);
    const std::string parent = Parent(newFolder);
    if (!MakeFolders(parent)) {
        // With no old folder there was nothing to move, so the result stays Nothing and names the
        // new folder.
        if (oldThere) {
            result.kind = Result::Kind::Failed;
            result.folder = oldFolder;
            result.message = "User folder: " + Why("could not make", parent) + "; the old folder " + oldFolder +
                             " is used for this run";
        }
        return result;
    }
    // Another copy of the game starting at the same moment waits here.
    Fd lock(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (lock.fd >= 0) {
        // A signal can interrupt the wait, so it is taken up again. The lock lasts until the
        // descriptor closes when Run returns.
        while (::flock(lock.fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }

    // (A link the player made to a folder elsewhere counts as the folder.)
    if (IsFolder(newFolder)) {
        Remove(newFolder + ".moving");
        // The mark alone shows that a move is unfinished. Without it an old folder that still
        // exists is left untouched.
        if (!oldFolder.empty() && Exists(newFolder + "/" + kMarkName)) {
            result.kind = Result::Kind::Finished;
            result.message = "User folder: finishing the move from " + oldFolder;
            RemoveOld(oldFolder, newFolder, hook, result);
        }
        return result;
    }
    struct stat info;
    // stat follows links here, so an old path that links to a folder is moved too, while a plain
    // file under that name is left alone.
    if (!oldThere || ::stat(oldFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Remove(newFolder + ".moving");
        return result;
    }
    return Copy(oldFolder, newFolder, hook);
}

}  // namespace UserFolderMove
