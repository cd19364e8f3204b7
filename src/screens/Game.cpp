#include "screens/Game.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/CheckedReader.h"
#include "core/Random.h"
#include "core/String.h"
#include "gadgets/GadgetManager.h"
#include "gadgets/ResourceCatalog.h"
#include "game/Board.h"
#include "game/BoardThemes.h"
#include "game/BoardBlock.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "screens/GameHost.h"
#include "screens/InGameMenu.h"
#include "screens/JourneyFile.h"
#include "screens/LevelUp.h"
#include "screens/LifetimeStats.h"

namespace {

// How far below the top of a line the ink of the digits is centred, read from
// the glyph of "0" (two fifths of the line when there is no picture to read).
float DigitInkCentre(const Font& font) {
    const Image* glyph = font.CharImage('0');
    int top = -1, bottom = -1;
    for (int y = 0; glyph != nullptr && y < glyph->Height(); ++y)
        for (int x = 0; x < glyph->Width(); ++x)
            if ((*glyph->PixelAt(x, y) >> 24) > 0x60) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    if (top < 0) return font.LineHeight() * 0.4f;
    return font.CharOffset('0').second + static_cast<float>(top + bottom + 1) / 2.0f;
}

}  // namespace

Game::Game() {
    mName = "game";
    mRect = Rect{0, 0, 800, 600};
}

Game::~Game() {
    // The menu goes first, while this game is still whole.
    if (mMenu != nullptr) {
        RemoveChild(mMenu);
        InGameMenu* menu = mMenu;
        mMenu = nullptr;
        menu->ForgetGame();
        delete menu;
    }
    if (mHost != nullptr) mHost->GameClosed(this);
}

bool Game::PanelShown() const { return mHost != nullptr && mHost->LevelPanel() != nullptr; }

void Game::PanelStats(int32_t out[StatTable::kLevelCount]) const {
    // The panel's rows, top to bottom.
    static const Stat kRows[StatTable::kLevelCount] = {Stat::kGlorbsLaunched, Stat::kGlorbsPopped,  Stat::kSwitchesMade,
                                                   Stat::kRobotsCleared,  Stat::kComboCount,    Stat::kLargestCombo,
                                                   Stat::kBonusesCaught,  Stat::kMissedShots};
    for (int i = 0; i < StatTable::kLevelCount; ++i) out[i] = mLevelStats[StatTable::LevelSlot(kRows[i])];
}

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
    const int slot = StatTable::LevelSlot(stat);
    if (slot < 0) return;
    mLevelStats[slot] += add;
    if (stat == Stat::kGlorbsPopped) mTotalPopped += add;
    if (stat == Stat::kGlorbsLaunched) mTotalLaunched += add;
    if (stat == Stat::kBonusesCaught) mTotalBonuses += add;
}

void Game::CountLifetimeStat(Stat stat, int add) {
    if (mHost != nullptr) mHost->AddLifetime(stat, add);
}

void Game::MaxLifetimeStat(Stat stat, int value) {
    if (mHost != nullptr) mHost->MaxLifetime(stat, value);
}

void Game::MaxLevelStat(Stat stat, int value) {
    const int slot = StatTable::LevelSlot(stat);
    if (slot < 0) return;
    mLevelStats[slot] = std::max(mLevelStats[slot], value);
}

Board* Game::MakeBoard(const std::string& name) {
    // A name that is no theme makes no board, which ends the group there.
    return BoardThemes::Make(name, this);
}

void Game::StartLevel() {
    ResumeLevel();
    if (mHost != nullptr) mHost->CloseLevelPanel();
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
        // Keys (the pause key) go to the board (when an application routes them).
        board->TakeFocus();
        if (mHost != nullptr)
            mHost->LevelStarted(mLevels[static_cast<size_t>(mLevelIndex)], mWorld + 1, mLevelIndex + 1);
    } else {
        // The group is used up (or names no board we have): the run ends.
        mRunEnded = true;
        if (mOnRunEnded) mOnRunEnded();
    }
    ResumeLevel();
}

void Game::SaveState(JourneyFile& f) const {
    f.mScoreText = mScoreText;
    f.mProgressCount = mProgressCount;
    f.mProgressTarget = mProgressTarget;
    f.mLevelIndex = mLevelIndex;
    for (size_t i = 0; i < f.mLevelStats.size(); ++i) f.mLevelStats[i] = mLevelStats[i];
    f.mLifeScore = mLifeScore;
    f.mProgress = mProgress;
    f.mShownProgress = mShownProgress;
    f.mLevelComplete = mLevelComplete;
    f.mBoardPresent = mBoard != nullptr;
}

bool Game::LoadState(const JourneyFile& f, CheckedReader& in) {
    mLevelIndex = f.mLevelIndex;
    if (f.mBoardPresent) {
        // The level is rebuilt from its layout, keeping the progress read;
        // a level that makes no board is a damaged save, not a finished door.
        std::function<void()> onRunEnded = std::move(mOnRunEnded);
        mOnRunEnded = nullptr;
        mFreshLevel = false;
        StartLevel();
        mOnRunEnded = std::move(onRunEnded);
        mRunEnded = false;
        if (mBoard == nullptr) {
            in.Fail("the saved level makes no board");
            return false;
        }
        if (!BoardBlock::Read(*mBoard, in)) return false;
        // A level whose end was already reported reports it again.
        mBoard->RepeatLevelEnd();
        mFreshLevel = false;
    }
    // After the board: building it zeroes the statistics and sets the target.
    mScoreText = std::to_string(mScore);
    mProgressCount = f.mProgressCount;
    mProgressTarget = f.mProgressTarget;
    for (size_t i = 0; i < f.mLevelStats.size(); ++i) mLevelStats[i] = f.mLevelStats[i];
    mLifeScore = f.mLifeScore;
    mProgress = f.mProgress;
    mShownProgress = f.mShownProgress;
    mLevelComplete = f.mLevelComplete;
    return in.Ok();
}

void Game::NextLevel() {
    ++mLevelIndex;
    if (mHost != nullptr) mHost->StartTransition(GameHost::kSwitchToNextLevel);
    else StartLevel();
}

void Game::AddScore(int points) {
    if (points <= 0) return;
    mLifeScore += points;
    if (mLifeScore >= 1000000) {
        mLifeScore -= 1000000;
        ++mLives;
        ++mExtraLivesEarned;
        mLifeFlash = 250;
        if (mHost != nullptr) mHost->AddLifetime(Stat::kExtraLivesEarned, 1);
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
    if (mNextLevelDelay >= 0 || PanelShown()) return;
    PauseLevel();
    ++mLevelsWon;
    if (mHost == nullptr) {
        mNextLevelDelay = 1;
        return;
    }
    mHost->AddLifetime(Stat::kLevelsCleared, 1);
    LevelUp* panel = mHost->ShowLevelUp();
    int32_t stats[8];
    PanelStats(stats);
    if (mBoard != nullptr) panel->SetStats(stats);
    mHost->ScreenOpened("level-up");
}

void Game::OpenMenu() {
    if (mMenu == nullptr) {
        mMenu = new InGameMenu(mHost != nullptr ? mHost->Menus() : nullptr, this);
        AddChild(mMenu);
        if (mHost != nullptr) mHost->ScreenOpened("in-game menu");
    }
    PauseLevel();
}

void Game::GameOverContinue() {
    if (mHost == nullptr || mHost->TransitionRunning()) return;
    if (!mRepeatGroup) {
        // The journey is over: a score that makes the table is entered and
        // shown; the main menu then offers to go on at the same door.
        const bool entered = mHost->EndJourney();
        mHost->SkullOnNextTransition();
        mHost->StartTransition(entered ? GameHost::kSwitchToHighScores : GameHost::kSwitchToMainMenu);
        return;
    }
    mHost->SkullOnNextTransition();
    // A level played from the command line starts again with fresh lives.
    mGameOver = false;
    mGameOverFade = 0.0f;
    mScore = 0;
    mScoreText = std::to_string(mScore);
    mLifeScore = 0;
    mLives = 3;
    mLevelIndex = 0;
    mHost->StartTransition(GameHost::kSwitchToNextLevel);
}

void Game::PauseLevel() {
    if (!mPaused) mDim = 0.0f;
    if (mBoard != nullptr) mBoard->SetPaused(true);
    mPaused = true;
}

void Game::ResumeLevel() {
    if (mBoard != nullptr) mBoard->SetPaused(false);
    mPaused = false;
    if (mMenu != nullptr) {
        mMenu->ForgetGame();
        mMenu->Kill();
        mMenu = nullptr;
    }
}

void Game::TogglePause() {
    if (mGameOver || mNextLevelDelay >= 0 || mMenu != nullptr || PanelShown()) return;
    if (mPaused) ResumeLevel();
    else PauseLevel();
}

bool Game::LoseLife() {
    // (The board plays the died song.)
    --mLives;
    ++mLivesLost;
    if (mDifficulty == 1) mLives = 100;
    else if (mHost != nullptr) mHost->AddLifetime(Stat::kLivesLost, 1);
    if (mLives < 1) {
        if (!mGameOver) {
            mGameOver = true;
            mGameOverFade = 0.0f;
        }
        // A journey that has ended cannot be resumed.
        if (mHost != nullptr && !mRepeatGroup) mHost->ClearJourney();
        return true;
    }
    return false;
}

void Game::DeathPauseOver() {
    if (mHost == nullptr) {
        // No panel: show the picture for a while, then end the run or, when
        // replaying a group, start it again with fresh lives.
        mGameOverTimer = 300;
        ZeroLevelStats();
        return;
    }
    LevelUp* panel = mHost->ShowLevelUp();
    panel->SetGameOver();
    int32_t stats[8];
    PanelStats(stats);
    panel->SetStats(stats);
    ZeroLevelStats();
    mHost->ScreenOpened("game over");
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
            ResourceCatalog::Shared().Play("Sounds\\fanfare", 1.0f);
            mBoard->ProgressFull();
        }
    }
}

bool Game::Animating() {
    if (!mPaused || mDim < 0.35f) return true;
    if (mNextLevelDelay >= 0 || mGameOverTimer > 0) return true;
    return mGameOver && mGameOverFade < 1.0f;
}

void Game::Draw() {
    gGraphics.SetColor(0, 0, 0, 1);
    gGraphics.FillRect(0, 0, 800, 600);
    gGraphics.SetWhite();
}

void Game::DrawOverlay() {
    gGraphics.SetWhite();
    if (Sprite* border = ResourceCatalog::Shared().GetSprite("graphics\\UIBorder"))
        border->DrawCentered(399.0f, 300.0f);
    gGraphics.SetWhite();
    if (Sprite* fill = ResourceCatalog::Shared().GetSprite("graphics\\ProgressFill"))
        if (mShownProgress > 0.0f) fill->DrawPartial(597.0f, 8.0f, mShownProgress, 1);
    gGraphics.SetWhite();
    if (Font* font = ResourceCatalog::Shared().GetFont("Fonts\\Arial24Bold")) {
        // Centred on x 96 and, by the digits' ink, on the middle of the
        // score plate's well (y 3 to 31).
        float w = static_cast<float>(font->MeasureWidth(mScoreText));
        font->DrawText(mScoreText, 96.0f - w / 2, std::round(17.0f - DigitInkCentre(*font)));
    }
    gGraphics.SetWhite();
    if (mBoard != nullptr) {
        if (SpriteStrip* strip = ResourceCatalog::Shared().GetStrip("graphics\\PopupMenu\\InGameMenuButton", 3)) {
            const int frame = mBoard->MenuPressed() ? 2 : mBoard->MenuHover() ? 1 : 0;
            if (Sprite* s = strip->Frame(frame)) s->DrawAt(Board::kMenuButtonX, Board::kMenuButtonY);
        }
    }
    gGraphics.SetWhite();
    if (mDifficulty != 1) {
        if (mLifeFlash > 0) gGraphics.SetAlpha((std::sin(mLifeFlash * 3.0f * 3.14159265f / 180.0f) + 1.0f) / 2.0f);
        if (Sprite* icon = ResourceCatalog::Shared().GetSprite("Graphics\\LivesIcon"))
            icon->DrawCentered(769.0f, 586.0f);
        if (Font* font = ResourceCatalog::Shared().GetFont("Fonts\\ArialBlack20Bold")) {
            std::string lives = std::to_string(mLives);
            float w = static_cast<float>(font->MeasureWidth(lives));
            font->DrawText(lives, 774.0f - w / 2, 550.0f);
        }
    }
    gGraphics.SetWhite();
    if (mGameOver) {
        if (Sprite* over = ResourceCatalog::Shared().GetSprite("Graphics\\GameOver\\GameOver")) {
            gGraphics.SetAlpha(mGameOverFade);
            over->DrawCentered(400.0f, 300.0f);
        }
    } else if (mPaused && mNextLevelDelay < 0) {
        gGraphics.SetColor(0, 0, 0, mDim);
        gGraphics.FillRect(0, 0, 800, 600);
        gGraphics.SetWhite();
        if (mMenu != nullptr) {
            // Above the veil.
            mMenu->Draw();
        } else if (!(mBoard != nullptr && PanelShown())) {
            if (Sprite* box = ResourceCatalog::Shared().GetSprite("graphics\\PauseBox"))
                box->DrawCentered(400.0f, 300.0f);
        }
    }
    gGraphics.SetWhite();
}
