#pragma once
// Starting the real game executable from a test.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

// The game works in the folder of its executable (DEBUG.TXT, "cached" and the
// hardware results live there), so each test process runs a private copy of
// the built game: nothing a test does reaches build/game, and tests running in
// parallel never share a log. The copy is made on first use and removed when
// the test process ends.
inline const std::filesystem::path& PrivateGameFolder() {
    static TempFolder folder;
    static const bool copied = [] {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(GLORB_GAME_EXE).parent_path();
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(built, ec)) {
            if (entry.is_directory()) {
                fs::copy(entry.path(), folder.Path() / entry.path().filename(), fs::copy_options::recursive, ec);
            }
        }
        fs::copy_file(GLORB_GAME_EXE, folder.Path() / fs::path(GLORB_GAME_EXE).filename(), ec);
        return true;
    }();
    (void)copied;
    return folder.Path();
}

inline std::string GameExe() {
    return (PrivateGameFolder() / std::filesystem::path(GLORB_GAME_EXE).filename()).string();
}

// The log of the last run of the private game copy.
inline std::string GameLog() { return (PrivateGameFolder() / "DEBUG.TXT").string(); }

// Game runs are heavy (a window, a GL context, the loader), so tests that start
// the game take this lock first and run one at a time; CTest runs test
// programs in parallel.
class GameRunLock {
public:
    GameRunLock() {
        const std::string path = std::string(GLORB_GAME_DIR) + "/../game-run.lock";
        mFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (mFd >= 0) ::flock(mFd, LOCK_EX);
    }
    ~GameRunLock() {
        if (mFd >= 0) ::close(mFd);
    }
    GameRunLock(const GameRunLock&) = delete;
    GameRunLock& operator=(const GameRunLock&) = delete;

private:
    int mFd = -1;
};

// Starts the game with exactly `env`, plus the sanitizer settings of the test
// run so that a sanitized game reports (and suppresses) like the tests do.
// `folder`, when given, is the folder it is started from.
inline pid_t StartGame(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const std::string& folder = {}) {
    std::vector<std::string> fullEnv = env;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) fullEnv.push_back(std::string(name) + "=" + value);
    }
    // Made before the fork, so the copy belongs to (and is removed by) the test.
    const std::string exe = GameExe();
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : fullEnv) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// Waits up to the given time for the game to end; its exit status, or a
// negative value when it had to be killed or crashed.
inline int WaitGame(pid_t child, int seconds) {
    if (child < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}
