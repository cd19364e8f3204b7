#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Bot.h"

class App;
class Game;

// Playing a level straight from the command line, for tests, benchmarks and
// level tuning: --play-level NAME [--world N] [--difficulty D], --bot (the
// automatic player), --fast (updates back to back, no drawing), --check (the
// chain invariants after every update). At exit one summary line goes to
// the debug log.
class LevelPlay {
public:
    // Reads the switches; unknown arguments are left to others.
    void Parse(const std::vector<std::string>& args);
    bool Active() const { return !mLevel.empty(); }

    // After every update: starts the game once loading is done, then runs
    // the bot and the checks.
    void AfterUpdate(App& app, Game*& game);
    // Builds the game for the level and adds it to the application's screens.
    Game* ShowGame(App& app);
    std::string Summary(const Game* game, uint32_t ticks) const;

    // Hands a new game what the application loaded (resource catalogue,
    // level files) before its first level starts.
    std::function<void(Game&)> mPrepareGame;

    std::string mLevel;
    int mWorld = 1;
    int mDifficulty = 0;
    bool mBot = false;
    bool mFast = false;
    bool mCheck = false;

private:
    void RunBot(App& app, Game& game);
    void RunChecks(Game& game) const;

    Bot mBotPlayer;
    bool mBotPressed = false;
    bool mBotRightPressed = false;
};
