#pragma once

#include <string>
#include <vector>

// Runs a program as a process of its own and collects what it writes to its
// standard output: for work that may crash, hang or leave libraries behind,
// kept out of the game's own process.
namespace ChildProcess {

struct Result {
    enum class End { Exited, Signalled, TimedOut, NotStarted };
    End end = End::NotStarted;
    // The exit status (Exited) or the signal that ended it (Signalled).
    int code = 0;
    // Its standard output; anything past kMaxOutput bytes is dropped.
    std::string output;
    // Exited with status 0.
    bool Succeeded() const { return end == End::Exited && code == 0; }
};

constexpr size_t kMaxOutput = 64 * 1024;

// The running executable's own path; empty when it cannot be read.
std::string SelfPath();

// Starts `program` (a path, never looked up or passed to a shell) with
// `args` after its own name. The child reads nothing (standard input is
// /dev/null), shares our standard error and inherits no other descriptor.
// Waits at most timeoutMs for it to end; a child still running then is
// killed and reaped, so no process is left behind in any case.
Result Run(const std::string& program, const std::vector<std::string>& args, int timeoutMs);

}  // namespace ChildProcess
