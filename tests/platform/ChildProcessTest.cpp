// Running a program apart: how it ended, what it wrote, and that nothing of
// ours or of it is left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/ChildProcess.h"

namespace {

using End = ChildProcess::Result::End;

ChildProcess::Result Shell(const std::string& script, int timeoutMs = 10000) {
    return ChildProcess::Run("/bin/sh", {"-c", script}, timeoutMs);
}

}  // namespace

TEST(ChildProcess, ReportsHowTheChildEndedAndWhatItWrote) {
    struct Case {
        const char* script;
        End end;
        int code;
        const char* output;
    } cases[] = {
        {"echo one; echo two", End::Exited, 0, "one\ntwo\n"},
        {"printf 'no newline'; exit 3", End::Exited, 3, "no newline"},
        {"echo before; kill -SEGV $$", End::Signalled, 11, "before\n"},
        {"echo to-stderr >&2", End::Exited, 0, ""},
        // Standard input is empty, not the caller's.
        {"cat; echo read-all", End::Exited, 0, "read-all\n"},
        // Ended, though a process it left behind still holds the output open.
        {"sleep 5 2>/dev/null & echo left", End::Exited, 0, "left\n"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const ChildProcess::Result result = Shell(c.script);
        EXPECT_EQ(result.end, c.end) << c.script;
        EXPECT_EQ(result.code, c.code) << c.script;
        EXPECT_EQ(result.output, c.output) << c.script;
        EXPECT_EQ(result.Succeeded(), c.end == End::Exited && c.code == 0) << c.script;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << c.script;
    }
}

TEST(ChildProcess, AChildPastItsTimeIsKilledAndReaped) {
    const auto start = std::chrono::steady_clock::now();
    const ChildProcess::Result result = Shell("echo started; exec sleep 30", 300);
    EXPECT_EQ(result.end, End::TimedOut);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.output, "started\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Reaped: no child of ours is left, not even a zombie.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(ChildProcess, InheritsNoDescriptorAndKeepsOutputBounded) {
    // A descriptor of ours without close-on-exec stays ours.
    const int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 3);
    const std::string mine = "/proc/$$/fd/" + std::to_string(fd);
    const ChildProcess::Result fds = Shell("if [ -e " + mine + " ]; then echo inherited; else echo clean; fi");
    close(fd);
    EXPECT_EQ(fds.output, "clean\n");

    const ChildProcess::Result flood = Shell("head -c 200000 /dev/zero");
    EXPECT_TRUE(flood.Succeeded()) << "a child writing more than is kept is not blocked";
    EXPECT_EQ(flood.output.size(), ChildProcess::kMaxOutput);
}

TEST(ChildProcess, AProgramThatCannotStartSaysSo) {
    const ChildProcess::Result result = ChildProcess::Run("/nonexistent/program", {}, 1000);
    EXPECT_EQ(result.end, End::NotStarted);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_FALSE(ChildProcess::SelfPath().empty());
}
