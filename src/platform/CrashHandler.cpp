/*
 * Turns a fatal signal into a raw text report and replaces the process with a report program.
 * Normal code prepares static storage in advance: SetReportProgram names the program, Arm then
 * opens the memory file, builds the argument list and installs OnFault, and SetContext and the
 * flag setters keep the details current. OnFault takes neither mutex; it reads that storage,
 * writes the report and calls execve with the memory file left open. PrepareReportProcess,
 * ReadRawReport and DieBySignal serve the process that follows.
 */
#include "platform/CrashHandler.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/FrameWalker.h"

extern char** environ;

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif
#ifndef SYS_close_range
#define SYS_close_range 436
#endif

namespace CrashHandler {
namespace {
constexpr size_t kSignalStackSize = 64 * 1024;
constexpr size_t kMaxFrames = 64;
constexpr size_t kContextSize = 32 * 1024;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The bounds of the running thread's stack; zero for threads we did not start.
struct StackBounds {
    uintptr_t low;
    uintptr_t high;
};
thread_local StackBounds tStack = {0, 0};

// Everything the handler touches is prepared here by Arm.
std::mutex gArmMutex;
bool gArmed = false;
bool gArmResult = false;
int gFd = -1;
int gFdLimit = 1024;
char gReportExe[PATH_MAX];
char gFdText[24];
char gSignalText[24];
char gReportSwitch[] = "--crash-report";
char gSignalSwitch[] = "--signal";
char gHeadlessSwitch[] = "--crash-headless";
// Five fixed words, the optional headless switch and the closing null.
char* gArgv[7];
struct sigaction gPrevious[kSignalCount];
alignas(16) unsigned char gMainSignalStack[kSignalStackSize];

// The context text, double-buffered: the writer fills the buffer not in use,
// then publishes it with one atomic store.
std::mutex gContextMutex;
char gContext[2][kContextSize];
size_t gContextLength[2] = {0, 0};
uint64_t gContextRunTime[2] = {0, 0};
// Clock time of the SetContext call; 0 marks a buffer never filled, and OnFault then counts from
// Arm instead.
uint64_t gContextMonotonic[2] = {0, 0};
std::atomic<int> gContextIndex{0};
uint64_t gArmMonotonic = 0;

std::atomic<bool> gConfirmHardware{false};
std::atomic<bool> gHardwareInUse{false};
std::atomic<bool> gSafeModeRecommended{false};
std::atomic<bool> gHeadless{false};
// The thread that is writing the report (0: none yet).
std::atomic<long> gOwner{0};

uint64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

void Copy(char* to, size_t size, const char* from) {
    size_t i = 0;
    for (; from[i] && i + 1 < size; ++i) to[i] = from[i];
    to[i] = 0;
}

// Decimal text of a number into a buffer of at least 21 bytes.
void FormatDecimal(char* out, uint64_t value) {
    char digits[24];
    int n = 0;
    // The do-while gives 0 its one digit; 305 is gathered as 5, 0, 3 and then copied out
    // backwards.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    int i = 0;
    while (n > 0) out[i++] = digits[--n];
    out[i] = 0;
}

// Carries on after partial or interrupted writes and gives up on any other error or a write of
// nothing.
void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Buffered output with hand-made number formatting (no printf in a handler).
class RawOut {
public:
    explicit RawOut(int fd) : mFd(fd) {}
    ~RawOut() { Flush(); }
    void Bytes(const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            if (mUsed == sizeof mBuffer) Flush();
            mBuffer[mUsed++] = data[i];
        }
    }
    void Text(const char* text) { Bytes(text, Length(text)); }
    void Decimal(uint64_t value) {
        char digits[24];
        FormatDecimal(digits, value);
        Text(digits);
    }
    // Keeps the last two digits with a leading zero: 7 gives 07, 125 gives 25.
    void Two(uint64_t value) {
        const char digits[2] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
        Bytes(digits, 2);
    }
    void Hex(uintptr_t value) {
        char digits[2 * sizeof value];
        for (size_t i = 0; i < sizeof digits; ++i) {
            // Highest nibble first, so the width is fixed: on a 64-bit build 0x1a comes out as
            // fourteen zeros and 1a.
            const unsigned nibble = (value >> (4 * (sizeof digits - 1 - i))) & 15u;
            digits[i] = static_cast<char>(nibble < 10 ? '0' + nibble : 'a' + nibble - 10);
        }
        Bytes(digits, sizeof digits);
    }
    void Flush() {
        WriteAll(mFd, mBuffer, mUsed);
        mUsed = 0;
    }

private:
    int mFd;
    char mBuffer[4096];
    size_t mUsed = 0;
};

// Done ahead of time on the thread itself, because pthread_getattr_np may allocate and so has no
// place in the handler. On failure the bounds stay as they were.
void RecordStackBounds() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* address = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &address, &size) == 0) {
        tStack.low = reinterpret_cast<uintptr_t>(address);
        tStack.high = tStack.low + size;
    }
    pthread_attr_destroy(&attr);
}

bool InstallSignalStack(void* memory) {
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSignalStackSize;
    stack.ss_flags = 0;
    return sigaltstack(&stack, nullptr) == 0;
}

// A signal is blocked while its own handler runs, so raise alone would only leave it pending;
// restoring the default action and unblocking it lets the raise end the process. The _exit covers
// a signal whose default action does not.
[[noreturn]] void Die(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void GetContextRegisters(void* context, uintptr_t& pc, uintptr_t& fp) {
    // Both stay 0 without a context or on an architecture not handled below.
    pc = fp = 0;
    if (!context) return;
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    pc = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    fp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RBP]);
#elif defined(__aarch64__)
    pc = static_cast<uintptr_t>(uc->uc_mcontext.pc);
    fp = static_cast<uintptr_t>(uc->uc_mcontext.regs[29]);
#else
    (void)uc;
#endif
}

void AppendFile(RawOut& out, const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.Bytes(buffer, static_cast<size_t>(n));
    }
    close(fd);
}

// Marks descriptors instead of closing them, so the memory file stays usable until execve. One
// close_range call covers everything from 3 up; if the kernel refuses it, the loop does the same
// one by one below gFdLimit.
void MarkDescriptorsCloseOnExec() {
    if (syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
    for (int fd = 3; fd < gFdLimit; ++fd) {
        int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

void OnFault(int signal, siginfo_t* info, void* context) {
    const long self = static_cast<long>(syscall(SYS_gettid));
    long expected = 0;
    // A failed exchange loads the owner's thread id into expected, which is how the two cases
    // below are told apart.
    if (!gOwner.compare_exchange_strong(expected, self)) {
        // A fault inside the handler itself ends the process; another thread
        // that faults meanwhile waits for the image to be replaced.
        if (expected == self) Die(signal);
        for (;;) pause();
    }

    // Emptied first so nothing older can trail the new text; if that fails, the report program is
    // still started, without these facts.
    if (lseek(gFd, 0, SEEK_SET) == 0 && ftruncate(gFd, 0) == 0) {
        RawOut out(gFd);
        out.Text("SIGNAL ");
        out.Decimal(static_cast<uint64_t>(signal));
        out.Text("\nFAULTADDR ");
        out.Hex(info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
        out.Text("\n");

        uintptr_t pc = 0, fp = 0;
        GetContextRegisters(context, pc, fp);
        uintptr_t frames[kMaxFrames];
        const size_t count = FrameWalker::Walk(pc, fp, tStack.low, tStack.high, frames, kMaxFrames);
        for (size_t i = 0; i < count; ++i) {
            out.Text("PC ");
            out.Hex(frames[i]);
            out.Text("\n");
        }

        out.Text("FLAGS ");
        out.Text(gConfirmHardware.load() ? "1 " : "0 ");
        out.Text(gHardwareInUse.load() ? "1 " : "0 ");
        out.Text(gSafeModeRecommended.load() ? "1\n" : "0\n");

        // Read once, so text, length and times come from the same buffer.
        const int index = gContextIndex.load();
        uint64_t runTime = 0;
        const uint64_t now = MonotonicMs();
        // A context set at clock 5000 with run time 60000 and a fault at 7500 gives 62500 ms,
        // printed as 00:01:02.
        if (gContextMonotonic[index] != 0) runTime = gContextRunTime[index] + (now - gContextMonotonic[index]);
        else runTime = now - gArmMonotonic;
        const uint64_t seconds = runTime / 1000;
        out.Text("RUNTIME ");
        if (seconds / 3600 < 10) out.Text("0");
        out.Decimal(seconds / 3600);
        out.Text(":");
        out.Two(seconds / 60 % 60);
        out.Text(":");
        out.Two(seconds % 60);
        out.Text("\n");
        out.Bytes(gContext[index], gContextLength[index]);
        out.Text("MAPS\n");
        AppendFile(out, "/proc/self/maps");
        out.Flush();
    }

    MarkDescriptorsCloseOnExec();
    // Must follow the marking above, which covered this descriptor too; left marked, the file
    // would be closed by execve.
    fcntl(gFd, F_SETFD, 0);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);

    char number[24];
    FormatDecimal(number, static_cast<uint64_t>(signal));
    Copy(gSignalText, sizeof gSignalText, number);
    gArgv[5] = gHeadless.load() ? gHeadlessSwitch : nullptr;
    // Returns only on failure, so what follows is the fallback.
    execve(gArgv[0], gArgv, environ);

    static const char kNotice[] = "The crash report could not be started; ending.\n";
    WriteAll(2, kNotice, sizeof kNotice - 1);
    Die(signal);
}
}  // namespace

bool Arm() {
    std::lock_guard<std::mutex> lock(gArmMutex);
    if (gArmed) return gArmResult;
    // Leaves gArmed unset, so Arm can be called again once SetReportProgram has supplied a name.
    if (!gReportExe[0]) return false;
    gArmed = true;
    gArmMonotonic = MonotonicMs();

    if (InstallSignalStack(gMainSignalStack)) RecordStackBounds();

    // Close-on-exec, so programs the game starts do not inherit it; the
    // handler clears the flag just before it starts the report process.
    gFd = memfd_create("glorb-crash", MFD_CLOEXEC);
    // gArmed is already set and gArmResult still false, so later calls fail without a new attempt.
    if (gFd < 0) return false;
    FormatDecimal(gFdText, static_cast<uint64_t>(gFd));
    Copy(gSignalText, sizeof gSignalText, "0");
    gArgv[0] = gReportExe;
    gArgv[1] = gReportSwitch;
    gArgv[2] = gFdText;
    gArgv[3] = gSignalSwitch;
    gArgv[4] = gSignalText;
    gArgv[5] = nullptr;
    gArgv[6] = nullptr;

    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        gFdLimit = static_cast<int>(limit.rlim_cur < 65536 ? limit.rlim_cur : 65536);

    // A reset connection must not end the process; sockets see EPIPE instead.
    signal(SIGPIPE, SIG_IGN);

    bool ok = true;
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnFault;
        sigemptyset(&action.sa_mask);
        // SA_ONSTACK moves the handler to the signal stack; after a stack overflow the normal one
        // has no room for it.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        if (sigaction(kSignals[i], &action, &gPrevious[i]) != 0) ok = false;
    }
    gArmResult = ok;
    return ok;
}

bool IsArmed() {
    std::lock_guard<std::mutex> lock(gArmMutex);
    return gArmed && gArmResult;
}

void SetReportProgram(const std::string& path) {
    std::lock_guard<std::mutex> lock(gArmMutex);
    if (!path.empty()) {
        Copy(gReportExe, sizeof gReportExe, path.c_str());
        return;
    }
    // readlink adds no terminator, so one byte is held back for it. On failure the name ends up
    // empty, which makes Arm refuse.
    ssize_t n = readlink("/proc/self/exe", gReportExe, sizeof gReportExe - 1);
    gReportExe[n > 0 ? n : 0] = 0;
}

void SetContext(const std::string& text, uint64_t runTimeMs) {
    std::lock_guard<std::mutex> lock(gContextMutex);
    // With index 0 published, buffer 1 is filled, and the store at the end switches the handler
    // over; length and times must be in place before it. Text beyond kContextSize is cut.
    const int next = 1 - gContextIndex.load();
    const size_t size = text.size() < kContextSize ? text.size() : kContextSize;
    for (size_t i = 0; i < size; ++i) gContext[next][i] = text[i];
    gContextLength[next] = size;
    gContextRunTime[next] = runTimeMs;
    gContextMonotonic[next] = MonotonicMs();
    gContextIndex.store(next);
}

void SetSafeModeFlags(bool confirmHardware, bool hardwareInUse, bool safeModeRecommended) {
    gConfirmHardware = confirmHardware;
    gHardwareInUse = hardwareInUse;
    gSafeModeRecommended = safeModeRecommended;
}

void SetHeadless(bool headless) { gHeadless = headless; }

void FaultNow() {
    // Pointer and target are both volatile, so the compiler can neither drop the store nor assume
    // the address is null. The trap keeps the function from returning.
    volatile int* volatile target = nullptr;
    *target = 1;
    __builtin_trap();
}

bool ReadRawReport(int fd, std::string& out) {
    out.clear();
    // The file offset survives execve and stands at the end of what OnFault wrote, so rewind
    // first.
    if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0) return false;
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

// OnFault calls execve with the crash signal still blocked; without this, a SIGSEGV crash would
// leave SIGSEGV blocked in the report process.
void PrepareReportProcess() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

bool EnterFolder(const std::string& folder) { return chdir(folder.c_str()) == 0; }

void DieBySignal(int signal) {
    // Numbers outside 1 to NSIG - 1 name no signal, so the process just exits with status 1.
    if (signal <= 0 || signal >= NSIG) _exit(1);
    Die(signal);
}

ThreadScope::ThreadScope() {
    mStack = std::malloc(kSignalStackSize);
    if (mStack && !InstallSignalStack(mStack)) {
        std::free(mStack);
        mStack = nullptr;
    }
    // Recorded even when no signal stack could be set up, since the bounds do not depend on it.
    RecordStackBounds();
}

ThreadScope::~ThreadScope() {
    tStack = {0, 0};
    if (!mStack) return;
    stack_t stack{};
    // The kernel must let go of the stack before it is freed, or a later signal would run on
    // released memory.
    stack.ss_flags = SS_DISABLE;
    sigaltstack(&stack, nullptr);
    std::free(mStack);
}
}  // namespace CrashHandler
