#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppEntry.h"
#include "app/CommandLine.h"
#include "app/GlorbBurstersApp.h"
#include "core/Console.h"
#include "core/Product.h"
#include "crash/CrashCatcher.h"
#include "graphics/HWTester.h"
#include "platform/ChildProcess.h"
#include "platform/Platform.h"
#include "platform/Signals.h"
#include "platform/UserFolder.h"

// Process entry. SDL is started once for the whole process; a restart (a
// display mode change) rebuilds the application object, its window and
// devices, not SDL itself.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The crash report's own process, started by the fault handler in place of
    // the crashed game: no application object, no game data.
    if (!args.empty() && args[0] == "--crash-report") return CrashCatcher::RunReportProcess(args);
    // The hardware test's own process (started by the game below, before it
    // picks a renderer): no crash report, no log file of its own.
    if (!args.empty() && args[0] == "--hardware-test") return Compatibility::HWTester::RunTestProcess(args);
    // Asked from a terminal or a package check: answered without a window,
    // a log or anything written.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-help" || arg == "-h") {
            std::fputs(CommandLine::HelpText("glorb-bursters", Product::Name(), Product::Version()).c_str(), stdout);
            return 0;
        }
        if (arg == "--version" || arg == "-version") {
            std::fputs(CommandLine::VersionText(Product::Name(), Product::Version()).c_str(), stdout);
            return 0;
        }
    }
    // A mistyped switch is named, and the game starts anyway.
    for (const std::string& arg : CommandLine::Unknown(args))
        std::fprintf(stderr, "glorb-bursters: unknown switch %s (see --help)\n", arg.c_str());
    Compatibility::HWTester::SetTestProgram(ChildProcess::SelfPath());
    CrashCatcher::Shared().EnableReports();
    // Data paths, the debug log and screenshots are relative to the game folder.
    if (Platform::FixWorkingFolder().empty()) {
        std::fprintf(stderr, "Could not enter the game's folder; nothing was started.\n");
        return 1;
    }
    // An installed game's folder belongs to the package manager: its log
    // goes to the XDG state folder.
    if (!Platform::GameFolderWritable()) {
        const std::string state = UserFolder::StateFolder(UserFolder::FromProcess(), Product::Name());
        if (!state.empty()) Console::Shared().SetFolder(state);
    }
    Platform::Startup(Product::Name());
    Signals::InstallHangupHandler();
    int status = RunApplication([] { return std::make_unique<GlorbBurstersApp>(); }, args);
    Platform::Shutdown();
    return status;
}
