#pragma once
#include <string>
#include <vector>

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
    // Where the lock may be taken, in order: the runtime folder when it is
    // safe, the user's folder, then a private folder of ours in the temporary
    // folder ($TMPDIR or /tmp, "glorb-<uid>", made with mode 0700 and used only
    // when it is really ours). A folder that cannot hold the lock (read-only,
    // missing) passes the turn to the next.
    static std::vector<std::string> LockFolders(const std::string& userFolder);

    // Takes the lock in `folder`. Without `failure` a failure is logged; with
    // it, the reason is stored there instead and nothing is written anywhere.
    State Acquire(const std::string& folder, const std::string& name, std::string* failure = nullptr);
    // Tries the folders in turn until the lock is taken or found held by
    // another copy; Failed (reasons in `failures`, one line per folder) when
    // no folder could hold it.
    State AcquireFirst(const std::vector<std::string>& folders, const std::string& name, std::string& failures);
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
