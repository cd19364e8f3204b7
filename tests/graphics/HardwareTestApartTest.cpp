// The hardware test run in a process of its own: what the game learns from
// the store the test wrote, and what it records when the test never finished.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "graphics/HWTester.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// A stand-in test program: a shell script that does what `body` says with the
// game's arguments ($1 "--hardware-test", $2 the store, ...).
class FakeTestProgram {
public:
    // The script saves its arguments before it runs the body, so they are on record even when the
    // body kills the shell.
    explicit FakeTestProgram(const std::string& body) {
        WriteText(mPath, "#!/bin/sh\necho \"$@\" > " + mFolder / "arguments" + "\n" + body + "\n");
        // The script is started by its path, which needs the execute bit.
        chmod(mPath.c_str(), 0755);
    }
    // The program setting is static and would outlive this object, so it is replaced here to keep
    // later tests from using this script.
    ~FakeTestProgram() { Compatibility::HWTester::SetTestProgram(""); }
    void Use(int timeoutMs = 10000) const { Compatibility::HWTester::SetTestProgram(mPath, timeoutMs); }
    std::string Arguments() const { return ReadAll(mFolder / "arguments"); }

private:
    TempFolder mFolder;
    // Built from mFolder, so it must stay declared after it.
    std::string mPath = mFolder / "hwtest.sh";
};

}  // namespace

TEST(HardwareTestApart, TheGameReadsWhatTheTestProcessStoredAndLogsItsLines) {
    LogCapture log;
    TempFolder home;
    const std::string store = home / "HardwareTestResults/Hardware.registry";
    // The store's folder does not exist yet in the fresh temporary home, so the script makes it
    // first. The two flags get different values, so a mix-up of them would fail the checks below.
    FakeTestProgram program(
        "mkdir -p \"$(dirname \"$2\")\"\n"
        "printf 'HWTEST::SafeModeRequired=false\\r\\nHWTEST::SafeModeRecommended=true\\r\\n' > \"$2\"\n"
        "echo 'Hardware test: passed; warnings: a warning'\necho Beep");
    program.Use();
    Compatibility::HWTester tester;
    tester.mForced = true;
    tester.Run(store, 6, 14);
    EXPECT_FALSE(tester.mRequired);
    EXPECT_TRUE(tester.mRecommended);
    // The shell's echo joins the arguments with single spaces and adds the newline; 6 and 14 are
    // the numbers given to Run.
    EXPECT_EQ(program.Arguments(), "--hardware-test " + store + " 6 14 -hwtest\n");
    const std::string text = log.Take();
    // The script ends its lines with a bare newline, while the log is expected to hold them with
    // carriage returns, one right after the other.
    EXPECT_NE(text.find("Hardware test: passed; warnings: a warning\r\nBeep\r\n"), std::string::npos) << text;
}

TEST(HardwareTestApart, ATestThatCrashesHangsOrFailsRequiresSafeMode) {
    // In the shell, $$ is the script's own process, so the signal ends the test program itself.
    // With exec, sleep takes over that process instead of running as a child of it. The 300 ms
    // limit is expected to be reported as 1 s.
    struct Case {
        const char* body;
        int timeoutMs;
        const char* reason;
    } cases[] = {
        {"echo 'half a line'; kill -SEGV $$", 10000, "the test crashed (signal 11)"},
        {"exit 4", 10000, "the test ended with status 4"},
        {"exec sleep 30", 300, "the test did not finish in 1 s"},
    };
    for (const Case& c : cases) {
        // A new log, folder and tester for each case keep one case's reason from satisfying the
        // next.
        LogCapture log;
        TempFolder home;
        const std::string store = home / "Hardware.registry";
        // The last run's advice and the player's own card list.
        WriteText(store,
                  "HWTEST::SafeModeRequired=false\r\nHWTEST::SafeModeRecommended=false\r\n"
                  "HWTEST::SupportedCards=MYCARD\r\n");
        FakeTestProgram program(c.body);
        program.Use(c.timeoutMs);
        Compatibility::HWTester tester;
        tester.Run(store, 6, 14);
        EXPECT_TRUE(tester.mRequired) << c.reason;
        EXPECT_TRUE(tester.mRecommended) << c.reason;
        // The store began with both flags false and no script here touches it, so the true values
        // and the reason must come from Run.
        const std::string written = ReadAll(store);
        EXPECT_NE(written.find("HWTEST::SafeModeRequired=true\r\n"), std::string::npos) << written;
        EXPECT_NE(written.find("HWTEST::SafeModeRecommended=true\r\n"), std::string::npos) << written;
        EXPECT_NE(written.find("HWTEST::FailReason=" + std::string(c.reason) + "\r\n"), std::string::npos) << written;
        // Recording the failure must leave the other entries in the store as they were.
        EXPECT_NE(written.find("HWTEST::SupportedCards=MYCARD\r\n"), std::string::npos) << written;
        EXPECT_NE(log.Take().find("Hardware test: " + std::string(c.reason)), std::string::npos) << c.reason;
    }
}
