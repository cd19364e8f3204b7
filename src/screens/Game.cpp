#include "screens/Game.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "app/App.h"
#include "core/Random.h"
#include "game/Board.h"
#include "game/Board_Aqua.h"
#include "game/GameAssets.h"
#include "gadgets/GadgetManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"

namespace {

bool SameText(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

Game::Game() {
    mName = "game";
    mRect = Rect{0, 0, 800, 600};
}

Game::~Game() = default;

void Game::SetLevelGroup(const std::string& name, const std::vector<std::string>& levels) {
    mGroupName = name;
    mLevels = levels;
}

void Game::ZeroLevelStats() {
    for (int32_t& s : mLevelStats) s = 0;
}

const XMLDocument* Game::LevelDocument(int index) const {
    if (mLevelDocuments == nullptr || index < 0 || index >= static_cast<int>(mLevelDocuments->size())) return nullptr;
    return &(*mLevelDocuments)[static_cast<size_t>(index)];
}

void Game::CountLevelStat(Stat stat, int add) {
    if (stat < 0 || stat >= kStatCount) return;
    mLevelStats[stat] += add;
    if (stat == kPopped) mTotalPopped += add;
    if (stat == kLaunched) mTotalLaunched += add;
}

void Game::MaxLevelStat(Stat stat, int value) {
    if (stat < 0 || stat >= kStatCount) return;
    mLevelStats[stat] = std::max(mLevelStats[stat], value);
}

Board* Game::MakeBoard(const std::string& name) {
    // Themes not built yet make no board, which ends the group there.
    if (SameText(name, "Aqua")) return new Board_Aqua(this);
    return nullptr;
}

void Game::StartLevel() {
    ResumeLevel();
    if (mBoard != nullptr) {
        mBoard->Kill();
        mBoard = nullptr;
    }
    if (mFreshLevel) {
        mShownProgress = 0.0f;
        mProgress = 0.0f;
        mProgressCount = 0;
        mLevelComplete = false;
        AddProgress(0);
    } else {
        mFreshLevel = true;
    }
    // World 4 is always played mirrored, world 5 at random level by level.
    mMirror = mWorld == 3 || (mWorld == 4 && Random::Shared().Int(2) == 1);
    if (mDifficulty == 1) mLives = 100;
    if (mRepeatGroup && !mLevels.empty() && mLevelIndex >= static_cast<int32_t>(mLevels.size())) mLevelIndex = 0;
    Board* board = nullptr;
    if (mLevelIndex >= 0 && mLevelIndex < static_cast<int32_t>(mLevels.size()))
        board = MakeBoard(mLevels[static_cast<size_t>(mLevelIndex)]);
    if (board != nullptr) {
        mBoard = board;
        AddChild(board);
        board->LoadLevel(mLevels[static_cast<size_t>(mLevelIndex)]);
        board->BuildTitle();
        board->BeginPlay();
        // Keys (the pause key) go to the board.
        if (gApp != nullptr) board->TakeFocus();
    } else {
        // The group is used up (or names no board we have): the run ends.
        mRunEnded = true;
        if (mOnRunEnded) mOnRunEnded();
    }
    ResumeLevel();
}

void Game::NextLevel() {
    ++mLevelIndex;
    StartLevel();
}

void Game::AddScore(int points) {
    if (points <= 0) return;
    mLifeScore += points;
    if (mLifeScore >= 1000000) {
        mLifeScore -= 1000000;
        ++mLives;
        ++mExtraLivesEarned;
        mLifeFlash = 250;
    }
    mScore += points;
    mScoreText = std::to_string(mScore);
}

void Game::AddProgress(int amount) {
    mProgressCount += amount;
    float p = mProgressTarget > 0 ? static_cast<float>(mProgressCount) / static_cast<float>(mProgressTarget) : 1.0f;
    if (p < 0.0f) p = 0.0f;
    if (p >= 1.0f) {
        p = 1.0f;
        if (mBoard != nullptr) mBoard->ReachProgress();
    }
    mProgress = p;
}

void Game::LevelWon() {
    if (mNextLevelDelay >= 0) return;
    PauseLevel();
    ++mLevelsWon;
    // No level-up panel yet: go straight on to the next level.
    mNextLevelDelay = 1;
}

void Game::PauseLevel() {
    if (!mPaused) mDim = 0.0f;
    if (mBoard != nullptr) mBoard->SetPaused(true);
    mPaused = true;
}

void Game::ResumeLevel() {
    if (mBoard != nullptr) mBoard->SetPaused(false);
    mPaused = false;
}

void Game::TogglePause() {
    if (mGameOver || mNextLevelDelay >= 0) return;
    if (mPaused)
        ResumeLevel();
    else
        PauseLevel();
}

bool Game::LoseLife() {
    // (The board plays the died song.)
    --mLives;
    ++mLivesLost;
    if (mDifficulty == 1) mLives = 100;
    if (mLives < 1) {
        if (!mGameOver) {
            mGameOver = true;
            mGameOverFade = 0.0f;
        }
        return true;
    }
    return false;
}

void Game::DeathPauseOver() {
    // No game-over panel yet: show the picture for a while, then end the run
    // or, when replaying a group, start it again with fresh lives.
    mGameOverTimer = 300;
    ZeroLevelStats();
}

void Game::Update() {
    if (mNextLevelDelay >= 0 && --mNextLevelDelay < 0) {
        NextLevel();
        return;
    }
    if (mGameOverTimer > 0 && --mGameOverTimer == 0) {
        mGameOverTimer = -1;
        if (mRepeatGroup) {
            mGameOver = false;
            mGameOverFade = 0.0f;
            mScore = 0;
            mScoreText = std::to_string(mScore);
            mLifeScore = 0;
            mLives = 3;
            mLevelIndex = 0;
            StartLevel();
        } else {
            mRunEnded = true;
            if (mOnRunEnded) mOnRunEnded();
        }
        return;
    }
    if (mGameOver) mGameOverFade = std::min(1.0f, mGameOverFade + 0.01f);
    if (mPaused) {
        if (mDim < 0.35f) mDim += 0.005f;
        return;
    }
    if (mLifeFlash > 0) --mLifeFlash;
    if (mShownProgress < mProgress) mShownProgress = std::min(mProgress, mShownProgress + 0.01f);
    if (mShownProgress >= 1.0f) {
        mShownProgress = 1.0f;
        if (mBoard != nullptr && !mBoard->ProgressIsFull()) {
            mLevelComplete = true;
            GameAssets::Play("Sounds\\fanfare", 1.0f);
            mBoard->ProgressFull();
        }
    }
}

void Game::Draw() {
    gGraphics.SetColor(0, 0, 0, 1);
    gGraphics.FillRect(0, 0, 800, 600);
    gGraphics.SetWhite();
}

void Game::DrawOverlay() {
    gGraphics.SetWhite();
    if (Sprite* border = GameAssets::GetSprite("graphics\\UIBorder")) border->DrawCentered(399.0f, 300.0f);
    gGraphics.SetWhite();
    if (Sprite* fill = GameAssets::GetSprite("graphics\\ProgressFill"))
        if (mShownProgress > 0.0f) fill->DrawPartial(597.0f, 8.0f, mShownProgress, 1);
    gGraphics.SetWhite();
    if (Font* font = GameAssets::GetFont("Fonts\\Arial24Bold")) {
        float w = static_cast<float>(font->MeasureWidth(mScoreText));
        font->DrawText(mScoreText, 96.0f - w / 2, 2.0f);
    }
    gGraphics.SetWhite();
    if (mDifficulty != 1) {
        if (mLifeFlash > 0) gGraphics.SetAlpha((std::sin(mLifeFlash * 3.0f * 3.14159265f / 180.0f) + 1.0f) / 2.0f);
        if (Sprite* icon = GameAssets::GetSprite("Graphics\\LivesIcon")) icon->DrawCentered(769.0f, 590.0f);
        if (Font* font = GameAssets::GetFont("Fonts\\ArialBlack20Bold")) {
            std::string lives = std::to_string(mLives);
            float w = static_cast<float>(font->MeasureWidth(lives));
            font->DrawText(lives, 774.0f - w / 2, 550.0f);
        }
    }
    gGraphics.SetWhite();
    if (mGameOver) {
        if (Sprite* over = GameAssets::GetSprite("Graphics\\GameOver\\GameOver")) {
            gGraphics.SetAlpha(mGameOverFade);
            over->DrawCentered(400.0f, 300.0f);
        }
    } else if (mPaused && mNextLevelDelay < 0) {
        gGraphics.SetColor(0, 0, 0, mDim);
        gGraphics.FillRect(0, 0, 800, 600);
        gGraphics.SetWhite();
        if (Sprite* box = GameAssets::GetSprite("graphics\\PauseBox")) box->DrawCentered(400.0f, 300.0f);
    }
    gGraphics.SetWhite();
}
