#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/Registry.h"

class GLTestDevice;

namespace Compatibility {

// Decides whether the OpenGL device can be trusted: draws a few patterns into a
// hidden target, reads them back, and records in the results store whether safe
// mode is required (a test failed) or recommended (a warning).
class HWTester {
public:
    struct TestException : std::exception {
        explicit TestException(std::string text) : mText(std::move(text)) {}
        const char* what() const noexcept override { return mText.c_str(); }
        std::string mText;
    };

    HWTester() = default;
    virtual ~HWTester();

    // storePath: the results store ("...\HardwareTestResults\Hardware.registry").
    // With a test program set, the test runs in a process of its own (see
    // SetTestProgram); else, or when that process cannot be started, here.
    void Run(const std::string& storePath, int failMB, int warnMB);

    // The program that runs the test apart: the game itself, which answers
    // RunTestProcess's arguments. Apart, a driver that crashes or hangs in the
    // test cannot take the game with it (the test then counts as failed), and
    // a game that goes on in safe mode never loads the OpenGL driver, only to
    // learn which device is there. Empty (tests, tools): the test runs in the
    // caller's process. timeoutMs: how long the test may take before it is
    // stopped and counted as failed.
    static void SetTestProgram(const std::string& program, int timeoutMs = 30000);
    // The arguments the test program is started with, after its own name; the
    // first is "--hardware-test".
    static std::vector<std::string> TestProcessArguments(const std::string& storePath, int failMB, int warnMB,
                                                         bool forced);
    // The test's own process: runs the test on the store named in args and
    // writes its log lines to standard output (the game's log takes them
    // over), never to the game's log file. Answers the exit status.
    static int RunTestProcess(const std::vector<std::string>& args);

    bool mRequired = false;
    bool mRecommended = false;
    bool mForced = false;  // "-hwtest": test even when nothing changed, beep, write pictures

    // Card names that pass the card check (upper case, as the store's extra list).
    static bool IsSupportedCard(const std::string& description, const std::string& extraCards);
    // 16 bytes identifying the adapter.
    static void CardGUID(const std::string& vendor, const std::string& renderer, uint8_t out[16]);

private:
    // The test itself, in this process.
    void RunHere(const std::string& storePath, int failMB, int warnMB);
    // The test in a process of its own; false when that could not be started.
    bool RunApart(const std::string& storePath, int failMB, int warnMB);
    void RunTests(GLTestDevice& device);
    void Warn(const std::string& text);
    void Fail(const std::string& text) { throw TestException(text); }
    void FillTexture(GLTestDevice& device, uint32_t argb);
    void SavePicture(const std::vector<uint32_t>& argb, int width, int height, const char* name);
    void SaveTarget(GLTestDevice& device, const char* name);
    void SaveTexture(const char* name);

    Registry mStore;
    std::string mFolder;         // the store's folder
    std::string mPictureFolder;  // forced runs' pictures: the cache folder
    std::string mWarnings;
    std::vector<uint32_t> mTexture;  // the 64 x 64 test texture, 0xAARRGGBB
    int mFailMB = 6, mWarnMB = 14;
};

}  // namespace Compatibility
