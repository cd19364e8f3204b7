#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Bot.h"

class App;
class Button;
class Game;
class LevelUp;

// Playing a level straight from the command line, for tests, benchmarks and
// level tuning: --play-level NAME [--world N] [--difficulty D], --bot (the
// automatic player), --fast (updates back to back, no drawing), --check (the
// chain invariants after every update). At exit one summary line goes to
// the debug log. Without --play-level the game starts at its title as usual;
// the bot and the checks then work on whatever board is on screen, the bot
// clicks Continue on a level-up or game-over panel once its rows are out, and
// types "Bot" and presses Return when a name is asked.
class LevelPlay {
public:
    // Reads the switches; unknown arguments are left to others.
    void Parse(const std::vector<std::string>& args);
    bool Active() const { return !mLevel.empty(); }

    // After every update: starts the game once loading is done, then runs
    // the bot and the checks.
    void AfterUpdate(App& app, Game*& game, LevelUp* panel, bool transitionRunning);
    // Adds the totals of a game that is closing to the summary.
    void Absorb(const Game& game);
    // Builds the game for the level and adds it to the application's screens.
    Game* ShowGame(App& app);
    std::string Summary(const Game* game, uint32_t ticks) const;

    // Hands a new game what the application loaded (resource catalogue,
    // level files) before its first level starts.
    std::function<void(Game&)> mPrepareGame;
    // The button that goes on from the temple (the open door, or continue
    // after a won journey) while the temple is on screen; the bot clicks it.
    std::function<Button*()> mTempleButton;

    // World and level number of the last board played ("" before any).
    std::string mStage;
    std::string mLevel;
    int mWorld = 1;
    int mDifficulty = 0;
    bool mBot = false;
    bool mFast = false;
    bool mCheck = false;

private:
    void RunBot(App& app, Game* game, LevelUp* panel, bool transitionRunning);
    // The keyboard focus is a name field of the name entry or the profile screen.
    static bool NameAsked(const App& app);
    void RunChecks(Game& game) const;

    Bot mBotPlayer;
    bool mBotPressed = false;
    bool mBotRightPressed = false;
    // The name field the bot typed into, and its Return still to come.
    const void* mNameField = nullptr;
    bool mReturnPending = false;
    // Totals of the games already closed.
    int mWon = 0, mLost = 0, mScore = 0, mPopped = 0, mLaunched = 0, mSpecials = 0, mBonuses = 0;
};
