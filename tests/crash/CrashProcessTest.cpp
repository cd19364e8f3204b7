// Real crashes in child processes: each one is replaced by the report
// process, which stores its report and then dies by the same signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <stdexcept>
#include <thread>

#include "crash/CrashCatcher.h"
#include "crash/ElfTestSupport.h"
#include "crash/SystemInfo.h"
#include "platform/CrashHandler.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

// Handed to SetSafeModeFlags in the child before it crashes. The safe mode test turns each one off
// in turn, since the setting is recorded when all three are true.
struct Flags {
    bool confirmHardware = false;
    bool hardwareInUse = false;
    bool recommended = false;
};

// Waits for a child for at most 60 seconds; its raw wait status, or -1 when
// it had to be killed.
int WaitStatus(pid_t child) {
    int status = 0;
    // waitpid has no time limit of its own, so it is polled without blocking: 3000 tries, 20 ms
    // apart, make the 60 seconds.
    for (int i = 0; i < 3000; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    // Reaps the killed child so that it does not stay behind as a zombie. The status is dropped in
    // favour of -1, which WIFSIGNALED does not take for a death by signal, so a hang cannot pass
    // as a crash.
    waitpid(child, &status, 0);
    return -1;
}

// Forks, arms the handler with the game as the report program and the
// folder as the user folder, runs crash, and answers the wait status.
int CrashInChild(const TempFolder& folder, const std::function<void()>& crash, Flags flags = {}) {
    const std::string game = GameExe();
    const pid_t child = fork();
    if (child == 0) {
        const int err = open((folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Descriptor 2 now leads to the file. The copy made by dup2 stays open across exec, so the
        // report process that replaces the child writes there too.
        if (err >= 0) dup2(err, 2);
        CrashHandler::SetReportProgram(game);
        // 90 means that the handler could not be armed, and 91 below that crash came back. Both
        // are normal exits, so the callers' WIFSIGNALED check fails and prints the status. _exit
        // also keeps the forked copy from running the test program's own exit handlers.
        if (!CrashHandler::Arm()) _exit(90);
        CrashCatcher& catcher = CrashCatcher::Shared();
        catcher.SetApplication("Glorb Bursters", "Tarvix", folder.Str(), folder / "config.cfg");
        SystemInfo info;
        info.product = "Glorb Bursters";
        info.version = "1.00";
        info.runTimeMs = 2000;
        info.width = 800;
        info.height = 600;
        info.depth = 32;
        info.os = "test";
        catcher.SetSystemInfo(info);
        catcher.SetSafeModeFlags(flags.confirmHardware, flags.hardwareInUse, flags.recommended);
        catcher.SetHeadless(true);
        crash();
        _exit(91);
    }
    return WaitStatus(child);
}

std::vector<fs::path> ReportFiles(const fs::path& under) {
    std::vector<fs::path> found;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty walk instead of an
    // exception. A report is known by its CrashReports folder and a name made of a UTC-style time
    // stamp, with an optional "-" and number behind it.
    for (auto it = fs::recursive_directory_iterator(under, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->path().parent_path().filename() == "CrashReports" &&
            std::regex_match(it->path().filename().string(), std::regex("crash-\\d{8}T\\d{6}Z(-\\d+)?\\.txt")))
            found.push_back(it->path());
    return found;
}

std::string TextIndex(const std::string& program) {
    char text[16];
    // Gives the section number in the form a stack entry starts with, at least four hex digits:
    // section 16 becomes "0010".
    std::snprintf(text, sizeof text, "%.04X", static_cast<unsigned>(SectionIndex(program, ".text")));
    return text;
}

// Deep enough to pass any thread's stack long before it returns.
__attribute__((noinline)) int Overflow(int depth) {
    if (depth > (1 << 30)) return 0;
    // Makes each frame larger than 4096 bytes, and volatile keeps the array from being optimised
    // away. Reading pad[0] after the inner call means the call is not the last step, so it cannot
    // be turned into a loop that uses no stack.
    volatile char pad[4096];
    pad[0] = static_cast<char>(depth);
    return Overflow(depth + 1) + pad[0];
}

void InThread(const std::function<void()>& body) {
    std::thread([&] {
        // Made on the new thread itself and still alive when body faults; outside the lambda it
        // would be made on the calling thread.
        CrashHandler::ThreadScope scope;
        body();
    }).join();
}
}  // namespace

TEST(CrashProcessTest, EachFatalFaultLeavesAReportAndTheSameDeath) {
    // The signal is the one each fault must end in. An exception that leaves a thread's function
    // calls std::terminate, which aborts by default, so it shares SIGABRT with the plain abort.
    const struct {
        const char* name;
        std::function<void()> crash;
        int signal;
    } cases[] = {
        {"main thread", [] { CrashCatcher::CrashNow(); }, SIGSEGV},
        {"another thread", [] { InThread([] { CrashCatcher::CrashNow(); }); }, SIGSEGV},
        {"stack overflow in a thread", [] { InThread([] { Overflow(0); }); }, SIGSEGV},
        {"abort", [] { std::abort(); }, SIGABRT},
        {"uncaught exception", [] { InThread([] { throw std::runtime_error("lost"); }); }, SIGABRT},
    };
    const std::string self = fs::canonical("/proc/self/exe").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that exactly one report can be expected below.
        TempFolder folder;
        const int status = CrashInChild(folder, c.crash);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        const std::vector<fs::path> reports = ReportFiles(folder.Path());
        ASSERT_EQ(reports.size(), 1u);
        // Readable and writable by the owner and closed to everybody else, as a report holds paths
        // and settings of the user's machine.
        EXPECT_EQ(fs::status(reports[0]).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        const std::string report = ReadAll(reports[0].string());
        EXPECT_TRUE(std::regex_search(report, std::regex("^<MODULE>.+</MODULE>\r\n"))) << report;
        EXPECT_TRUE(std::regex_search(report, std::regex("(<STACKWALK>[0-9A-F]{4}:[0-9A-F]{8}</STACKWALK>\r\n)+")));
        // The child reports a run time of 2000 ms; the last digit of the seconds is left open
        // here.
        EXPECT_NE(report.find("<PRODUCT>Glorb Bursters</PRODUCT>\r\n<VERSION>1.00</VERSION>\r\n<RUNTIME>00:00:0"),
                  std::string::npos)
            << report;
        // CrashInChild sets nothing for DDRAW, so the report shows its fallback text.
        EXPECT_NE(report.find("<RESOLUTION>800 x 600 : 32</RESOLUTION>\r\n<OS>test</OS>\r\n<DDRAW>(not found)</DDRAW>"),
                  std::string::npos);
        // Also told on the standard error.
        EXPECT_NE(ReadAll(folder / "stderr.txt").find(report), std::string::npos);
        // abort, and with it the uncaught exception, raises its signal inside the C library, so
        // the faulting module is not this program in those two cases.
        if (c.signal == SIGSEGV && std::string(c.name) != "stack overflow in a thread") {
            // The fault is in our own code: the module is this program, the first
            // entry lies in its .text.
            EXPECT_NE(report.find("<MODULE>" + self + "</MODULE>\r\n<STACKWALK>" + TextIndex(self) + ":"),
                      std::string::npos)
                << report;
        }
    }
}

TEST(CrashProcessTest, SafeModeIsRecordedOnlyWhenConfirmedHardwareWasAdvisedAgainst) {
    const struct {
        Flags flags;
        bool recorded;
    } cases[] = {
        {{true, true, true}, true},
        {{false, true, true}, false},
        {{true, false, true}, false},
        {{true, true, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags.confirmHardware << c.flags.hardwareInUse << c.flags.recommended);
        TempFolder folder;
        // Starts with safe mode off, so the "true" searched for afterwards can only have been
        // written during the crash. That makes the search a test of the change, not of the
        // starting text.
        WriteText(folder / "config.cfg", "DX::ConfirmHardware=true\r\nDX::SafeMode=false\r\n");
        const int status = CrashInChild(
            folder, [] { CrashCatcher::CrashNow(); }, c.flags);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string settings = ReadAll(folder / "config.cfg");
        EXPECT_EQ(settings.find("DX::SafeMode=true") != std::string::npos, c.recorded) << settings;
    }
}

TEST(CrashProcessTest, TheGameFaultsOnRequestAndStoresItsReport) {
    GameRunLock lock;
    TempFolder home;
    // The game gets exactly the environment listed below, so PATH has to be passed on by hand. The
    // fallback matters because a std::string must not be built from the null that getenv gives for
    // an unset name.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    // HOME points into the temporary folder, which is where the reports are looked for afterwards,
    // and the dummy SDL drivers let the game run without a screen or a sound device.
    const std::vector<std::string> env = {"HOME=" + home.Str(), "PATH=" + path, "SDL_VIDEODRIVER=dummy",
                                          "SDL_AUDIODRIVER=dummy"};
    const pid_t game = StartGame({"-software", "-crash"}, env);
    const int status = WaitStatus(game);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::vector<fs::path> reports = ReportFiles(home.Path());
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(reports[0].string());
    const std::string exe = fs::canonical(GameExe()).string();
    // The pattern is tied to both ends, so an extra or missing item fails too. The path goes in as
    // a pattern, so its "." and "+" are escaped first: "$&" stands for the matched character, and
    // "a.b" becomes "a\.b". At least one stack entry is required, the first from the game's own
    // .text section; the seconds may have just one free digit, so the run must stay under ten.
    EXPECT_TRUE(std::regex_search(
        report, std::regex("^<MODULE>" + std::regex_replace(exe, std::regex("[.+]"), "\\$&") +
                           "</MODULE>\r\n"
                           "<STACKWALK>" +
                           TextIndex(exe) +
                           ":[0-9A-F]{8}</STACKWALK>\r\n"
                           "(<STACKWALK>[0-9A-F]{4}:[0-9A-F]{8}</STACKWALK>\r\n)*"
                           "<PRODUCT>Glorb Bursters</PRODUCT>\r\n<VERSION>1\\.00</VERSION>\r\n"
                           "<RUNTIME>00:00:0\\d</RUNTIME>\r\n<FULLSCREEN>(true|false)</FULLSCREEN>\r\n"
                           "<SAFEMODE>(true|false)</SAFEMODE>\r\n<RESOLUTION>\\d+ x \\d+ : \\d+</RESOLUTION>\r\n"
                           "<OS>.+ - Build .+</OS>\r\n<DDRAW>.+</DDRAW>\r\n$")))
        << report;

    // The report process left the game's log alone (a first log line of its
    // own would have emptied it).
    const std::string log = ReadAll(GameLog());
    EXPECT_NE(log.find("-crash: faulting on purpose"), std::string::npos) << log;
}

TEST(CrashProcessTest, ADisplayThatCannotOpenIsLoggedAndEndsQuietly) {
    GameRunLock lock;
    TempFolder home;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    // No SDL video driver has this name, so SDL_Init fails and the path for a display that cannot
    // open is taken.
    const std::vector<std::string> env = {"HOME=" + home.Str(), "PATH=" + path, "SDL_VIDEODRIVER=bogus",
                                          "SDL_AUDIODRIVER=dummy"};
    // The failure is expected to end in a normal exit with 0, not in a signal, so the log is the
    // place where the reason can be seen.
    EXPECT_EQ(WaitGame(StartGame({}, env), 60), 0);
    const std::string log = ReadAll(GameLog());
    EXPECT_NE(log.find("SDL_Init failed: "), std::string::npos) << log;
    EXPECT_NE(log.find("The display could not be opened: "), std::string::npos) << log;
}

TEST(CrashProcessTest, TheEndpointComesOnlyFromTheSettingsFile) {
    TempFolder folder;
    // No file, and a file without the key, both give an empty endpoint; CrashDialogTest shows that
    // the dialog then keeps Send off.
    EXPECT_EQ(CrashCatcher::ReportEndpoint(folder / "config.cfg"), "");
    EXPECT_FALSE(fs::exists(folder / "config.cfg")) << "looking must not make the file";
    WriteText(folder / "config.cfg", "DX::SafeMode=false\r\n");
    EXPECT_EQ(CrashCatcher::ReportEndpoint(folder / "config.cfg"), "");
    WriteText(folder / "config.cfg",
              "DX::SafeMode=false\r\ncrash::reporturl=http://127.0.0.1/cgi-bin/errorreport.cgi\r\n");
    EXPECT_EQ(CrashCatcher::ReportEndpoint(folder / "config.cfg"), "http://127.0.0.1/cgi-bin/errorreport.cgi");
}
