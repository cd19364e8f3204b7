/*
 * Starts a child with its standard output on a pipe, then alternates between reading that pipe and
 * asking whether the child has ended. Run returns through Ended when the child is reaped normally,
 * or kills it once the monotonic deadline passes. Output gathered up to then stays in the result
 * either way.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace ChildProcess {
namespace {

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void Ended(int status, Result& result) {
    if (WIFEXITED(status)) {
        result.end = Result::End::Exited;
        result.code = WEXITSTATUS(status);
    } else {
        result.end = Result::End::Signalled;
        result.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
}

}  // namespace

std::string SelfPath() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    return std::string(path, (size_t)n);
}

Result Run(const std::string& program, const std::vector<std::string>& args, int timeoutMs) {
    Result result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return result;

    std::vector<std::string> words;
    // The argv pointers below aim into these strings, so the list must be complete before they are
    // taken.
    words.reserve(args.size() + 1);
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate on descriptor 1 loses close-on-exec; the original pipe ends keep it.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // Nothing of ours (the log, sockets, the single-instance lock) lives on in the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While we held a write end, the read below could never see end of file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return result;
    }

    // Collect its output until it ends or the time is up. A child that ends
    // while something it started still holds the pipe is not waited for.
    const long long deadline = NowMs() + timeoutMs;
    bool open = true;
    char buffer[4096];
    auto take = [&](ssize_t n) {
        // With 65000 bytes held, a 4096-byte read adds only 536. Reading goes on past the limit,
        // so a talkative child does not block on a full pipe.
        const size_t room = kMaxOutput - std::min(kMaxOutput, result.output.size());
        result.output.append(buffer, std::min(room, (size_t)n));
    };
    for (;;) {
        // Short waits keep waitpid polled even when the pipe is silent: 45 ms left waits 20, 5
        // left waits 5, a passed deadline 0.
        const int slice = (int)std::clamp(deadline - NowMs(), 0LL, 20LL);
        if (open) {
            pollfd wait{fds[0], POLLIN, 0};
            if (poll(&wait, 1, slice) > 0) {
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                if (n > 0) take(n);
                else if (n == 0 || errno != EINTR) open = false;
            }
        } else {
            usleep((useconds_t)slice * 1000);
        }
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            Ended(status, result);
            // What it wrote just before it ended.
            fcntl(fds[0], F_SETFL, O_NONBLOCK);
            // Non-blocking, so a pipe still held by a grandchild ends the loop instead of stalling
            // it.
            for (ssize_t n; open && (n = read(fds[0], buffer, sizeof buffer)) > 0;) take(n);
            close(fds[0]);
            return result;
        }
        if (done < 0 && errno != EINTR) break;
        if (NowMs() >= deadline) {
            result.end = Result::End::TimedOut;
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
    }
    close(fds[0]);
    return result;
}

}  // namespace ChildProcess
