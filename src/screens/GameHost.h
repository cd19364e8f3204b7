#pragma once

#include <string>

#include "journey/LifetimeStats.h"
#include "screens/ScreenHost.h"

class Game;
class LevelUp;
class MenuHost;

// What a game (and the level-up panel over it) needs from the application:
// the panel, the profile's lifetime statistics, the end of the journey and
// the level that is played. A game without a host (tests, benchmarks) shows
// no panel and starts no transition: it goes on by itself.
class GameHost : public virtual ScreenHost {
public:
    // The game is going away (its lifetime counters are saved).
    virtual void GameClosed(Game* game) = 0;
    // The game on screen; null when none.
    virtual Game* CurrentGame() const = 0;
    // A level was built: "Screen: <level>", and the stage the run's summary
    // names (world number, the level's number in its door).
    virtual void LevelStarted(const std::string& level, int world, int levelNumber) = 0;

    // --- The level-up and game-over panel -------------------------------------
    // The panel over the game (made when none is shown).
    virtual LevelUp* ShowLevelUp() = 0;
    // The panel shown; null when none.
    virtual LevelUp* LevelPanel() const = 0;
    // Kills the panel (a new level starts).
    virtual void CloseLevelPanel() = 0;
    // The panel is going away.
    virtual void LevelPanelClosed(LevelUp* panel) = 0;

    // --- The profile's lifetime statistics --------------------------------
    virtual void AddLifetime(Stat stat, int add) = 0;
    virtual void MaxLifetime(Stat stat, int value) = 0;

    // --- The end of the journey --------------------------------------------
    // Continue after a game over: the score comes back from the game, a score
    // that makes the table is entered (true then), and the main menu will
    // offer to go on at the same door.
    virtual bool EndJourney() = 0;
    // The next transition shows the skull ball.
    virtual void SkullOnNextTransition() = 0;
    // The host of the in-game menu the game opens.
    virtual MenuHost* Menus() = 0;
};
