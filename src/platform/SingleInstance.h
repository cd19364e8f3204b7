#pragma once
#include <string>

// One running copy per user: an exclusive lock on "<name>.lock" in the run
// folder, and a datagram socket "<name>.notify" beside it through which a
// second start asks the running one to come to the front. Only datagrams from
// the same user are accepted.
class SingleInstance {
 public:
  enum class State { Acquired, AlreadyRunning, Failed };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // The per-user runtime folder when it is safe (ours, mode 0700), else fallback.
  static std::string RunFolder(const std::string& fallback);

  State Acquire(const std::string& folder, const std::string& name);
  // Second start: tells the running copy. False when it could not be reached.
  bool NotifyRunning() const;
  // Running copy: true when a notification from our own user is waiting.
  bool PollNotify();
  void Release();
  bool NotifyReady() const { return mSocket >= 0; }

 private:
  int mLock = -1;
  int mSocket = -1;
  std::string mLockPath;
  std::string mSocketPath;
};
