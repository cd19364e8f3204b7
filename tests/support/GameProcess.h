#pragma once
// Starting the real game executable from a test.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Every run of the game shares its working folder (DEBUG.TXT lives there), so
// tests that start it take this lock first; CTest runs test programs in parallel.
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
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(GLORB_GAME_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : fullEnv) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execve(GLORB_GAME_EXE, argv.data(), envp.data());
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
