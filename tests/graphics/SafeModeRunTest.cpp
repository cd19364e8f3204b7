// The real executable choosing and using safe mode: "-software" under a video
// driver without OpenGL, the hardware test and its results store.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.h"
#include "support/PlayerFolders.h"
#include "support/TempFolder.h"

namespace {

// Runs the game to its end and answers what WaitGame reports, 0 being the clean exit the tests ask
// for. The home folder decides which settings and stored test results the game finds: a fresh one
// makes a first start, the same one again a later start. The driver decides whether OpenGL can be
// had at all: the tests use "dummy" for a machine without it and "offscreen" for one that may have
// it.
int RunGame(const std::vector<std::string>& args, const std::string& home, const std::string& driver) {
    // getenv answers null for an unset variable, and a std::string must not be built from null.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    return WaitGame(
        StartGame(args, {"HOME=" + home, "PATH=" + path, "SDL_VIDEODRIVER=" + driver, "SDL_AUDIODRIVER=dummy"}), 60);
}

// Reads the file anew at each call, so it can be polled while the game runs. The log does not
// depend on the home folder: after a second run it tells of that run, and checks on the first must
// come before.
std::string LogText() { return ReadAll(GameLog()); }

// Runs the game until it has loaded and answers the OpenGL driver libraries
// mapped into it then ("" when none).
std::string DriverMappedAfterLoading(const std::vector<std::string>& args, const std::string& home) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    // The last run's log must not answer for this one.
    std::filesystem::remove(GameLog());
    // RunGame would return only after the exit, when the process has no memory map left to read;
    // here the game is started and looked at while it runs.
    const pid_t pid =
        StartGame(args, {"HOME=" + home, "PATH=" + path, "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    // Kept when the loading line never appears, so that a game that failed to load is not taken
    // for one without a driver, which answers "".
    std::string mapped = "(never loaded)";
    // Polls every 20 ms, up to 3000 times, so for at least 60 seconds before giving up.
    for (int i = 0; i < 3000 && LogText().find("Resources loaded in") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop also ends when its tries run out, so the log is asked once more before the map is
    // read.
    if (LogText().find("Resources loaded in") != std::string::npos) {
        mapped.clear();
        // Linux lists each mapping on a line that ends with the file's path, which is why the text
        // after the last space is taken. A library has several mappings and may be named more than
        // once; the callers only care whether the answer is empty.
        std::istringstream maps(ReadAll("/proc/" + std::to_string(pid) + "/maps"));
        for (std::string line; std::getline(maps, line);)
            for (const char* driver : {"libGLX", "libEGL", "_dri.so", "libLLVM", "libgallium"})
                if (line.find(driver) != std::string::npos) mapped += line.substr(line.rfind(' ') + 1) + " ";
    }
    // Runs on both paths, so the child is waited for even when it never finished loading.
    EXPECT_EQ(WaitGame(pid, 60), 0);
    return mapped;
}

std::string UserFolder(const TempFolder& home) { return PlayerFolder(home); }

}  // namespace

TEST(SafeModeRun, SoftwareSwitchDrawsA640x480FrameWithoutOpenGL) {
    // Held to the end of the test: the log is shared by all runs, and another game running
    // meanwhile could write into what is read here.
    GameRunLock lock;
    TempFolder home;
    const std::string capture = home / "frame.bmp";
    // The capture is asked for at 20 and the game ends after 60 ticks, so the picture is written
    // before the exit.
    WriteText(home / "script.txt", "20 capture " + capture + "\n");
    ASSERT_EQ(RunGame({"-software", "--exit-after-ticks", "60", "--script", home / "script.txt"}, home.Str(), "dummy"),
              0);
    const std::string bmp = ReadAll(capture);
    // A 54-byte header and 24-bit pixels: 54 + 921,600 = 921,654 bytes. Rows of 640 x 3 = 1920
    // bytes are a multiple of 4, so BMP adds no padding.
    ASSERT_EQ(bmp.size(), 54u + 640u * 480u * 3u) << LogText();
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_NE(LogText().find("Safe mode: software renderer"), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("Error[SDL_UpdateWindowSurface]"), std::string::npos)
        << "the window surface took the frame";
    const std::string config = ReadAll(UserFolder(home) + "/config.cfg");
    // Nothing asked for a size: the width comes from safe mode itself and is saved with the
    // settings.
    EXPECT_NE(config.find("DX::ScreenWidth=640\r\n"), std::string::npos) << config;
    EXPECT_NE(config.find("DX::SafeMode=true\r\n"), std::string::npos) << config;
    EXPECT_FALSE(std::filesystem::exists(UserFolder(home) + "/HardwareTestResults")) << "the switch skips the test";
}

TEST(SafeModeRun, WithoutOpenGLTheHardwareTestFailsAndSafeModeIsRequired) {
    GameRunLock lock;
    TempFolder home;
    ASSERT_EQ(RunGame({"--exit-after-ticks", "20"}, home.Str(), "dummy"), 0);
    const std::string store = ReadAll(UserFolder(home) + "/HardwareTestResults/Hardware.registry");
    // The line end is part of the text searched for, so the whole value has to match and not just
    // its beginning.
    EXPECT_NE(store.find("HWTEST::SafeModeRequired=true\r\n"), std::string::npos) << store;
    EXPECT_NE(store.find("HWTEST::DXVersion=(not found)\r\n"), std::string::npos) << store;
    // Which reason is stored depends on the driver, so the test only rules out "(none)".
    EXPECT_EQ(store.find("HWTEST::FailReason=(none)"), std::string::npos) << store;
    // The result of the test must reach the player's settings too, not only its own store.
    EXPECT_NE(ReadAll(UserFolder(home) + "/config.cfg").find("DX::SafeMode=true\r\n"), std::string::npos);
}

TEST(SafeModeRun, HardwareTestWritesItsStoreOnceAndForcedRunsWritePictures) {
    GameRunLock lock;
    TempFolder home;
    const std::string results = UserFolder(home) + "/HardwareTestResults";
    // The store lies in the player's folder and the pictures in the cache folder, under the same
    // folder name; the last part of the test checks that they do not mix.
    const std::string pictures = PlayerCacheFolder(home) + "/HardwareTestResults";
    ASSERT_EQ(RunGame({"--exit-after-ticks", "20"}, home.Str(), "offscreen"), 0);
    std::string store = ReadAll(results + "/Hardware.registry");
    // The offscreen driver may still find no OpenGL; the test then has no device to judge and the
    // checks below would not apply.
    if (store.find("HWTEST::DXVersion=(not found)") != std::string::npos) GTEST_SKIP() << "no OpenGL here";
    for (const char* key :
         {"HWTEST::CardGUID=", "HWTEST::HWTesterVersion=1\r\n", "HWTEST::CardChanged=true\r\n",
          "HWTEST::DXVersionChanged=true\r\n", "HWTEST::DeviceDescription=", "HWTEST::SafeModeRequired=",
          "HWTEST::SafeModeRecommended=", "HWTEST::FailReason=", "HWTEST::Warnings="})
        EXPECT_NE(store.find(key), std::string::npos) << key << "\n" << store;
    EXPECT_NE(LogText().find("Hardware test:"), std::string::npos);
    // llvmpipe is Mesa's software rasteriser. Its verdict is known: it passes the test but is not
    // a supported card, so safe mode is recommended and not required. For other devices only the
    // presence of the keys is checked.
    const bool software = store.find("DeviceDescription=llvmpipe") != std::string::npos;
    if (software) {
        EXPECT_NE(store.find("HWTEST::FailReason=(none)\r\n"), std::string::npos) << store;
        EXPECT_NE(store.find("is an unsupported card"), std::string::npos) << store;
        EXPECT_NE(store.find("HWTEST::SafeModeRecommended=true\r\n"), std::string::npos) << store;
        EXPECT_NE(store.find("HWTEST::SafeModeRequired=false\r\n"), std::string::npos) << store;
    }

    // Same adapter, same driver: no test; the stored flags stand.
    ASSERT_EQ(RunGame({"--exit-after-ticks", "20"}, home.Str(), "offscreen"), 0);
    // The log now holds the second run only, so the line of the first run cannot be found here.
    EXPECT_EQ(LogText().find("Hardware test:"), std::string::npos) << LogText();
    store = ReadAll(results + "/Hardware.registry");
    // The first run had nothing to compare with and stored true for both flags; the second finds
    // the adapter and driver it stored.
    EXPECT_NE(store.find("HWTEST::CardChanged=false\r\n"), std::string::npos) << store;
    EXPECT_NE(store.find("HWTEST::DXVersionChanged=false\r\n"), std::string::npos) << store;
    // An ordinary start leaves no pictures; only the forced run below writes them.
    EXPECT_FALSE(std::filesystem::exists(pictures + "/IsClipProblem_Primary.bmp"));

    // Forced: tested again with the pictures; an extra supported name lifts the card warning.
    std::string withCards = store + "HWTEST::SupportedCards=LLVMPIPE\r\n";
    // The name is added in capitals while the device calls itself llvmpipe in small letters, so
    // the comparison must ignore case for the warning to go away.
    WriteText(results + "/Hardware.registry", withCards);
    ASSERT_EQ(RunGame({"-hwtest", "--exit-after-ticks", "20"}, home.Str(), "offscreen"), 0);
    EXPECT_NE(LogText().find("Hardware test:"), std::string::npos);
    EXPECT_NE(LogText().find("Beep"), std::string::npos);
    for (const char* name :
         {"InitialPrimarySurface", "InitialTextureSurface", "IsAlphaCapable_Primary", "IsAlphaCapable_Texture",
          "IsTextureSwitchingOK_Primary", "IsAdditiveCapable_Primary", "IsAdditiveCapable_Texture",
          "IsAdditiveAlphaCapable_Primary", "IsAdditiveAlphaCapable_Texture", "IsClipProblem_Primary"}) {
        const std::string bmp = ReadAll(pictures + "/" + name + ".bmp");
        EXPECT_FALSE(std::filesystem::exists(results + "/" + name + ".bmp")) << "pictures are disposable";
        // More than the 54 bytes of the header, so the file holds pixels as well.
        EXPECT_GT(bmp.size(), 54u) << name;
        EXPECT_EQ(bmp.substr(0, 2), "BM") << name;
    }
    store = ReadAll(results + "/Hardware.registry");
    if (software) {
        EXPECT_NE(store.find("HWTEST::Warnings=(none)\r\n"), std::string::npos) << store;
    }
    // The forced run writes the store again, and the line added by hand has to survive that.
    EXPECT_NE(store.find("HWTEST::SupportedCards=LLVMPIPE"), std::string::npos) << "read, never written over";
}

TEST(SafeModeRun, SafeModeChosenByTheTestNeverLoadsTheOpenGLDriver) {
    GameRunLock lock;
    TempFolder home;
    // The first start tests the device, later ones only look at which it is;
    // both in a process of their own.
    for (int start = 1; start <= 2; ++start) {
        const std::string mapped = DriverMappedAfterLoading({"--exit-after-ticks", "100"}, home.Str());
        // Needs a device for which the test advises safe mode; elsewhere the game rightly loads
        // the driver and there is nothing to check.
        if (LogText().find("Safe mode: software renderer") == std::string::npos)
            GTEST_SKIP() << "the device here is trusted: the game draws with OpenGL";
        EXPECT_EQ(mapped, "") << "start " << start << "\n" << LogText();
        // Both sides are truth values: the line must be there on the first start and must be
        // missing on the second.
        EXPECT_EQ(LogText().find("Hardware test:") != std::string::npos, start == 1) << LogText();
        // The test's process writes its lines through the game, never into the log file itself.
        const std::string log = LogText();
        // The opening line stands at the very start and only once; a second process opening the
        // log for itself would leave another.
        EXPECT_EQ(log.find("*** BEGIN"), 0u) << log;
        EXPECT_EQ(log.find("*** BEGIN", 1), std::string::npos) << log;
        // On the second start the test's line is missing and find answers npos, the largest value,
        // so the comparison then only asks that "Cursors:" is there.
        EXPECT_LT(log.find("Cursors:"), log.find("Hardware test:")) << log;
        const std::string store = ReadAll(UserFolder(home) + "/HardwareTestResults/Hardware.registry");
        // Safe mode came from advice here, not from a failed test.
        EXPECT_NE(store.find("HWTEST::FailReason=(none)\r\n"), std::string::npos) << store;
    }
    // With no stored choice, "-hardware" draws with OpenGL in the game itself.
    TempFolder fresh;
    // A home of its own is needed: the first one has safe mode in its settings by now, and the
    // switch does not override that.
    EXPECT_NE(DriverMappedAfterLoading({"-hardware", "--exit-after-ticks", "100"}, fresh.Str()), "");
}

TEST(SafeModeRun, SwitchesCombineAsDocumented) {
    GameRunLock lock;
    // Both switches: "-software" wins, and neither runs the hardware test.
    TempFolder both;
    // Run under the offscreen driver, where OpenGL may well be found, so that safe mode comes from
    // the switch and not from a missing driver.
    ASSERT_EQ(RunGame({"-hardware", "-software", "--exit-after-ticks", "10"}, both.Str(), "offscreen"), 0);
    std::string config = ReadAll(UserFolder(both) + "/config.cfg");
    EXPECT_NE(config.find("DX::SafeMode=true\r\n"), std::string::npos) << config;
    EXPECT_NE(config.find("DX::ScreenWidth=640\r\n"), std::string::npos) << config;
    EXPECT_FALSE(std::filesystem::exists(UserFolder(both) + "/HardwareTestResults"));

    // "-hardware" only clears the test's advice: a stored choice of safe mode still holds.
    TempFolder stored;
    // Written before the first start, so the game meets it as the player's earlier choice. 800 x
    // 600 differs from the size of safe mode, so the 640 found afterwards shows that the game
    // replaced it.
    WriteText(UserFolder(stored) + "/config.cfg",
              "DX::ScreenWidth=800\r\nDX::ScreenHeight=600\r\nDX::ColorDepth=32\r\nDX::Fullscreen=false\r\n"
              "DX::SafeMode=true\r\n");
    ASSERT_EQ(RunGame({"-hardware", "--exit-after-ticks", "10"}, stored.Str(), "offscreen"), 0);
    // The depth in this line follows the stored ColorDepth of 32.
    EXPECT_NE(LogText().find("Safe mode: software renderer, 32-bit"), std::string::npos) << LogText();
    config = ReadAll(UserFolder(stored) + "/config.cfg");
    EXPECT_NE(config.find("DX::ScreenWidth=640\r\n"), std::string::npos) << config;
}
