#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The crashed process's side of crash reporting.
//
// After a fatal signal the process may hold the allocator's, the loader's or
// the display's locks and its heap may be broken, so the handler only does
// async-signal-safe work: it writes the raw facts (signal, fault address, the
// faulting PC and the return addresses along the saved frame pointers, the
// safe-mode flags, the run time, a context text prepared earlier by normal
// code and the process's memory map) into an anonymous memory file, and then
// replaces the process image with a fresh copy of the program started as
//   <exe> --crash-report <fd> --signal <n> [--crash-headless]
// which resolves, shows, stores and sends the report. Replacing the image
// closes the display connection (the game window disappears), the audio
// device and the single-instance lock.
namespace CrashHandler {
// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and
// SIGTRAP, ignores SIGPIPE, and prepares the calling thread (signal stack
// and stack bounds). Once per process; later calls answer the first result.
// Does nothing (false) until a report program was named: only a program that
// understands "--crash-report" may be started in place of a crashed one.
bool Arm();
bool IsArmed();

// The program started for the report; empty: this executable.
void SetReportProgram(const std::string& path);

// The text copied into the raw report as it is, and the run time in
// milliseconds at the moment of the call (the handler adds the time since).
// Safe to call at any time from normal code; the handler never sees a half
// written text.
void SetContext(const std::string& text, uint64_t runTimeMs);
// RecordCrashSafeMode's inputs.
void SetSafeModeFlags(bool confirmHardware, bool hardwareInUse, bool safeModeRecommended);
// Asks the report process to store the report without showing a window.
void SetHeadless(bool headless);

// Faults here on purpose (a write through a null pointer), so the report
// starts in this program's own code.
[[noreturn]] void FaultNow();

// The report process's half: the raw report left in the inherited memory
// file; false when it cannot be read.
bool ReadRawReport(int fd, std::string& out);
// Blocks no signal and ignores SIGPIPE (the blocked mask survives execve).
void PrepareReportProcess();
// Makes the folder the working folder (the report process leaves the
// game's folder); false when it cannot.
bool EnterFolder(const std::string& folder);
// Ends the process by the given signal with its default action, so the
// parent sees the same death as the crash would have given.
[[noreturn]] void DieBySignal(int signal);

// Gives a thread we start a signal stack of its own (so a stack overflow
// still reaches the handler) and records its stack bounds for the walk.
// Lives on the thread's own stack for as long as the thread runs.
class ThreadScope {
public:
    ThreadScope();
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

private:
    void* mStack = nullptr;
};
}  // namespace CrashHandler
