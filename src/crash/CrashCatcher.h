#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "crash/SystemInfo.h"

class RawCrash;

// Crash reporting, both halves.
//
// In the game: Arm installs the fault handler (from the application's
// constructor), and the application keeps the texts a report needs up to
// date (product, company, folders, system information, safe-mode flags), so
// the handler only has to copy them.
//
// In the report process (started by the handler as "--crash-report <fd>
// --signal <n> [--crash-headless]"): RunReportProcess turns the raw facts
// into the report (faulting module, one STACKWALK entry per frame as section
// index and offset, the system information), records safe mode for the
// next start when the flags ask for it, stores the report as a private file
// in the user folder's "CrashReports", shows the report window when there
// is a display (sending only when an endpoint is configured and the user
// asks), and then ends by the original signal.
class CrashCatcher {
public:
    // The settings key that holds the report endpoint ("http://host/path");
    // empty or missing switches sending off.
    static constexpr const char* kEndpointKey = "Crash::ReportURL";

    static CrashCatcher& Shared();

    // This program serves its own crash reports (the game's process entry).
    // Without it Arm does nothing: test programs are never replaced.
    void EnableReports();
    // Installs the handler once per process.
    void Arm();
    void SetApplication(const std::string& product, const std::string& company, const std::string& userFolder,
                        const std::string& configPath);
    void SetSystemInfo(const SystemInfo& info);
    void SetSafeModeFlags(bool confirmHardware, bool hardwareInUse, bool safeModeRecommended);
    // Store the report without a window (automated runs).
    void SetHeadless(bool headless);
    // Faults in this program's own code, as an unhandled fault would (-crash).
    [[noreturn]] static void CrashNow();

    // The report process's entry; args are the process arguments without the
    // program name. Ends by the crash's signal; answers 1 only when started by
    // hand without one and the raw report cannot be read.
    static int RunReportProcess(const std::vector<std::string>& args);
    // The report text from the raw facts; a leading home folder in the module
    // path becomes "~".
    static std::string BuildReport(const RawCrash& raw, const std::string& home);
    // The report endpoint from the settings file; empty when it has none.
    static std::string ReportEndpoint(const std::string& configPath);
    // The report process's safe-mode step (through the drawing interface's own
    // rule), writing to the settings file named in the raw facts.
    static void RecordCrashSafeMode(const RawCrash& raw);

private:
    void Publish();

    std::mutex mMutex;
    std::string mProduct;
    std::string mCompany;
    std::string mUserFolder;
    std::string mConfigPath;
    SystemInfo mInfo;
};
