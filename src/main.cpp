#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppEntry.h"
#include "app/GlorbBurstersApp.h"
#include "core/Product.h"
#include "crash/CrashCatcher.h"
#include "graphics/HWTester.h"
#include "platform/ChildProcess.h"
#include "platform/Platform.h"
#include "platform/Signals.h"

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
    Compatibility::HWTester::SetTestProgram(ChildProcess::SelfPath());
    CrashCatcher::Shared().EnableReports();
    // Data paths, the debug log and screenshots are relative to the game folder.
    if (Platform::FixWorkingFolder().empty()) {
        std::fprintf(stderr, "Could not enter the game's folder; nothing was started.\n");
        return 1;
    }
    Platform::Startup(Product::Name());
    Signals::InstallHangupHandler();
    int status = RunApplication([] { return std::make_unique<GlorbBurstersApp>(); }, args);
    Platform::Shutdown();
    return status;
}
