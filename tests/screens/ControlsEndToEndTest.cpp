// The real game, headless, played without a mouse: a first-time player's
// whole way in by keyboard alone and by a controller alone (SDL's virtual
// controller, through the real controller path), a controller pulled out in
// the middle of a level, and its rumble when a life is lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/GameRun.h"
#include "support/PlayerFolders.h"
#include "support/TempFolder.h"

namespace {

struct Way {
    const char* hands;
    std::string profile;  // the name the way in gives the new player
    // The script, with %PLAY% and %PAUSED% for the two captures.
    std::string script;
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Title, a name typed, New Game, Normal, the temple's door, a board with
// shots, a swap and a pause, the in-game menu back to the main menu, and Exit:
// each step on the screen's natural next step, so mostly the accept key.
TEST(ControlsEndToEnd, AWholeWayInAndOutByKeyboardAloneAndByControllerAlone) {
    const std::vector<Way> ways = {
        {"keyboard", "Keys",
         "5 key Return\n"      // the title's play
         "120 text Keys\n"     // the profile screen opened by itself, on the name field
         "125 key Return\n"    // created
         "200 key Return\n"    // New Game
         "260 key Return\n"    // Normal
         "1000 key Return\n"   // the temple's open door (ignored until it is open)
         "1100 key Return\n"
         "1300 key Return\n"
         "1500 key Right\n"
         "1510 key Space\n"
         "1600 key Up\n"
         "1700 key Down\n"     // swap
         "1800 key W\n"
         "1850 capture %PLAY%\n"
         "1900 key P\n"
         "1960 capture %PAUSED%\n"
         "1970 key P\n"
         "2000 key Escape\n"   // the in-game menu, on Back to the game
         "2100 key Down\n"
         "2110 key Down\n"     // Back to the main menu
         "2120 key Return\n"
         "2300 key Up\n"       // from Resume to New Game
         "2310 key Up\n"       // Exit
         "2320 key Return\n"},
        {"controller", "AB",
         "5 pad a\n"
         "120 pad dpup\n"      // A
         "124 pad dpright\n"   // AA
         "128 pad dpup\n"      // AB
         "140 pad a\n"
         "200 pad a\n"
         "260 pad a\n"
         "1000 pad a\n"
         "1100 pad a\n"
         "1300 pad a\n"
         "1500 axis leftx 0.9\n"
         "1530 axis leftx 0\n"
         "1540 pad a\n"
         "1600 axis righttrigger 1\n"
         "1610 axis righttrigger 0\n"
         "1700 pad x\n"        // swap
         "1800 pad a\n"
         "1850 capture %PLAY%\n"
         "1900 pad start\n"    // the in-game menu pauses
         "1960 capture %PAUSED%\n"
         "2100 pad dpdown\n"
         "2110 pad dpdown\n"
         "2120 pad a\n"
         "2300 pad dpup\n"
         "2310 pad dpup\n"
         "2320 pad a\n"},
    };
    GameRunLock lock;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.hands);
        TempFolder home;
        const std::string play = home / "play.bmp", paused = home / "paused.bmp";
        WriteText(home / "script.txt", Replace(Replace(way.script, "%PLAY%", play), "%PAUSED%", paused));
        ASSERT_EQ(RunGameHeadless({"-hardware", "--fast", "--seed", "3", "--script", home / "script.txt",
                           "--exit-after-ticks", "4000"},
                          home.Str(), 120),
                  0);
        const std::string log = ReadAll(GameLog());
        EXPECT_EQ(ScreenLines(log), (std::vector<std::string>{"title", "main menu", "profiles", "difficulty", "temple",
                                                          "Aqua", "in-game menu", "main menu"}))
            << log;
        const size_t at = log.find("Summary: ");
        ASSERT_NE(at, std::string::npos) << log;
        int won = 0, lost = 0, score = 0, popped = 0, launched = 0;
        unsigned ticks = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + at, "Summary: won %d lost %d score %d ticks %u popped %d launched %d",
                              &won, &lost, &score, &ticks, &popped, &launched),
                  6);
        EXPECT_GE(launched, 3) << "every fire key or button shot";
        EXPECT_LT(ticks, 4000u) << "Exit closed the game";
        // The journey was saved on the way back to the main menu.
        const std::string profile = PlayerFolder(home) + "/Profiles/" + way.profile;
        EXPECT_GT(ReadAll(profile + "/Journey.SAV").size(), 100u) << log;
        // Paused (or in the menu), the board is veiled.
        const std::string a = ReadAll(play), b = ReadAll(paused);
        ASSERT_EQ(a.size(), 54u + 800 * 600 * 3);
        ASSERT_EQ(b.size(), a.size());
        EXPECT_LT(Brightness(CapturePixel(b, 400, 560)), Brightness(CapturePixel(a, 400, 560)));
    }
}

TEST(ControlsEndToEnd, AControllerPulledOutInTheMiddleOfALevelPausesIt) {
    GameRunLock lock;
    TempFolder home;
    const std::string before = home / "before.bmp", after = home / "after.bmp";
    WriteText(home / "script.txt",
              "5 pad a\n"
              "120 text Pad\n"
              "125 key Return\n"
              "200 pad a\n"
              "260 pad a\n"
              "1000 pad a\n"
              "1100 pad a\n"
              "1300 pad a\n"
              "1500 axis leftx -1\n"  // held over when it goes
              "1550 capture " +
                  before +
                  "\n"
                  "1560 padremove\n"
                  "1620 capture " +
                  after + "\n");
    ASSERT_EQ(RunGameHeadless({"-hardware", "--fast", "--seed", "3", "--script", home / "script.txt", "--exit-after-ticks",
                       "1700"},
                      home.Str(), 120),
              0);
    const std::string log = ReadAll(GameLog());
    EXPECT_NE(log.find("Controller disconnected (0 open)"), std::string::npos) << log;
    EXPECT_NE(log.find("Paused: the controller was disconnected"), std::string::npos) << log;
    const std::vector<std::string> screens = ScreenLines(log);
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), "Aqua") << "paused on the board, no menu: " << log;
    const std::string a = ReadAll(before), b = ReadAll(after);
    ASSERT_EQ(a.size(), 54u + 800 * 600 * 3);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_LT(Brightness(CapturePixel(b, 400, 560)), Brightness(CapturePixel(a, 400, 560)));
}

TEST(ControlsEndToEnd, TheControllerRumblesWhenALifeIsLost) {
    GameRunLock lock;
    TempFolder home;
    // Nothing is fired: the chain reaches the hole.
    WriteText(home / "script.txt", "2 axis rightx 0\n");
    ASSERT_EQ(RunGameHeadless({"-hardware", "--fast", "--seed", "3", "--play-level", "Aqua", "--script", home / "script.txt",
                       "--exit-after-ticks", "30000"},
                      home.Str(), 120),
              0);
    const std::string log = ReadAll(GameLog());
    const size_t at = log.find("Summary: ");
    ASSERT_NE(at, std::string::npos) << log;
    int won = 0, lost = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + at, "Summary: won %d lost %d", &won, &lost), 2);
    ASSERT_GE(lost, 1) << log;
    const size_t rumble = log.find("Controller rumble ");
    ASSERT_NE(rumble, std::string::npos) << log;
    EXPECT_LT(rumble, at);
    unsigned low = 0, high = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + rumble, "Controller rumble %u %u", &low, &high), 2);
    EXPECT_GT(low, 0u) << "the motor runs (and is stopped again after it)";
}
