/*
 * Plays a group of levels on one board at a time and draws the score, lives and progress bar over
 * it. StartLevel replaces the board; the running board reports back through the BoardHost methods,
 * which change the journey's state and tell the board when a limit is reached. Update runs the
 * countdowns and lets the shown bar catch up with the real progress; a full bar is what tells the
 * board it is done. LevelWon and DeathPauseOver then hand over to the host's panel, or to a
 * countdown when there is no host.
 */
#include "screens/Game.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/Random.h"
#include "core/String.h"
#include "gadgets/GadgetManager.h"
#include "gadgets/ResourceCatalog.h"
#include "game/Board.h"
#include "game/BoardThemes.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "journey/Journey.h"
#include "journey/LifetimeStats.h"
#include "screens/GameHost.h"
#include "screens/InGameMenu.h"
#include "screens/LevelUp.h"

namespace {

// How far below the top of a line the ink of the digits is centred, read from
// the glyph of "0" (two fifths of the line when there is no picture to read).
float DigitInkCentre(const Font& font) {
    // Scans the glyph row by row for pixels whose top byte is above 0x60, so faint edge pixels do
    // not count as ink. Without a glyph the loop never runs and top stays -1, which selects the
    // fallback.
    const Image* glyph = font.CharImage('0');
    int top = -1, bottom = -1;
    for (int y = 0; glyph != nullptr && y < glyph->Height(); ++y)
        for (int x = 0; x < glyph->Width(); ++x)
            if ((*glyph->PixelAt(x, y) >> 24) > 0x60) {
                // The first inked row sets top once, while bottom moves down with each inked row.
                // One such pixel settles a row, hence the break.
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    if (top < 0) return font.LineHeight() * 0.4f;
    // The + 1 counts the last row in full: ink in rows 4 to 19 covers 4 to 20, so its middle is
    // 12. The glyph's own vertical offset in the line is added to that.
    return font.CharOffset('0').second + static_cast<float>(top + bottom + 1) / 2.0f;
}

}  // namespace

// mOwnJourney is declared before mJourney, so it already exists when its raw pointer is taken
// here.
Game::Game() : mOwnJourney(std::make_unique<Journey>()), mJourney(mOwnJourney.get()) {
    mName = "game";
    mRect = Rect{0, 0, 800, 600};
}

Game::~Game() {
    // The menu goes first, while this game is still whole.
    if (mMenu != nullptr) {
        RemoveChild(mMenu);
        // The member is cleared before the menu is told and deleted, so code that tests mMenu
        // meanwhile finds no menu.
        InGameMenu* menu = mMenu;
        mMenu = nullptr;
        menu->ForgetGame();
        delete menu;
    }
    // The journey can outlive the game, so it must not keep a pointer to this game's board.
    mJourney->SetBoard(nullptr);
    if (mHost != nullptr) mHost->GameClosed(this);
}

// Setting an outside journey frees the game's own, so a reference taken earlier from Model() is no
// longer valid. The pointer is switched before the old journey goes.
void Game::SetJourney(Journey* journey) {
    mJourney = journey != nullptr ? journey : mOwnJourney.get();
    if (journey != nullptr) mOwnJourney.reset();
}

bool Game::PanelShown() const { return mHost != nullptr && mHost->LevelPanel() != nullptr; }

void Game::PanelStats(int32_t out[StatTable::kLevelCount]) const {
    // The panel's rows, top to bottom.
    static const Stat kRows[StatTable::kLevelCount] = {Stat::kGlorbsLaunched, Stat::kGlorbsPopped,  Stat::kSwitchesMade,
                                                   Stat::kRobotsCleared,  Stat::kComboCount,    Stat::kLargestCombo,
                                                   Stat::kBonusesCaught,  Stat::kMissedShots};
    // LevelSlot is negative for a stat that has no level slot, and the result is used here as an
    // index without a test. A stat added to kRows must therefore have a slot.
    for (int i = 0; i < StatTable::kLevelCount; ++i) out[i] = mJourney->mLevelStats[static_cast<size_t>(StatTable::LevelSlot(kRows[i]))];
}

void Game::SetLevelGroup(const std::string& name, const std::vector<std::string>& levels) {
    mJourney->SetLevelGroup(name, levels);
}

void Game::ZeroLevelStats() { mJourney->ZeroLevelStats(); }

const XMLDocument* Game::LevelDocument(int index) const {
    if (mLevelDocuments == nullptr || index < 0 || index >= static_cast<int>(mLevelDocuments->size())) return nullptr;
    return &(*mLevelDocuments)[static_cast<size_t>(index)];
}

// Stats without a level slot are dropped here. The run totals are kept beside the journey's
// numbers because ZeroLevelStats clears only the latter.
void Game::CountLevelStat(Stat stat, int add) {
    const int slot = StatTable::LevelSlot(stat);
    if (slot < 0) return;
    mJourney->CountLevelStat(slot, add);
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
    if (slot >= 0) mJourney->MaxLevelStat(slot, value);
}

Board* Game::MakeBoard(const std::string& name) {
    // A name that is no theme makes no board, which ends the group there.
    return BoardThemes::Make(name, this);
}

void Game::StartLevel() {
    Journey& J = *mJourney;
    // Runs while mBoard is still the old board, and also gets rid of an open in-game menu.
    ResumeLevel();
    if (mHost != nullptr) mHost->CloseLevelPanel();
    if (mBoard != nullptr) {
        mBoard->Kill();
        mBoard = nullptr;
        J.SetBoard(nullptr);
    }
    // A cleared mFreshLevel keeps the progress the journey already holds. The flag is set again
    // here, so clearing it holds for one start.
    if (mFreshLevel) {
        J.StartLevelProgress();
        // mBoard is null at this point, so even if the journey answers true no board is told.
        AddProgress(0);
    } else {
        mFreshLevel = true;
    }
    // World 4 is always played mirrored, world 5 at random level by level.
    mMirror = J.mWorld == 3 || (J.mWorld == 4 && Random::Shared().Int(2) == 1);
    // At this difficulty the lives are filled up again at each level start.
    if (J.mDifficulty == Journey::kChildDifficulty) J.mLives = Journey::kChildLives;
    // With three levels, index 3 goes back to 0. Without mRepeatGroup it stays 3, no board is made
    // and the run ends below.
    if (mRepeatGroup && !J.mLevels.empty() && J.mLevelIndex >= static_cast<int32_t>(J.mLevels.size()))
        J.mLevelIndex = 0;
    Board* board = nullptr;
    if (J.mLevelIndex >= 0 && J.mLevelIndex < static_cast<int32_t>(J.mLevels.size()))
        board = MakeBoard(J.mLevels[static_cast<size_t>(J.mLevelIndex)]);
    if (board != nullptr) {
        // The game and the journey know the board before LoadLevel runs, so a report such as
        // AddProgress made during loading already finds mBoard.
        mBoard = board;
        J.SetBoard(board);
        AddChild(board);
        board->LoadLevel(J.mLevels[static_cast<size_t>(J.mLevelIndex)]);
        board->BuildTitle();
        board->BeginPlay();
        // Keys (the pause key) go to the board (when an application routes them).
        board->TakeFocus();
        if (mHost != nullptr) mHost->PlayMusic(WorldMusic(J.mWorld));
        // World and level are stored from 0 and announced from 1: mWorld 3 with mLevelIndex 0 is
        // told as world 4, level 1.
        if (mHost != nullptr)
            mHost->LevelStarted(J.mLevels[static_cast<size_t>(J.mLevelIndex)], J.mWorld + 1, J.mLevelIndex + 1);
    } else {
        // The group is used up (or names no board we have): the run ends.
        mRunEnded = true;
        if (mOnRunEnded) mOnRunEnded();
    }
    // Repeated because mBoard has changed since the first call: now the new board is told that it
    // is not paused.
    ResumeLevel();
}

Board* Game::RebuildLevel() {
    // The saved progress is kept; the level is not announced as won again.
    std::function<void()> onRunEnded = std::move(mOnRunEnded);
    // A moved-from std::function has no specified content, so it is emptied explicitly. StartLevel
    // tests it and then stays silent if no board can be made; the caller learns that from the null
    // result.
    mOnRunEnded = nullptr;
    mFreshLevel = false;
    StartLevel();
    mOnRunEnded = std::move(onRunEnded);
    mRunEnded = false;
    mFreshLevel = false;
    return mBoard;
}

// The index goes up first because StartLevel reads it, and it may run past the last level;
// StartLevel deals with that.
void Game::NextLevel() {
    ++mJourney->mLevelIndex;
    if (mHost != nullptr) mHost->StartTransition(GameHost::kSwitchToNextLevel);
    else StartLevel();
}

void Game::AddScore(int points) {
    // The journey answers true when the points earned an extra life; the rest of the method only
    // records and shows that life.
    if (!mJourney->AddScore(points)) return;
    ++mExtraLivesEarned;
    mLifeFlash = 250;
    if (mHost != nullptr) mHost->AddLifetime(Stat::kExtraLivesEarned, 1);
}

void Game::AddProgress(int amount) {
    // The journey is asked first, so progress counts even while there is no board to tell.
    if (mJourney->AddProgress(amount) && mBoard != nullptr) mBoard->ReachProgress();
}

void Game::SetProgressTarget(int target) { mJourney->SetProgressTarget(target); }

void Game::LevelWon() {
    // A second report of the same win is ignored while the countdown runs or the panel is up;
    // otherwise the level would be counted twice.
    if (mNextLevelDelay >= 0 || PanelShown()) return;
    PauseLevel();
    ++mLevelsWon;
    if (mHost == nullptr) {
        // Lasts two updates: the first takes 1 to 0, the second 0 to -1, which calls NextLevel. -1
        // means that no countdown runs.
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
    // Only one menu exists at a time; ResumeLevel kills it and clears mMenu, after which a new one
    // can be opened.
    if (mMenu == nullptr) {
        mMenu = new InGameMenu(mHost != nullptr ? mHost->Menus() : nullptr, this);
        AddChild(mMenu);
        if (mHost != nullptr) mHost->ScreenOpened("in-game menu");
    }
    PauseLevel();
}

void Game::GameOverContinue() {
    // Ignored while a transition runs, so pressing twice does not end the journey twice.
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
    mJourney->ResetScoreAndLives();
    mJourney->mLevelIndex = 0;
    mHost->StartTransition(GameHost::kSwitchToNextLevel);
}

void Game::PauseLevel() {
    // The veil starts from clear only when play was running. Opening the menu on a paused level
    // keeps the darkness already reached.
    if (!mPaused) mDim = 0.0f;
    if (mBoard != nullptr) mBoard->SetPaused(true);
    mPaused = true;
}

void Game::ResumeLevel() {
    if (mBoard != nullptr) mBoard->SetPaused(false);
    mPaused = false;
    if (mMenu != nullptr) {
        // The menu is cut off from the game before it is killed, and mMenu is cleared so that
        // DrawOverlay no longer draws it.
        mMenu->ForgetGame();
        mMenu->Kill();
        mMenu = nullptr;
    }
}

void Game::TogglePause() {
    // These states hold the level paused for their own reasons; a resume from here would set it
    // running under the panel or the countdown.
    if (mGameOver || mNextLevelDelay >= 0 || mMenu != nullptr || PanelShown()) return;
    if (mPaused) ResumeLevel();
    else PauseLevel();
}

bool Game::LoseLife() {
    // (The board plays the died song.)
    ++mLivesLost;
    // Lives lost at child difficulty count in the run total but not in the lifetime statistics.
    if (mJourney->mDifficulty != Journey::kChildDifficulty && mHost != nullptr)
        mHost->AddLifetime(Stat::kLivesLost, 1);
    // The journey's save is emptied when the last life goes.
    if (!mJourney->LoseLife()) return false;
    if (!mGameOver) {
        mGameOver = true;
        mGameOverFade = 0.0f;
    }
    return true;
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
    // The numbers are copied out before ZeroLevelStats clears them.
    int32_t stats[8];
    PanelStats(stats);
    panel->SetStats(stats);
    ZeroLevelStats();
    mHost->ScreenOpened("game over");
}

void Game::Update() {
    // Paused or in the menu the music steps back; the level-up panel keeps it.
    if (mHost != nullptr) mHost->DuckMusic(mMenu != nullptr || (mPaused && !PanelShown() && !mGameOver));
    Journey& J = *mJourney;
    // Both countdowns come before the mPaused test, because LevelWon pauses the level and its
    // countdown must still run.
    if (mNextLevelDelay >= 0 && --mNextLevelDelay < 0) {
        NextLevel();
        return;
    }
    // Of the 300 set by DeathPauseOver, the 300th update reaches 0 and acts. Both 0 and -1 count
    // as not running.
    if (mGameOverTimer > 0 && --mGameOverTimer == 0) {
        mGameOverTimer = -1;
        if (mRepeatGroup) {
            mGameOver = false;
            mGameOverFade = 0.0f;
            mJourney->ResetScoreAndLives();
            mJourney->mLevelIndex = 0;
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
    // The shown bar moves by at most 0.01 an update and min stops it on the target: from 0.495
    // towards 0.5 it lands on 0.5.
    if (J.mShownProgress < J.mProgress) J.mShownProgress = std::min(J.mProgress, J.mShownProgress + 0.01f);
    if (J.mShownProgress >= 1.0f) {
        J.mShownProgress = 1.0f;
        // This point is reached on each unpaused update while the bar is full, so a board that
        // already reports itself full is not told again.
        if (mBoard != nullptr && !mBoard->ProgressIsFull()) {
            J.mLevelComplete = true;
            ResourceCatalog::Shared().Play("Sounds\\fanfare", 1.0f);
            mBoard->ProgressFull();
        }
    }
}

bool Game::Animating() {
    // 0.35 has to match the limit in Update: with a higher value here the veil would never count
    // as settled.
    if (!mPaused || mDim < 0.35f) return true;
    if (mNextLevelDelay >= 0 || mGameOverTimer > 0) return true;
    return mGameOver && mGameOverFade < 1.0f;
}

void Game::Draw() {
    gGraphics.SetColor(0, 0, 0, 1);
    gGraphics.FillRect(0, 0, 800, 600);
    gGraphics.SetWhite();
}

// Drawing order is depth: the veil comes after border, bar, score and lives so that it darkens
// them. White is set again between parts so that one part's colour or alpha does not carry over to
// the next.
void Game::DrawOverlay() {
    const Journey& J = *mJourney;
    gGraphics.SetWhite();
    if (Sprite* border = ResourceCatalog::Shared().GetSprite("graphics\\UIBorder"))
        border->DrawCentered(399.0f, 300.0f);
    gGraphics.SetWhite();
    if (Sprite* fill = ResourceCatalog::Shared().GetSprite("graphics\\ProgressFill"))
        if (J.mShownProgress > 0.0f) fill->DrawPartial(597.0f, 8.0f, J.mShownProgress, 1);
    gGraphics.SetWhite();
    if (Font* font = ResourceCatalog::Shared().GetFont("Fonts\\Arial24Bold")) {
        // Centred on x 96 and, by the digits' ink, on the middle of the
        // score plate's well (y 3 to 31).
        float w = static_cast<float>(font->MeasureWidth(J.mScoreText));
        // Rounding keeps the text on a whole pixel: an ink centre of 12.5 gives 4.5, drawn at 5.
        font->DrawText(J.mScoreText, 96.0f - w / 2, std::round(17.0f - DigitInkCentre(*font)));
    }
    gGraphics.SetWhite();
    if (mBoard != nullptr) {
        if (SpriteStrip* strip = ResourceCatalog::Shared().GetStrip("graphics\\PopupMenu\\InGameMenuButton", 3)) {
            const int frame = mBoard->MenuPressed() ? 2 : mBoard->MenuHover() ? 1 : 0;
            if (Sprite* s = strip->Frame(frame)) s->DrawAt(Board::kMenuButtonX, Board::kMenuButtonY);
        }
    }
    gGraphics.SetWhite();
    if (J.mDifficulty != 1) {
        // The alpha swings between 0 and 1, one pulse per 120 updates. At 250 the angle is 750
        // degrees, its sine 0.5 and the alpha 0.75; at 0 the icon is plain again.
        if (mLifeFlash > 0) gGraphics.SetAlpha((std::sin(mLifeFlash * 3.0f * 3.14159265f / 180.0f) + 1.0f) / 2.0f);
        if (Sprite* icon = ResourceCatalog::Shared().GetSprite("Graphics\\LivesIcon"))
            icon->DrawCentered(769.0f, 586.0f);
        if (Font* font = ResourceCatalog::Shared().GetFont("Fonts\\ArialBlack20Bold")) {
            std::string lives = std::to_string(J.mLives);
            float w = static_cast<float>(font->MeasureWidth(lives));
            font->DrawText(lives, 774.0f - w / 2, 550.0f);
        }
    }
    gGraphics.SetWhite();
    // The game-over picture takes the place of the veil, the menu and the pause box. The countdown
    // after a win without a host shows none of them either.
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
