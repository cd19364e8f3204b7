// The real game, headless: a first-time player's way from the title through
// the menus to a board the bot plays, and the options panel's choices kept in
// the settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/GameRun.h"
#include "support/PlayerFolders.h"
#include "support/TempFolder.h"

TEST(MenusEndToEnd, TitleMainMenuNewGameNormalThenTheBotPlaysTheBoard) {
    GameRunLock lock;
    TempFolder home;
    const std::string menu = home / "menu.bmp", pick = home / "pick.bmp", board = home / "board.bmp",
                      paused = home / "paused.bmp";
    // --fast: update 1 is the first after loading, so the ticks are exact.
    WriteText(home / "script.txt",
              "5 click 400 550\n"  // the title's play prompt
              "100 capture " +
                  menu +
                  "\n"                   // the ball has gone
                  "120 click 187 292\n"  // New Game
                  "130 capture " +
                  pick +
                  "\n"
                  "140 click 470 244\n"  // Normal
                  "1500 capture " +
                  board +
                  "\n"  // the temple opened the first door; the bot took it
                  // A click the same update the bot lets go of its own shot is lost
                  // in the bot's release, so the MENU click comes between its shots.
                  "2505 click 252 18\n"  // the board's MENU button
                  "2515 capture " +
                  paused +
                  "\n"
                  "2525 click 400 409\n"    // Options
                  "2535 click 399 505\n"    // Done
                  "2545 click 588 322\n");  // back to the main menu
    ASSERT_EQ(RunGameHeadless({"-hardware", "--fast", "--bot", "--seed", "3", "--script", home / "script.txt",
                       "--exit-after-ticks", "3000"},
                      home.Str(), 120),
              0);
    const std::string log = ReadAll(GameLog());
    // A first start: the profile screen opens by itself once the menu has
    // settled, and the bot gives it a name.
    EXPECT_EQ(ScreenLines(log), (std::vector<std::string>{"title", "main menu", "profiles", "difficulty", "temple", "Aqua",
                                                      "in-game menu", "options", "main menu"}))
        << log;
    EXPECT_EQ(log.find("MessageBox"), std::string::npos) << log;
    const size_t at = log.find("Summary: ");
    ASSERT_NE(at, std::string::npos) << log;
    int won = 0, lost = 0, score = 0, popped = 0, launched = 0;
    unsigned ticks = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + at, "Summary: won %d lost %d score %d ticks %u popped %d launched %d", &won,
                          &lost, &score, &ticks, &popped, &launched),
              6);
    EXPECT_GT(launched, 0) << "the bot took over the board (counted after the game closed): " << log;
    EXPECT_EQ(ticks, 3000u);

    const std::string menuShot = ReadAll(menu), pickShot = ReadAll(pick), boardShot = ReadAll(board);
    ASSERT_EQ(menuShot.size(), 54u + 800 * 600 * 3);
    ASSERT_EQ(pickShot.size(), menuShot.size());
    ASSERT_EQ(boardShot.size(), menuShot.size());
    // The difficulty choice lays a dark veil over the menu's corner.
    EXPECT_LT(Brightness(CapturePixel(pickShot, 20, 20)), Brightness(CapturePixel(menuShot, 20, 20)));
    // The in-game menu darkens the board's corner.
    const std::string pausedShot = ReadAll(paused);
    ASSERT_EQ(pausedShot.size(), menuShot.size());
    EXPECT_LT(Brightness(CapturePixel(pausedShot, 400, 560)), Brightness(CapturePixel(boardShot, 400, 560)));
    // The board is another picture altogether.
    int changed = 0;
    for (int y = 50; y < 600; y += 50)
        for (int x = 50; x < 800; x += 50) changed += CapturePixel(menuShot, x, y) != CapturePixel(boardShot, x, y);
    EXPECT_GT(changed, 150);
}

TEST(MenusEndToEnd, OptionsSwitchTheWindowAtOnceAndTheRendererThroughARestart) {
    GameRunLock lock;
    TempFolder home;
    WriteText(home / "script.txt",
              "5 click 400 550\n"
              "110 text bob\n"  // the first start's profile
              "112 key Return\n"
              "130 click 715 469\n"  // Options
              "140 click 300 328\n"  // Full screen, at once
              "150 click 300 356\n"  // and back to a window
              "160 click 300 431\n"  // Software: only recorded
              "170 click 399 505\n"  // Done: the restart
    );
    ASSERT_EQ(
        RunGameHeadless({"-hardware", "--fast", "--seed", "3", "--script", home / "script.txt", "--exit-after-ticks", "260"},
                home.Str(), 120),
        0);
    const std::string log = ReadAll(GameLog());
    EXPECT_NE(log.find("Options: software drawing after the restart"), std::string::npos) << log;
    EXPECT_NE(log.find("Safe mode: software renderer"), std::string::npos) << "the restarted game draws in software";
    const std::string config = ReadAll(PlayerFolder(home) + "/config.cfg");
    EXPECT_NE(config.find("DX::SafeMode=true"), std::string::npos) << config;
    EXPECT_NE(config.find("DX::ScreenWidth=640"), std::string::npos) << config;
    EXPECT_NE(config.find("DX::Fullscreen=false"), std::string::npos) << config;
}

TEST(MenusEndToEnd, FullScreenChosenInTheOptionsIsKept) {
    GameRunLock lock;
    TempFolder home;
    WriteText(home / "script.txt",
              "5 click 400 550\n110 text bob\n112 key Return\n130 click 715 469\n140 click 300 328\n"
              "150 click 399 505\n");
    ASSERT_EQ(
        RunGameHeadless({"-hardware", "--fast", "--seed", "3", "--script", home / "script.txt", "--exit-after-ticks", "260"},
                home.Str(), 120),
        0);
    const std::string log = ReadAll(GameLog());
    EXPECT_EQ(log.find("Options: "), std::string::npos) << "no renderer change, no restart: " << log;
    const std::string config = ReadAll(PlayerFolder(home) + "/config.cfg");
    EXPECT_NE(config.find("DX::Fullscreen=true"), std::string::npos) << config;
}
