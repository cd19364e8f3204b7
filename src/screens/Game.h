#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gadgets/Gadget.h"

class Board;
class GlorbBurstersApp;
class InGameMenu;

// Plays the levels of one group one after another: owns the current board as
// a child, keeps score, lives, the level progress bar, the level statistics
// and the pause state, and draws the heads-up display over the board.
class Game : public Gadget {
public:
    Game();
    ~Game() override;

    void Update() override;
    void Draw() override;
    void DrawOverlay() override;

    // Builds the board of the current level (none when the group is used up).
    void StartLevel();
    void NextLevel();
    void AddScore(int32_t points);
    void AddProgress(int32_t amount);
    void LevelWon();
    void PauseLevel();
    void ResumeLevel();
    void TogglePause();
    // The board's menu button: the in-game menu over the paused level.
    void OpenMenu();
    // Continue on the game-over panel: back to the main menu under the skull
    // ball, or (a level played from the command line) the level again with
    // fresh lives.
    void GameOverContinue();
    // The level-up or game-over panel is up.
    bool PanelShown() const;
    // The board decided a life is lost: lives and game over. True when the
    // last life went.
    bool LoseLife();
    // The board's death pause ran out with no lives left.
    void DeathPauseOver();
    // The board of a theme name (any letter case); null for an unknown name.
    Board* MakeBoard(const std::string& name);
    void SetLevelGroup(const std::string& name, const std::vector<std::string>& levels);
    void ZeroLevelStats();

    // Journey state (score, lives, world, difficulty) as the game sees it.
    int32_t mScore = 0;
    int32_t mLives = 3;
    int32_t mWorld = 0;
    int32_t mDifficulty = 0;
    int32_t mDoorGroup = 1;          // the door's group number for the banner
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
    int32_t mLevelStats[8] = {};
    bool mPaused = false;
    float mDim = 0.0f;
    bool mGameOver = false;
    float mGameOverFade = 0.0f;
    InGameMenu* mMenu = nullptr;
    int32_t mLifeFlash = 0;
    bool mFreshLevel = true;

    // Without the game's application (tests, benchmarks) there is no panel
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
    int32_t mExtraLivesEarned = 0;

private:
    // The running game's application; null outside the game (tests, benchmarks).
    static GlorbBurstersApp* TheApp();
    // The statistics in the panel's order.
    void PanelStats(int32_t out[8]) const;
};
