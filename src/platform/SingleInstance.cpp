/*
 * Uses a file lock to decide which process is the running copy, and a Unix datagram socket to let
 * later starts signal it. AcquireFirst walks the candidate folders through Acquire, which takes
 * the lock and then binds the socket. A start that gets AlreadyRunning calls NotifyRunning on the
 * same object, since the socket path is the one Acquire stored; the holder calls PollNotify from
 * time to time. The lock lasts until Release or the end of the process.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Diagnostics.h"

namespace {
bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because the terminating zero must fit: with 108
    // bytes the longest path has 107.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}
}  // namespace

SingleInstance::~SingleInstance() { Release(); }

std::string SingleInstance::RunFolder(const std::string& fallback) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        struct stat st {};
        // lstat does not follow links, so a link to a suitable folder is turned down. The mode
        // must be exactly 0700.
        if (lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0777) == 0700)
            return runtime;
    }
    return fallback;
}

std::vector<std::string> SingleInstance::LockFolders(const std::string& userFolder) {
    std::vector<std::string> folders;
    // The empty fallback marks "no usable runtime folder", which is then left out of the list.
    const std::string runtime = RunFolder(std::string());
    if (!runtime.empty()) folders.push_back(runtime);
    if (!userFolder.empty()) folders.push_back(userFolder);
    const char* tmp = std::getenv("TMPDIR");
    const std::string temp = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/glorb-" + std::to_string(getuid());
    // The result is ignored because the folder normally exists from an earlier run; the check
    // below decides whether it is used.
    mkdir(temp.c_str(), 0700);
    // Anyone can make that name first in a shared folder: only a real folder
    // of ours that nobody else may enter is used.
    struct stat st {};
    if (lstat(temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0)
        folders.push_back(temp);
    return folders;
}

SingleInstance::State SingleInstance::AcquireFirst(const std::vector<std::string>& folders, const std::string& name,
                                                   std::string& failures) {
    failures.clear();
    for (const std::string& folder : folders) {
        std::string failure;
        const State state = Acquire(folder, name, &failure);
        // AlreadyRunning must end the search as well: going on to the next folder could give this
        // second copy a lock of its own.
        if (state != State::Failed) return state;
        failures += folder + ": " + failure + "\n";
    }
    return State::Failed;
}

SingleInstance::State SingleInstance::Acquire(const std::string& folder, const std::string& name,
                                              std::string* failure) {
    // Must run before the paths change, since it removes the socket file named by the old
    // mSocketPath.
    Release();
    mLockPath = folder + "/" + name + ".lock";
    mSocketPath = folder + "/" + name + ".notify";
    // The lock file is never removed. flock belongs to the opened file, not its name, so deleting
    // it would let another process create and lock a new file while the old one is still held.
    mLock = open(mLockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mLock < 0) {
        if (failure != nullptr) *failure = std::strerror(errno);
        else Diagnostics::Write("Single instance lock failed: %s", std::strerror(errno));
        return State::Failed;
    }
    if (flock(mLock, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because close may change errno.
        int error = errno;
        close(mLock);
        mLock = -1;
        if (error != EWOULDBLOCK && failure != nullptr) *failure = std::strerror(error);
        // EWOULDBLOCK means another open of the file holds the lock; that is a normal answer, so
        // failure is left untouched.
        return error == EWOULDBLOCK ? State::AlreadyRunning : State::Failed;
    }
    // We hold the lock, so any socket left behind is stale.
    sockaddr_un address;
    if (!FillAddress(mSocketPath, address)) {
        Diagnostics::Write("Single instance: socket path too long");
        // The lock alone decides who is the running copy. Without a socket the start still
        // succeeds, but PollNotify stays false and NotifyReady tells the caller so.
        return State::Acquired;
    }
    struct stat st {};
    // bind fails on a name that exists, so the old socket has to go first. A file of another type
    // is left alone and bind then reports the error.
    if (lstat(mSocketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(mSocketPath.c_str());
    mSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mSocket >= 0) {
        int on = 1;
        // Makes the kernel attach the sender's credentials to each datagram, which PollNotify
        // reads.
        setsockopt(mSocket, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
        // bind creates the socket file under the umask, so 0077 keeps group and others out. The
        // umask belongs to the whole process and is put back right after.
        mode_t old = umask(0077);
        int bound = bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        umask(old);
        if (bound != 0) {
            Diagnostics::Write("Single instance: notify socket failed: %s", std::strerror(errno));
            close(mSocket);
            mSocket = -1;
        }
    }
    return State::Acquired;
}

bool SingleInstance::NotifyRunning() const {
    sockaddr_un address;
    if (!FillAddress(mSocketPath, address)) return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const char byte = 1;
    // With MSG_DONTWAIT a full queue at the receiver makes this fail instead of blocking the
    // second start.
    bool sent = sendto(fd, &byte, 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address), sizeof address) == 1;
    close(fd);
    return sent;
}

// Empties the queue before returning, so several waiting notifications give a single true.
bool SingleInstance::PollNotify() {
    if (mSocket < 0) return false;
    bool notified = false;
    for (;;) {
        char byte = 0;
        iovec io{&byte, 1};
        // The control data is read through cmsghdr pointers, so the buffer needs that type's
        // alignment.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t n = recvmsg(mSocket, &message, MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred who{};
                std::memcpy(&who, CMSG_DATA(c), sizeof who);
                if (who.uid == getuid()) notified = true;
                else
                    Diagnostics::Write("Single instance: ignored a notify from uid %u", static_cast<unsigned>(who.uid));
            }
        }
    }
    return notified;
}

void SingleInstance::Release() {
    if (mSocket >= 0) {
        close(mSocket);
        mSocket = -1;
        // Done while the lock is still held: once it is free, a new copy may bind its own socket
        // under this name and would lose it here.
        if (mLock >= 0) unlink(mSocketPath.c_str());
    }
    if (mLock >= 0) {
        close(mLock);
        mLock = -1;
    }
}
