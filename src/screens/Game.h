#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/XMLDocument.h"
#include "gadgets/Gadget.h"
#include "game/BoardHost.h"
#include "journey/Journey.h"

class Board;
class GameHost;
class InGameMenu;

// Plays the levels of one group one after another: owns the current board as
// a child, keeps the pause state and draws the heads-up display over the
// board. Score, lives, the level progress bar and the level statistics are
// the journey's (the application's, or one of the game's own when none is
// set); the game shows them and changes them through the journey's rules. It
// is the board's host: the board reads the journey state and reports through
// it.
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
    // A resume: the journey's level built again with the progress the
    // journey holds (the journey then reads the board's saved state into it).
    // Null when the level makes no board.
    Board* RebuildLevel();
    // The journey played; the application's outlives the game. Without one
    // the game plays a journey of its own.
    void SetJourney(Journey* journey);
    Journey& Model() const { return *mJourney; }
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
    int World() const override { return mJourney->mWorld; }
    int Difficulty() const override { return mJourney->mDifficulty; }
    int DoorGroup() const override { return mJourney->DoorGroupNumber(); }
    int LevelIndex() const override { return mJourney->mLevelIndex; }
    bool Mirrored() const override { return mMirror; }
    bool Paused() const override { return mPaused; }
    bool GameOver() const override { return mGameOver; }
    const XMLDocument* LevelDocument(int index) const override;
    void AddScore(int points) override;
    void AddProgress(int amount) override;
    void SetProgressTarget(int target) override;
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

    bool mMirror = false;

    // The board of the level played (a child of the game; the journey
    // knows it as the board in play).
    Board* mBoard = nullptr;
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

    std::unique_ptr<Journey> mOwnJourney;
    Journey* mJourney;
    const std::array<XMLDocument, 5>* mLevelDocuments = nullptr;
    GameHost* mHost = nullptr;
};
