#pragma once

#include "game/Stat.h"

class XMLDocument;

// What a board needs from the game around it: the journey state it reads
// (world, difficulty, which level of which door), the level statistics and
// score it reports, and the pause, life and level-end decisions it hands
// up. The defaults stand for no game at all (world 1, Normal, never paused,
// lives never run out), so a board runs on its own in tests and tools.
class BoardHost {
public:
    virtual ~BoardHost();

    // --- Journey state ---------------------------------------------------
    // Temple world index, 0 to 4.
    virtual int World() const;
    // 0 Normal, 1 Child, 2 Apocalypse.
    virtual int Difficulty() const;
    // The door's group number and the level's place in it, for the banner.
    virtual int DoorGroup() const;
    virtual int LevelIndex() const;
    // The board is drawn and played mirrored left to right.
    virtual bool Mirrored() const;
    virtual bool Paused() const;
    virtual bool GameOver() const;
    // The parsed world file with this index ("Data\DifficultyN.CFG", N =
    // index + 1) when the game keeps it; null makes the board read the file.
    virtual const XMLDocument* LevelDocument(int index) const;

    // --- Reports -----------------------------------------------------------
    virtual void AddScore(int points);
    virtual void AddProgress(int amount);
    // The level file's progress target.
    virtual void SetProgressTarget(int target);
    virtual void ZeroLevelStats();
    // The level's twin of a counter (StatTable::LevelSlot; the others are
    // passed too and have none) rises by add, or to value when larger.
    virtual void CountLevelStat(Stat stat, int add);
    virtual void MaxLevelStat(Stat stat, int value);
    // The profile's lifetime counter rises by add, or to value when larger.
    virtual void CountLifetimeStat(Stat stat, int add);
    virtual void MaxLifetimeStat(Stat stat, int value);
    // A fireball or bomb left the launcher.
    virtual void CountSpecialFired();

    // --- Decisions ---------------------------------------------------------
    virtual void ResumeLevel();
    virtual void TogglePause();
    // A life is lost; true when it was the last one.
    virtual bool LoseLife();
    // The death pause ran out with no lives left.
    virtual void DeathPauseOver();
    // The board is cleared and the win pause is over.
    virtual void LevelWon();
    // The board's in-game menu button was clicked.
    virtual void OpenMenu();
    // A level-up or game-over panel is up over the board.
    virtual bool PanelShown() const;
};
