/*
 * Serves both sides of a crash. In the running program the setters store the application and
 * system details, and Publish hands them to CrashHandler as ready-made context lines. In the
 * report process RunReportProcess reads the raw crash back, turns it into a tagged report, stores
 * it, records the safe mode state and, unless headless, runs the dialog. It ends by dying of the
 * crash's signal. The keys written by Publish must match the ones later asked of
 * RawCrash::Context.
 */
#include "crash/CrashCatcher.h"

#include <cstdio>
#include <cstdlib>

#include "core/FileHelpers.h"
#include "core/Registry.h"
#include "core/String.h"
#include "crash/CrashDialog.h"
#include "crash/ErrorReport.h"
#include "crash/ProcessMaps.h"
#include "crash/RawCrash.h"
#include "crash/WebClient.h"
#include "graphics/Graphics.h"
#include "platform/CrashHandler.h"
#include "platform/CrashReportFile.h"
#include "platform/CrashWindow.h"
#include "platform/ElfSections.h"
#include "platform/UserFolder.h"

CrashCatcher& CrashCatcher::Shared() {
    static CrashCatcher catcher;
    return catcher;
}

void CrashCatcher::EnableReports() { CrashHandler::SetReportProgram(std::string()); }

// Publishing here gives the handler a context even when no setter has been called yet.
void CrashCatcher::Arm() {
    CrashHandler::Arm();
    Publish();
}

void CrashCatcher::SetApplication(const std::string& product, const std::string& company, const std::string& userFolder,
                                  const std::string& configPath) {
    {
        // The lock ends with this block because Publish takes the same mutex, and a std::mutex
        // must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(mMutex);
        mProduct = product;
        mCompany = company;
        mUserFolder = userFolder;
        mConfigPath = configPath;
    }
    Publish();
}

void CrashCatcher::SetSystemInfo(const SystemInfo& info) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mInfo = info;
    }
    Publish();
}

void CrashCatcher::SetSafeModeFlags(bool confirmHardware, bool hardwareInUse, bool safeModeRecommended) {
    CrashHandler::SetSafeModeFlags(confirmHardware, hardwareInUse, safeModeRecommended);
}

void CrashCatcher::SetHeadless(bool headless) { CrashHandler::SetHeadless(headless); }

void CrashCatcher::CrashNow() { CrashHandler::FaultNow(); }

// Rebuilds the whole context from the stored fields each time. The lock is held through
// SetContext, so a slower thread cannot replace a newer context with an older one.
void CrashCatcher::Publish() {
    std::lock_guard<std::mutex> lock(mMutex);
    std::string text;
    text += RawCrash::ContextLine("PRODUCT", mProduct);
    text += RawCrash::ContextLine("COMPANY", mCompany);
    text += RawCrash::ContextLine("USERFOLDER", mUserFolder);
    text += RawCrash::ContextLine("CONFIG", mConfigPath);
    text += RawCrash::ContextLine("SYSHEAD", mInfo.Head());
    text += RawCrash::ContextLine("SYSTAIL", mInfo.Tail());
    CrashHandler::SetContext(text, mInfo.runTimeMs);
}

// Turns the raw crash into one run of tags without line breaks. The module is the mapping that
// holds the first program counter, and it stays empty when there is none.
std::string CrashCatcher::BuildReport(const RawCrash& raw, const std::string& home) {
    ProcessMaps maps;
    maps.Parse(raw.mMaps);
    std::string module;
    if (!raw.mPCs.empty())
        if (const ProcessMaps::Mapping* m = maps.Find(raw.mPCs.front())) module = ErrorReport::HideHome(m->path, home);
    std::string report = "<MODULE>" + module + "</MODULE>";
    for (uint64_t pc : raw.mPCs) {
        ElfSections::Location where;
        const ProcessMaps::Mapping* m = maps.Find(pc);
        if (m && !m->path.empty() && m->path[0] == '/')
            where = ElfSections::Resolve(m->path, pc - m->start + m->offset);
        char entry[64];
        // The address is first turned into a file offset: with a mapping at 0x7000, offset 0x1000
        // and pc 0x7234, that is 0x1234. Section 1 with offset 0x234 prints as "0001:00000234". A
        // frame that was not found prints zeros, so there is still one entry for each counter. The
        // longest entry is 40 characters and fits the buffer.
        std::snprintf(entry, sizeof entry, "<STACKWALK>%.04X:%.08X</STACKWALK>", where.found ? where.section : 0u,
                      where.found ? static_cast<unsigned>(where.offset) : 0u);
        report += entry;
    }
    report += raw.Context("SYSHEAD");
    // The run time comes from the crash itself and belongs between the two halves of the system
    // text, which is why those are published separately.
    report += SystemInfo::Item("RUNTIME", raw.mRunTime);
    report += raw.Context("SYSTAIL");
    return report;
}

// Puts the state carried in the raw report into this process's own graphics settings, which must
// be filled before the final call. Without a settings path nothing is recorded.
void CrashCatcher::RecordCrashSafeMode(const RawCrash& raw) {
    const std::string config = raw.Context("CONFIG");
    if (config.empty()) return;
    gGraphics.Settings().mSettingsPath = config;
    gGraphics.Settings().mConfirmHardware = raw.mConfirmHardware;
    gGraphics.mSafeMode = !raw.mHardwareInUse;
    gGraphics.Settings().mSafeModeRecommended = raw.mSafeModeRecommended;
    gGraphics.Settings().RecordCrashSafeMode(gGraphics.mSafeMode);
}

std::string CrashCatcher::ReportEndpoint(const std::string& config) {
    // A missing settings file is not made just to find no endpoint in it.
    if (config.empty() || !FileExists(String(config))) return {};
    Registry settings;
    settings.Load(String(config));
    return settings.GetString(CrashCatcher::kEndpointKey).Str();
}

namespace {

// Copies what the dialog shows into plain values that the window can draw and Signature can
// compare.
CrashWindowView ViewOf(const CrashDialog& dialog) {
    CrashWindowView view;
    view.staticText = dialog.StaticText();
    view.heading = dialog.Heading();
    view.headingColor = dialog.HeadingColor();
    switch (dialog.VisibleBox()) {
        case CrashDialog::Box::Report:
            view.boxText = dialog.ReportText();
            view.boxColor = CrashDialog::kReportColor;
            break;
        case CrashDialog::Box::Status:
            view.boxText = dialog.StatusText();
            view.boxColor = CrashDialog::kStatusColor;
            break;
        case CrashDialog::Box::Description:
            view.boxText = dialog.Description();
            view.boxColor = CrashDialog::kDescriptionColor;
            // The description is the only box to set these two fields; the others keep the view's
            // defaults.
            view.boxLightText = false;
            view.caret = true;
            break;
    }
    view.sendLabel = dialog.SendLabel();
    view.sendEnabled = dialog.SendEnabled();
    view.closeLabel = dialog.CloseLabel();
    return view;
}

// The '\x01' between the texts keeps "ab" and "c" distinct from "a" and "bc". Colours and the
// close label are not part of it, so a change in those alone waits for the periodic redraw.
std::string Signature(const CrashWindowView& v) {
    return v.staticText + '\x01' + v.heading + '\x01' + v.boxText + '\x01' + v.sendLabel + (v.sendEnabled ? "1" : "0");
}
}  // namespace

// Each option that takes a value consumes the argument after it, and is ignored when it comes
// last. Headless mode skips only the dialog; the report is still stored and printed and the safe
// mode state recorded.
int CrashCatcher::RunReportProcess(const std::vector<std::string>& args) {
    CrashHandler::PrepareReportProcess();
    int fd = -1;
    int signal = 11;
    bool haveSignal = false;
    bool headless = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--crash-report" && i + 1 < args.size()) fd = std::atoi(args[++i].c_str());
        else if (args[i] == "--signal" && i + 1 < args.size()) {
            signal = std::atoi(args[++i].c_str());
            haveSignal = true;
        } else if (args[i] == "--crash-headless") headless = true;
    }
    std::string rawText;
    RawCrash raw;
    if (!CrashHandler::ReadRawReport(fd, rawText) || !raw.Parse(rawText)) {
        std::fprintf(stderr, "The crash report could not be read.\n");
        // The crashed game's parent still sees the crash's own death.
        if (haveSignal) CrashHandler::DieBySignal(signal);
        return 1;
    }

    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable ? homeVariable : "";
    const std::string report = BuildReport(raw, home);

    std::string product = raw.Context("PRODUCT");
    if (product.empty()) product = "Unnamed App";
    const std::string laidOut = String(report).LayOutTags().Str();
    std::string userFolder = raw.Context("USERFOLDER");
    if (userFolder.empty()) userFolder = NativePath(String(UserFolder::Locate(UserFolder::FromProcess(), product)));
    const std::string folder = userFolder + "/CrashReports";
    // Stored before any window opens, so the report is on disk even if the dialog fails or is
    // killed. The file gets the laid-out text, the dialog the unbroken one.
    const std::string saved = CrashReportFile::Save(folder, laidOut);
    // Work from the private report folder from here on: nothing this process
    // does may land in (or empty the log of) the game's folder.
    CrashHandler::EnterFolder(folder);
    std::fprintf(stderr, "%s", laidOut.c_str());
    if (saved.empty())
        std::fprintf(stderr, "The crash report could not be stored in %s/CrashReports\n", userFolder.c_str());
    else std::fprintf(stderr, "Crash report stored in %s\n", saved.c_str());
    // Death by a signal skips the flushing of a normal exit.
    std::fflush(stderr);

    RecordCrashSafeMode(raw);
    CrashWindow window;
    if (!headless) {
        WebClient client;
        // The client is declared first, so it is destroyed after the dialog that was given it.
        CrashDialog dialog(product, raw.Context("COMPANY"), report, ReportEndpoint(raw.Context("CONFIG")), client);
        if (window.Open(dialog.Title())) {
            std::string shown;
            while (!dialog.Closing()) {
                const CrashWindowInput input = window.Pump(10);
                // Typed text is applied before the buttons, so a send in the same pass already
                // sees it. Poll comes before the view is taken, so its changes show in this pass
                // too.
                if (!input.typed.empty()) dialog.Type(input.typed);
                for (int i = 0; i < input.backspaces; ++i) dialog.Backspace();
                if (input.send) dialog.PressSend();
                if (input.close) dialog.PressClose();
                dialog.Poll();
                const CrashWindowView view = ViewOf(dialog);
                const std::string signature = Signature(view);
                // Redraw on changes, and now and then for a window that was uncovered.
                static int passes = 0;
                // The first pass always draws, since a signature is never empty. The counter moves
                // only when the two tests before it fail, so it counts quiet passes and every 25th
                // one redraws.
                if (signature != shown || input.send || ++passes % 25 == 0) {
                    window.Draw(view);
                    shown = signature;
                }
            }
            window.Close();
        }
    }
    // The function has no return value after this call, so it relies on DieBySignal not coming
    // back.
    CrashHandler::DieBySignal(signal);
}
