// One running copy per user, checked with two real processes.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/SingleInstance.h"
#include "support/TempFolder.h"

namespace {

// Child: takes the lock, says so through the pipe, then waits up to five
// seconds for a notify. Exit status 0 means it was told.
[[noreturn]] void RunFirstCopy(const std::string& folder, int ready) {
    SingleInstance first;
    // The outcome goes to the parent as one byte, 'A' for acquired and 'F' for anything else,
    // because a failed gtest check in the child would not reach the parent's results.
    char state = first.Acquire(folder, "Glorb Bursters") == SingleInstance::State::Acquired ? 'A' : 'F';
    if (write(ready, &state, 1) != 1) _exit(3);
    for (int i = 0; i < 500; ++i) {
        // _exit skips destructors and the exit handlers inherited from the test program, so the
        // object does no tidying up and the socket file stays behind.
        if (first.PollNotify()) _exit(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _exit(1);
}

// The exit status carries the child's verdict: 0 when it was notified, 1 when its wait ran out, 3
// when it could not write to the pipe.
TEST(SingleInstance, SecondCopyFindsTheFirstAndWakesIt) {
    TempFolder folder;
    chmod(folder.Str().c_str(), 0700);
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    // The fork comes before this process makes a SingleInstance of its own, so the child shares no
    // lock or socket with it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunFirstCopy(folder.Str(), pipes[1]);
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking for ever.
    close(pipes[1]);
    char state = 0;
    // Blocks until the child has tried for the lock. Without this wait the second copy could get
    // there first and acquire it.
    ASSERT_EQ(read(pipes[0], &state, 1), 1);
    close(pipes[0]);
    ASSERT_EQ(state, 'A');

    SingleInstance second;
    EXPECT_EQ(second.Acquire(folder.Str(), "Glorb Bursters"), SingleInstance::State::AlreadyRunning);
    EXPECT_TRUE(second.NotifyRunning());
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first copy was told";

    // The first copy is gone (its lock with it): a new start runs, replacing
    // the socket it left behind.
    SingleInstance third;
    EXPECT_EQ(third.Acquire(folder.Str(), "Glorb Bursters"), SingleInstance::State::Acquired);
    EXPECT_TRUE(third.NotifyReady());
    struct stat st {};
    ASSERT_EQ(stat((folder / "Glorb Bursters.notify").c_str(), &st), 0);
    // The mask 0077 picks out the group and other bits, and all of them must be clear.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "only we may write to the socket";
}

TEST(SingleInstance, KilledCopyLeavesNoLockBehind) {
    TempFolder folder;
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunFirstCopy(folder.Str(), pipes[1]);
    close(pipes[1]);
    char state = 0;
    ASSERT_EQ(read(pipes[0], &state, 1), 1);
    close(pipes[0]);
    // SIGKILL cannot be caught, so the child gets no chance to release anything itself.
    kill(child, SIGKILL);
    // Reaping the child first makes sure that it has really ended, and its open files with it,
    // before the next Acquire.
    waitpid(child, nullptr, 0);
    SingleInstance next;
    EXPECT_EQ(next.Acquire(folder.Str(), "Glorb Bursters"), SingleInstance::State::Acquired);
    EXPECT_FALSE(next.PollNotify()) << "nothing waiting from the dead copy";
}

TEST(SingleInstance, NotifyFromAnotherUserIsIgnored) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to send as another user";
    TempFolder folder;
    // Others may enter and read the folder but not write to it, so the stranger can reach the
    // socket's path.
    chmod(folder.Str().c_str(), 0755);
    SingleInstance running;
    ASSERT_EQ(running.Acquire(folder.Str(), "Glorb Bursters"), SingleInstance::State::Acquired);
    // Let the other user reach the socket at all, so only the uid check stops it.
    chmod((folder / "Glorb Bursters.notify").c_str(), 0777);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: once the user id is no longer root's, setgid would be
        // refused.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        SingleInstance stranger;
        // Failed and AlreadyRunning are both acceptable for the stranger. Only getting the lock
        // while the first copy holds it ends in status 3.
        if (stranger.Acquire(folder.Str(), "Glorb Bursters") != SingleInstance::State::Failed &&
            stranger.Acquire(folder.Str(), "Glorb Bursters") != SingleInstance::State::AlreadyRunning)
            _exit(3);
        // Send straight to the socket, as any process could.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = folder / "Glorb Bursters.notify";
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        char byte = 1;
        // Status 0 means that the one byte was really sent. Otherwise a failed send would look
        // just like an ignored notify to the parent.
        _exit(sendto(fd, &byte, 1, 0, reinterpret_cast<sockaddr*>(&address), sizeof address) == 1 ? 0 : 4);
    }
    int status = -1;
    // The child has finished sending by the time this returns, so the false from PollNotify below
    // cannot mean that the datagram is still to come.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the stranger's datagram was sent";
    EXPECT_FALSE(running.PollNotify());

    // Our own user's notify still gets through.
    SingleInstance second;
    ASSERT_EQ(second.Acquire(folder.Str(), "Glorb Bursters"), SingleInstance::State::AlreadyRunning);
    ASSERT_TRUE(second.NotifyRunning());
    EXPECT_TRUE(running.PollNotify());
}

TEST(SingleInstance, RunFolderMustBeOursAndPrivate) {
    TempFolder folder;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied because the setenv calls below may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    setenv("XDG_RUNTIME_DIR", folder.Str().c_str(), 1);
    chmod(folder.Str().c_str(), 0700);
    EXPECT_EQ(SingleInstance::RunFolder("/fallback"), folder.Str());
    // Same folder, same owner: only the wider mode makes RunFolder turn to the fallback.
    chmod(folder.Str().c_str(), 0755);
    EXPECT_EQ(SingleInstance::RunFolder("/fallback"), "/fallback");
    setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
    EXPECT_EQ(SingleInstance::RunFolder("/fallback"), "/fallback");
    if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace

namespace {

// Sets (or clears, with nullptr) an environment variable for the test's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name) {
        // The old value is copied before it is overwritten. mHad tells a variable that was unset
        // from one that was set but empty, so that the destructor can restore either state.
        if (const char* old = std::getenv(name)) mOld = old, mHad = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (mHad) setenv(mName.c_str(), mOld.c_str(), 1);
        else unsetenv(mName.c_str());
    }

private:
    std::string mName, mOld;
    bool mHad = false;
};

TEST(SingleInstance, AUserFolderThatCannotHoldTheLockPassesItToAPrivateTemporaryFolder) {
    TempFolder temp, home;
    // Declared after the folders, so the variables are restored before the folders they point to
    // are destroyed.
    ScopedEnv tmpdir("TMPDIR", temp.Str().c_str());
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    WriteText(home / "file", "x");  // even root cannot make a folder inside a file
    const std::string userFolder = home / "file/Glorb Bursters";
    const std::string privateFolder = temp / ("glorb-" + std::to_string(getuid()));

    // The user's folder stays first in the list even though it cannot be used; AcquireFirst finds
    // that out and moves on. The private folder already exists when LockFolders returns, as the
    // lstat below confirms.
    const std::vector<std::string> folders = SingleInstance::LockFolders(userFolder);
    EXPECT_EQ(folders, (std::vector<std::string>{userFolder, privateFolder}));
    struct stat st {};
    // lstat does not follow links, so a symbolic link under this name would show its own mode, not
    // that of its target.
    ASSERT_EQ(lstat(privateFolder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    SingleInstance first, second;
    std::string failures;
    ASSERT_EQ(first.AcquireFirst(folders, "Glorb Bursters", failures), SingleInstance::State::Acquired);
    EXPECT_NE(failures.find(userFolder + ": Not a directory"), std::string::npos) << failures;
    // The second copy walks the same list, fails on the first folder in the same way and meets the
    // held lock in the private one. Both copies must try the folders in the same order for this to
    // work.
    EXPECT_EQ(second.AcquireFirst(folders, "Glorb Bursters", failures), SingleInstance::State::AlreadyRunning)
        << "two copies may never run at once";
    EXPECT_TRUE(second.NotifyRunning());
    bool told = false;
    for (int i = 0; i < 100 && !told; ++i) {
        told = first.PollNotify();
        if (!told) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(told);
}

TEST(SingleInstance, ATemporaryFolderNameTakenBySomeoneElseIsNotUsed) {
    TempFolder temp, elsewhere;
    ScopedEnv tmpdir("TMPDIR", temp.Str().c_str());
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const std::string name = temp / ("glorb-" + std::to_string(getuid()));
    // Three things may already have the name: a link to another folder, a plain file, and a real
    // folder that is open to everyone.
    for (int planted = 0; planted < 3; ++planted) {
        // Clears what the previous round planted. For a link this removes the link itself and
        // leaves its target alone.
        std::filesystem::remove_all(name);
        if (planted == 0) std::filesystem::create_directory_symlink(elsewhere.Path(), name);
        if (planted == 1) WriteText(name, "a file");
        if (planted == 2) {
            std::filesystem::create_directory(name);
            // Set explicitly, since the umask limits the mode that create_directory gives.
            chmod(name.c_str(), 0777);  // others may enter and plant links
        }
        // The temporary folder is dropped from the list, not repaired or replaced, so only the
        // caller's own folder is left.
        EXPECT_EQ(SingleInstance::LockFolders("/u"), std::vector<std::string>{"/u"}) << planted;
    }
}

}  // namespace
