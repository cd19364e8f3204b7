#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/XMLDocument.h"
#include "gadgets/Gadget.h"
#include "game/BoardHost.h"

class Board;
class CheckedReader;
class GameHost;
class InGameMenu;
struct JourneyFile;

// Plays the levels of one group one after another: owns the current board as
// a child, keeps score, lives, the level progress bar, the level statistics
// and the pause state, and draws the heads-up display over the board. It is
// the board's host: the board reads the journey state and reports through it.
class Game : public Gadget, public BoardHost {
public:
    Game();
    ~Game() override;

    void Update() override;
    void Draw() override;
    void DrawOverlay() override;
    // Still while paused once the veil has settled and no countdown or
    // fade is running; the board, menu and panels answer for themselves.
    bool Animating() override;

    // Builds the board of the current level (none when the group is used up).
    void StartLevel();
    void NextLevel();
    void PauseLevel();
    // Continue on the game-over panel: back to the main menu under the skull
    // ball, or (a level played from the command line) the level again with
    // fresh lives.
    void GameOverContinue();
    // The board of a theme name (any letter case); null for an unknown name.
    // Themes whose boards are not built yet are played on Aqua with their
    // own level settings and name.
    Board* MakeBoard(const std::string& name);
    // The game's block of the saved journey.
    void SaveState(JourneyFile& file) const;
    // Restores the game's block; with a board, the level is rebuilt and the
    // board's block read from in. False when the board refuses its block
    // or the saved level has no board.
    bool LoadState(const JourneyFile& file, CheckedReader& in);
    void SetLevelGroup(const std::string& name, const std::vector<std::string>& levels);
    // The parsed world files the application loaded (five, kept for the
    // program's life); unset, boards read the files themselves.
    void SetLevelDocuments(const std::array<XMLDocument, 5>* documents) { mLevelDocuments = documents; }
    // The application around the game, set once before the first level
    // starts; without one (tests, benchmarks) there is no panel and no
    // transition.
    void SetHost(GameHost* host) { mHost = host; }
    GameHost* Host() const { return mHost; }

    // --- BoardHost ---------------------------------------------------------
    int World() const override { return mWorld; }
    int Difficulty() const override { return mDifficulty; }
    int DoorGroup() const override { return mDoorGroup; }
    int LevelIndex() const override { return mLevelIndex; }
    bool Mirrored() const override { return mMirror; }
    bool Paused() const override { return mPaused; }
    bool GameOver() const override { return mGameOver; }
    const XMLDocument* LevelDocument(int index) const override;
    void AddScore(int points) override;
    void AddProgress(int amount) override;
    void SetProgressTarget(int target) override { mProgressTarget = target; }
    void ZeroLevelStats() override;
    void CountLevelStat(Stat stat, int add) override;
    void MaxLevelStat(Stat stat, int value) override;
    void CountSpecialFired() override { ++mTotalSpecials; }
    void CountLifetimeStat(Stat stat, int add) override;
    void MaxLifetimeStat(Stat stat, int value) override;
    void ResumeLevel() override;
    void TogglePause() override;
    // The board decided a life is lost: lives and game over. True when the
    // last life went.
    bool LoseLife() override;
    // The board's death pause ran out with no lives left.
    void DeathPauseOver() override;
    void LevelWon() override;
    // The board's menu button: the in-game menu over the paused level.
    void OpenMenu() override;
    // The level-up or game-over panel is up.
    bool PanelShown() const override;

    // Journey state (score, lives, world, difficulty) as the game sees it.
    int32_t mScore = 0;
    int32_t mLives = 3;
    int32_t mWorld = 0;
    int32_t mDifficulty = 0;
    int32_t mDoorGroup = 1;  // the door's group number for the banner
    bool mMirror = false;

    Board* mBoard = nullptr;
    std::string mGroupName;
    std::vector<std::string> mLevels;
    std::string mScoreText = "0";
    bool mLevelComplete = false;
    int32_t mProgressCount = 0;
    int32_t mProgressTarget = 100;
    int32_t mLifeScore = 0;
    int32_t mLevelIndex = 0;
    float mProgress = 0.0f;
    float mShownProgress = 0.0f;
    int32_t mLevelStats[StatTable::kLevelCount] = {};
    bool mPaused = false;
    float mDim = 0.0f;
    bool mGameOver = false;
    float mGameOverFade = 0.0f;
    InGameMenu* mMenu = nullptr;
    int32_t mLifeFlash = 0;
    bool mFreshLevel = true;

    // Without a host (tests, benchmarks) there is no panel
    // and no transition: a won level goes straight on after this many ticks,
    // and a lost game ends after a while. A group that is used up either
    // starts again (repeat) or ends the run.
    bool mRepeatGroup = false;
    int32_t mNextLevelDelay = -1;
    int32_t mGameOverTimer = -1;
    bool mRunEnded = false;
    std::function<void()> mOnRunEnded;

    // Totals of the whole run.
    int32_t mLevelsWon = 0;
    int32_t mLivesLost = 0;
    int32_t mTotalPopped = 0;
    int32_t mTotalLaunched = 0;
    int32_t mTotalSpecials = 0;  // fireballs and bombs fired
    int32_t mTotalBonuses = 0;   // bonuses caught
    int32_t mExtraLivesEarned = 0;

private:
    // The statistics in the panel's order.
    void PanelStats(int32_t out[StatTable::kLevelCount]) const;

    const std::array<XMLDocument, 5>* mLevelDocuments = nullptr;
    GameHost* mHost = nullptr;
};
