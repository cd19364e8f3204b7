#include "app/GlorbBurstersApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "audio/Audio.h"
#include "core/CheckedReader.h"
#include "core/Console.h"
#include "core/IOBuffer.h"
#include "core/Product.h"
#include "core/Random.h"
#include "core/String.h"
#include "gadgets/Button.h"
#include "gadgets/InfoBox.h"
#include "game/Board.h"
#include "game/LevelConfig.h"
#include "graphics/FXImage.h"
#include "graphics/Graphics.h"
#include "platform/IClock.h"
#include "platform/SystemMessageBox.h"
#include "screens/DifficultyMenu.h"
#include "screens/EnterYourName.h"
#include "screens/Game.h"
#include "screens/HSMenu.h"
#include "screens/LevelUp.h"
#include "screens/MainMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/TitleScreen.h"
#include "screens/Transition.h"
#include "screens/UserMenu.h"

const int GlorbBurstersApp::kPieceRects[3][4] = {{0, 0, 67, 58}, {67, 0, 68, 58}, {135, 0, 65, 58}};

GlorbBurstersApp::GlorbBurstersApp() {
    // The game and the controls find resources through the application's
    // catalogue from now on.
    mCache.SetPreloaded(this);
    ResourceCatalog::Install(&mCache);
    SetName(Product::Name());
    SetVersion("1.00");
    mDebugKeys = false;
    mDebugMode = false;
}

GlorbBurstersApp::~GlorbBurstersApp() {
    Log("%s", mLevelPlay.Summary(mGame, mUpdateCount.load()).c_str());
    // The loader may still be filling the members below.
    mStopLoading = true;
    if (mLoader.joinable()) mLoader.join();
    // The journey where it stands, the statistics, the profile list and the
    // high scores outlive the run.
    if (mReady) {
        SaveJourney();
        SaveStats();
    }
    mProfiles.Save();
    if (mReady) mJourney.mHighScores.Save();
    // Screens go before the resources they draw.
    if (mTitleScreen) {
        TitleScreen* title = mTitleScreen;
        mGadgets.Remove(title);
        delete title;  // clears mTitleScreen
    }
    mGadgets.Purge();
    DropScreen(mTransition);
    DropScreen(mLevelUp);
    DropScreen(mOptionsMenu);
    DropScreen(mMainMenu);
    DropScreen(mGame);
    DropScreen(mHSMenu);
    DropScreen(mTemple);
    mHSMenu = nullptr;
    mTemple = nullptr;
    mTransition = nullptr;
    mLevelUp = nullptr;
    mOptionsMenu = nullptr;
    mMainMenu = nullptr;
    mGame = nullptr;
    mCache.Release();
    if (&ResourceCatalog::Shared() == &mCache) ResourceCatalog::Install(nullptr);
    if (gGraphics.CurrentPages()) gGraphics.SetCurrentPages(nullptr);
}

void GlorbBurstersApp::Init(const std::vector<std::string>& args) {
    gGraphics.SetDefaults();
    gGraphics.SetLogicalSize(800, 600);
    mLevelPlay.Parse(args);
    mLevelPlay.mPrepareGame = [this](Game& game) {
        game.SetHost(this);
        if (mReady) game.SetLevelDocuments(&mLevelDocuments);
    };
    mLevelPlay.mTempleButton = [this]() -> Button* {
        return Listed(mTemple) && !mTemple->IsKilled() && mTransition == nullptr ? mTemple->ButtonToGoOn() : nullptr;
    };
    mFast = mLevelPlay.mFast;
    mUpdatesWaitForLoading = mLevelPlay.Active();
    App::Init(args);
    if (mQuit) return;
    ShuffleAtStart();
    // The title screen shows from the first frame, while the loader runs.
    TitleScreen* title = new TitleScreen(this);
    mGadgets.Add(title);
    ScreenOpened("title");
}

void GlorbBurstersApp::ShuffleAtStart() {
    // A generator of its own leaves the game's sequence as it was.
    Random start(mOptions.hasSeed ? mOptions.seed
                                  : static_cast<int32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    mJourney.Shuffle(start);
}

void GlorbBurstersApp::SetActive(bool active) {
    App::SetActive(active);
    // Losing the focus pauses a level in play (the open menu pauses it already).
    if (!active && mGame != nullptr && mGame->mMenu == nullptr && !mGame->mGameOver && !mLevelPlay.mBot)
        mGame->PauseLevel();
}

void GlorbBurstersApp::PadRemoved(int count) {
    App::PadRemoved(count);
    if (mGame != nullptr && mGame->mMenu == nullptr && !mGame->mGameOver && !mGame->mPaused && !mGame->PanelShown()) {
        mGame->PauseLevel();
        Log("Paused: the controller was disconnected");
    }
}

void GlorbBurstersApp::PostUpdate() {
    // A short rumble on a pad when a life is lost.
    if (mGame != mRumbleGame) {
        mRumbleGame = mGame;
        mRumbleLives = mGame != nullptr ? mGame->mLivesLost : 0;
    } else if (mGame != nullptr && mGame->mLivesLost > mRumbleLives) {
        mRumbleLives = mGame->mLivesLost;
        Pads().Rumble(0xC000, 250);
    }
    const bool hadGame = mGame != nullptr;
    mLevelPlay.AfterUpdate(*this, mGame, mLevelUp, mTransition != nullptr);
    // A level started from the command line replaces the title screen.
    if (!hadGame && mGame != nullptr && mTitleScreen != nullptr) mTitleScreen->Kill();
    if (mDoorFinished && mTransition == nullptr) DoorFinished();
}

// ------------------------------------------------------------- screens

void GlorbBurstersApp::ScreenOpened(const std::string& name) { Log("Screen: %s", name.c_str()); }

void GlorbBurstersApp::PlayMusic(MusicPiece piece) { Audio::Instance().PlayMusic(piece); }

void GlorbBurstersApp::DuckMusic(bool ducked) { Audio::Instance().SetMusicDucked(ducked); }

void GlorbBurstersApp::DropScreen(Gadget* screen) {
    if (screen == nullptr) return;
    mGadgets.Remove(screen);
    if (screen->mParent != nullptr) screen->mParent->RemoveChild(screen);
    delete screen;
}

void GlorbBurstersApp::StartTransition(int code) {
    if (mTransition != nullptr) return;
    new Transition(this, code);  // lists itself with the screens
}

void GlorbBurstersApp::TransitionStarted(Transition& transition) {
    mTransition = &transition;
    mGadgets.Add(&transition);
}

void GlorbBurstersApp::TransitionEnded(Transition& transition) {
    if (mTransition == &transition) mTransition = nullptr;
}

bool GlorbBurstersApp::SwitchCovered(Transition& transition, int code) {
    // The screens built by the switch must not be refused as if a transition
    // were still running.
    mTransition = nullptr;
    SwitchScreens(code);
    mTransition = &transition;
    // Back on top of whatever the switch put up.
    mGadgets.Remove(&transition);
    mGadgets.Add(&transition);
    ResetTimer();
    return CanDrawNow();
}

bool GlorbBurstersApp::TakeSkullTransition() {
    const bool skull = mSkullTransition;
    mSkullTransition = false;
    return skull;
}

void GlorbBurstersApp::TitleClosed(TitleScreen* screen) {
    if (mTitleScreen == screen) mTitleScreen = nullptr;
}

float GlorbBurstersApp::LoadBarFraction() const {
    return std::clamp(static_cast<float>(mLoadProgress.load()) / LoadBarSteps(), 0.0f, 1.0f);
}

void GlorbBurstersApp::MainMenuClosed(MainMenu* menu) {
    if (mMainMenu == menu) mMainMenu = nullptr;
}

void GlorbBurstersApp::OptionsClosed(OptionsMenu* panel) {
    if (mOptionsMenu == panel) mOptionsMenu = nullptr;
}

void GlorbBurstersApp::LevelPanelClosed(LevelUp* panel) {
    if (mLevelUp == panel) mLevelUp = nullptr;
}

void GlorbBurstersApp::CloseLevelPanel() {
    if (mLevelUp == nullptr) return;
    mLevelUp->Kill();
    mLevelUp = nullptr;
}

void GlorbBurstersApp::GameClosed(Game* game) {
    if (mGame == game) mGame = nullptr;
    // The lifetime counters of the game that ends are kept.
    if (mReady) SaveStats();
}

void GlorbBurstersApp::LevelStarted(const std::string& level, int world, int levelNumber) {
    ScreenOpened(level);
    mLevelPlay.mStage = std::to_string(world) + "-" + std::to_string(levelNumber);
}

bool GlorbBurstersApp::EndJourney() {
    mAskContinueAtDoor = true;
    return EnterHighScore();
}

void GlorbBurstersApp::StartNewJourney(int difficulty) {
    DropTemple();
    mJourney.Choose(difficulty, Random::Shared());
}

void GlorbBurstersApp::ResetScoreAndLives() { mJourney.ResetScoreAndLives(); }

bool GlorbBurstersApp::TakeContinueAtDoorQuestion() {
    const bool ask = mAskContinueAtDoor;
    mAskContinueAtDoor = false;
    return ask;
}

void GlorbBurstersApp::SwitchScreens(int code) {
    switch (code) {
        case kSwitchToGame:
            ShowGame();
            break;
        case kSwitchToMainMenu:
            ShowMainMenu();
            break;
        case kSwitchToHighScores:
            ShowHighScores();
            break;
        case kSwitchToNextLevel:
            if (mGame != nullptr) mGame->StartLevel();
            break;
        case kSwitchToTemple:
            ShowTemple();
            break;
        default:
            break;
    }
    // A door that ran out of levels while the screen is covered ends here too.
    if (mDoorFinished) DoorFinished();
}

bool GlorbBurstersApp::Listed(Gadget* screen) { return screen != nullptr && mGadgets.Objects().IndexOf(screen) >= 0; }

void GlorbBurstersApp::CloseScreens() {
    if (mLevelUp != nullptr) {
        mLevelUp->Kill();
        mLevelUp = nullptr;
    }
    if (mTitleScreen != nullptr) mTitleScreen->Kill();
    if (mMainMenu != nullptr) {
        mMainMenu->Kill();
        mMainMenu = nullptr;
    }
    if (mHSMenu != nullptr) {
        mHSMenu->Kill();
        mHSMenu = nullptr;
    }
    if (!mResumeIntoLevel) DiscardGame();
    // The journey keeps the doors while other screens show.
    if (mTemple != nullptr) {
        DifficultyMenu* temple = mTemple;
        mTemple = nullptr;
        DropScreen(temple);
    }
}

void GlorbBurstersApp::ShowMainMenu() {
    CloseScreens();
    mMainMenu = new MainMenu(this);
    mGadgets.Add(mMainMenu);
    ScreenOpened("main menu");
}

void GlorbBurstersApp::ShowHighScores() {
    CloseScreens();
    mHSMenu = new HSMenu(this);
    mGadgets.Add(mHSMenu);
    ScreenOpened("high scores");
}

void GlorbBurstersApp::ShowTemple(bool doorCompleted) {
    CloseScreens();
    // Without a journey under way a new one begins: the first door, score
    // and lives afresh, and the level settings of the first world.
    mJourney.Begin();
    if (doorCompleted) mJourney.DoorCompleted();
    mTemple = new DifficultyMenu(this);
    mGadgets.Add(mTemple);
    mTemple->ResetForShowing();
    ScreenOpened("temple");
}

void GlorbBurstersApp::DropTemple() {
    mJourney.Drop();
    if (mTemple == nullptr) return;
    DifficultyMenu* temple = mTemple;
    mTemple = nullptr;
    DropScreen(temple);
}

void GlorbBurstersApp::SelectLevelGroup() {
    if (mGame == nullptr) return;
    if (mResetLevelIndex) mJourney.mLevelIndex = 0;
    for (const LevelGroup& group : mLevelGroups) {
        if (SameTextNoCase(group.name, mJourney.mDoorGroup)) {
            mGame->SetLevelGroup(group.name, group.levels);
            break;
        }
    }
}

void GlorbBurstersApp::DiscardGame() {
    if (mGame == nullptr) return;
    Game* game = mGame;
    mGame = nullptr;
    mLevelPlay.Absorb(*game);
    // A game that never reached the screens (a resume that went wrong) has no
    // manager to delete it.
    if (Listed(game)) game->Kill();
    else DropScreen(game);
}

void GlorbBurstersApp::MakeGame() {
    Game* game = new Game;
    game->SetHost(this);
    game->SetJourney(&mJourney);
    game->SetLevelDocuments(&mLevelDocuments);
    game->mOnRunEnded = [this] { mDoorFinished = true; };
    mGame = game;
}

void GlorbBurstersApp::ShowGame() {
    CloseScreens();
    if (mGame == nullptr) MakeGame();
    if (mResumeIntoLevel) {
        mResumeIntoLevel = false;
    } else {
        SelectLevelGroup();
        mGame->StartLevel();
    }
    mGame->mFreshLevel = true;
    if (mGame != nullptr && !Listed(mGame)) mGadgets.Add(mGame);
}

void GlorbBurstersApp::DoorFinished() {
    mDoorFinished = false;
    Log("Door %s finished", mJourney.mDoorGroup.c_str());
    ShowTemple(true);
}

void GlorbBurstersApp::DoorChosen(const std::string& groupName) {
    if (TransitionRunning()) return;
    mResetLevelIndex = true;
    mJourney.ChooseDoor(groupName);
    StartTransition(kSwitchToGame);
}

void GlorbBurstersApp::TempleBackToMainMenu() {
    if (TransitionRunning()) return;
    SaveJourney();
    StartTransition(kSwitchToMainMenu);
}

void GlorbBurstersApp::JourneyWon() {
    if (TransitionRunning()) return;
    ClearJourney();
    EnterHighScore();
    StartTransition(kSwitchToHighScores);
}

bool GlorbBurstersApp::EnterHighScore() {
    HighScoreList& table = mJourney.mHighScores;
    const int32_t score = mJourney.mScore;
    if (!table.Qualifies(score)) return false;
    EnterYourName* dialog = new EnterYourName;
    mGadgets.Add(dialog);
    ScreenOpened("enter your name");
    dialog->RunModal();
    // Left without a name (the program quit meanwhile): nothing is entered
    // under a name the player never typed.
    const std::string name = dialog->mAcceptedName;
    dialog->Kill();
    if (name.empty()) return true;
    mHighScoreRank = table.RankOf(score);
    table.Insert(name, score);
    return true;
}

Sprite* GlorbBurstersApp::DoorSprite(int index) {
    if (index == DifficultyMenu::kWorld5Door) return mWorld5Door.Width() > 0 ? &mWorld5Door : nullptr;
    if (index < 0 || index >= 12) return nullptr;
    Sprite& door = mDoorSprites[static_cast<size_t>(index)];
    return door.Width() > 0 ? &door : nullptr;
}

const Image* GlorbBurstersApp::DoorImage(int index) {
    if (index == DifficultyMenu::kWorld5Door) return mWorld5DoorImage.IsEmpty() ? nullptr : &mWorld5DoorImage;
    if (index < 0 || index >= 12) return nullptr;
    const Image& door = mDoorImages[static_cast<size_t>(index)];
    return door.IsEmpty() ? nullptr : &door;
}

const Image* GlorbBurstersApp::ShatterMask(int slot) {
    if (slot < 0 || slot > 2) return nullptr;
    const Image& mask = mShatterMasks[static_cast<size_t>(slot)];
    return mask.IsEmpty() ? nullptr : &mask;
}

// ------------------------------------------------------------- the saved journey

std::string GlorbBurstersApp::JourneyPath() {
    // Without a user folder the profile's files would land at the top of the
    // file system.
    if (mProfiles.Count() <= 0 || mProfiles.UserFolder().IsEmpty()) return {};
    return mProfiles.ProfileFile("Journey.SAV").c_str();
}

bool GlorbBurstersApp::HasSavedJourney() { return Journey::HasSaved(JourneyPath()); }

void GlorbBurstersApp::ClearJourney() { Journey::Clear(JourneyPath()); }

void GlorbBurstersApp::SaveJourney() {
    if (!Listed(mGame) && !Listed(mTemple)) return;
    const std::string path = JourneyPath();
    // A journey that has ended is not saved again: its file was emptied at
    // the last life.
    const bool over = mGame != nullptr && mGame->mGameOver;
    if (!path.empty() && !over && !mJourney.Save(path, mGame != nullptr))
        Log("Journey: could not save %s", path.c_str());
    DiscardGame();
}

void GlorbBurstersApp::WriteJourney(IOBuffer& out) const { mJourney.Write(out, mGame != nullptr); }

void GlorbBurstersApp::LoadJourney() {
    if (TransitionRunning()) return;
    DiscardGame();
    mResetLevelIndex = false;
    std::string why;
    // The saved level is rebuilt by a game of the current door.
    const Journey::Resume resume = mJourney.Load(
        JourneyPath(),
        [this]() -> Board* {
            MakeGame();
            SelectLevelGroup();
            return mGame->RebuildLevel();
        },
        &why);
    switch (resume) {
        case Journey::Resume::kNothing:
            // No journey of a known format: nothing starts.
            DiscardGame();
            return;
        case Journey::Resume::kLevel:
            mResumeIntoLevel = true;
            StartTransition(kSwitchToGame);
            return;
        case Journey::Resume::kTemple:
            // A game without a level (its door used up) is not kept.
            StartTransition(kSwitchToTemple);
            return;
        case Journey::Resume::kDamaged:
            Log("Journey: the save cannot be used (%s); a new journey starts", why.c_str());
            mResumeIntoLevel = false;
            CloseScreens();
            DropTemple();
            StartTransition(kSwitchToTemple);
            return;
    }
}

void GlorbBurstersApp::LoadStats() {
    if (mProfiles.Count() <= 0 || mProfiles.UserFolder().IsEmpty()) {
        mJourney.mStats = LifetimeStats{};
        return;
    }
    mJourney.LoadStats(mProfiles.ProfileFile("Stats.DAT").c_str());
}

void GlorbBurstersApp::SaveStats() {
    if (mProfiles.Count() <= 0 || mProfiles.UserFolder().IsEmpty()) return;
    if (!mJourney.SaveStats(mProfiles.ProfileFile("Stats.DAT").c_str())) Log("Statistics: could not be saved");
}

void GlorbBurstersApp::ShowOptions() {
    if (mOptionsMenu == nullptr) mOptionsMenu = new OptionsMenu(this);
    mGadgets.Remove(mOptionsMenu);
    mGadgets.Add(mOptionsMenu);
    ScreenOpened("options");
}

LevelUp* GlorbBurstersApp::ShowLevelUp() {
    if (mLevelUp == nullptr) {
        mLevelUp = new LevelUp(this);
        mGadgets.Add(mLevelUp);
    }
    return mLevelUp;
}

int GlorbBurstersApp::RunProfileScreen(bool startUp) {
    // The automatic check after the main menu appears shows nothing once a
    // profile exists.
    if (startUp && mProfiles.Count() > 0) return 0;
    ScreenOpened("profiles");
    // The counters go to the profile that was current before any change,
    // and the chosen profile's come back.
    SaveStats();
    const int result = UserMenu::Open(this, startUp);
    LoadStats();
    return result;
}

void GlorbBurstersApp::ShowNotice(const std::string& caption, const std::string& text) {
    ShowMessageBox(caption, text, "OK");
}

void GlorbBurstersApp::Quit() {
    mStopLoading = true;
    App::Quit();
}

std::string GlorbBurstersApp::GetExtendedInfo() { return {}; }

// ---------------------------------------------------------------- the load order

namespace {

// What one row of the load order makes, and how many loading-bar steps it
// counts.
enum class LoadKind {
    kPlayerData,   // the profiles (1 step)
    kBallStrip,    // strip `index` of the colour shuffle, 90 frames (1)
    kSprite,       // (1)
    kSpriteQuiet,  // a picture that counts no step (0)
    kStrip,        // `frames` frames side by side (1)
    kButtonStrip,  // path + "1".."3" joined into a three-frame strip (3, +1 for the join)
    kMirrored,     // the picture and its left-right flip (1)
    kDoorPieces,   // the three door pieces of world `index` (2)
    kMaskPieces,   // the three shatter masks (2)
    kWorld5Door,   // the whole world 5 door (1)
    kSound,        // with `voices` extra voices (1)
    kBallPicture,  // the still picture of ball `index` (1)
    kFont,         // (1)
    kLevelFile,    // world file `index` (1)
    kLevelOrder,   // the level groups (1)
    kDone,         // the last step (1)
};

// Pictures are built into one page set at a time; from the sounds on they
// get textures of their own.
enum class PageSet { kNone, kGame, kProfile, kMenu, kPopup, kTemple };

struct LoadEntry {
    LoadKind kind;
    const char* path;
    PageSet pages;
    int frames = 0;        // strips
    int voices = 0;        // sounds: extra voices
    int index = 0;         // ball strips and pictures, doors, level files
    bool joinStep = true;  // button strips: the join counts a step
    bool barFull = false;  // the loading bar is full after this row
};

using K = LoadKind;
using P = PageSet;

// The order matters: the title screen draws the ball strips as soon as
// they are complete, and the loading bar fills after the options menu.
const LoadEntry kLoadOrder[] = {
    // The player's data. The high-score table and statistics arrive with
    // their screens; the step still counts.
    {K::kPlayerData, "", P::kNone},

    // The game's page set: balls, robot, launcher, bonuses and effects.
    {K::kBallStrip, "", P::kGame, 90, 0, 0},
    {K::kBallStrip, "", P::kGame, 90, 0, 1},
    {K::kBallStrip, "", P::kGame, 90, 0, 2},
    {K::kBallStrip, "", P::kGame, 90, 0, 3},
    {K::kBallStrip, "", P::kGame, 90, 0, 4},
    {K::kBallStrip, "", P::kGame, 90, 0, 5},
    {K::kBallStrip, "", P::kGame, 90, 0, 6},
    {K::kBallStrip, "", P::kGame, 90, 0, 7},
    {K::kStrip, "graphics\\Robot", P::kGame, 90},
    {K::kSprite, "Graphics\\GemHalo", P::kGame},
    {K::kSprite, "Graphics\\LivesIcon", P::kGame},
    {K::kSprite, "Graphics\\REDO", P::kGame},
    {K::kSprite, "Graphics\\Swirl", P::kGame},
    {K::kSprite, "graphics\\Launcher", P::kGame},
    {K::kSprite, "graphics\\LauncherLight", P::kGame},
    {K::kStrip, "graphics\\Coin", P::kGame, 6},
    {K::kStrip, "Graphics\\BonusItems", P::kGame, 5},
    {K::kSprite, "graphics\\PauseBox", P::kGame},
    {K::kSprite, "graphics\\ProgressFill", P::kGame},
    {K::kSprite, "graphics\\WickSegment", P::kGame},
    {K::kSprite, "graphics\\Spark", P::kGame},
    {K::kSprite, "graphics\\Poof", P::kGame},
    {K::kSprite, "graphics\\Bomb", P::kGame},
    {K::kSprite, "graphics\\explosion", P::kGame},
    {K::kSprite, "graphics\\Smoke1", P::kGame},
    {K::kSprite, "graphics\\Smoke2", P::kGame},
    {K::kSprite, "graphics\\Smoke3", P::kGame},
    {K::kSprite, "graphics\\Star1", P::kGame},
    {K::kSprite, "graphics\\Star2", P::kGame},
    {K::kSprite, "graphics\\Star3", P::kGame},
    {K::kSprite, "graphics\\Halo", P::kGame},
    {K::kSprite, "graphics\\Speck", P::kGame},
    {K::kStrip, "graphics\\fireball", P::kGame, 20},
    // The in-game menu's button is on every board: with the game's pictures,
    // the in-game menu's own page need not be on the device during play.
    {K::kStrip, "graphics\\PopupMenu\\InGameMenuButton", P::kGame, 3},

    // The profile screen's page set, which also holds the dialog pictures.
    {K::kSprite, "Graphics\\usermenu\\currentuser", P::kProfile},
    {K::kSprite, "Graphics\\usermenu\\changeuser", P::kProfile},
    {K::kSprite, "Graphics\\usermenu\\userscreen", P::kProfile},
    {K::kButtonStrip, "Graphics\\usermenu\\createuser", P::kProfile, 3},
    {K::kButtonStrip, "Graphics\\usermenu\\Deleteuser", P::kProfile, 3},
    {K::kButtonStrip, "Graphics\\usermenu\\Selectuser", P::kProfile, 3},
    {K::kButtonStrip, "Graphics\\usermenu\\Cancel", P::kProfile, 3, 0, 0, false},
    {K::kSprite, "Graphics\\usermenu\\newuser", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\INFOBOX", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\OK1", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\OK2", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\OK3", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\YES1", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\YES2", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\YES3", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\NO1", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\NO2", P::kProfile},
    {K::kSprite, "Graphics\\DialogBox\\NO3", P::kProfile},
    {K::kSprite, "graphics\\optionsmenu\\DONEDOWN", P::kProfile},
    {K::kSprite, "graphics\\optionsmenu\\DONEHILITE", P::kProfile},

    // The menus' page set.
    {K::kSprite, "graphics\\diff\\ChooseDifficultyBackground", P::kMenu},
    {K::kSprite, "graphics\\diff\\Apocaplypse", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\HighScoresNormal", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\HighScoresHilite", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\ResumeGameNormal", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\NewGameNormal", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\NewGameHilite", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\OptionsHilite", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\ResumeGameHilite", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\OptionsNormal", P::kMenu},
    {K::kSprite, "graphics\\diff\\Normal", P::kMenu},
    {K::kSprite, "graphics\\diff\\Child", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\ExitGameNormal", P::kMenu},
    {K::kSprite, "graphics\\mainmenu\\ExitGameHilite", P::kMenu},

    // The in-game menu's page set.
    {K::kSprite, "graphics\\PopupMenu\\PopupBackground", P::kPopup},
    {K::kSprite, "graphics\\PopupMenu\\BackToGame", P::kPopup},
    {K::kSprite, "graphics\\PopupMenu\\BackToGameHilite", P::kPopup},
    {K::kSprite, "graphics\\PopupMenu\\BackToMainMenu", P::kPopup},
    {K::kSprite, "graphics\\PopupMenu\\BackToMainMenuHilite", P::kPopup},
    {K::kSprite, "graphics\\PopupMenu\\BackToTemple", P::kPopup},
    {K::kSprite, "graphics\\PopupMenu\\BackToTempleHilite", P::kPopup},

    // The temple's page set: scenery, doors, the win pictures and the score
    // screen's titles.
    {K::kMirrored, "Graphics\\TempleScreen\\BackgroundTree", P::kTemple},
    {K::kSprite, "Graphics\\TempleScreen\\Stairs", P::kTemple},
    {K::kMirrored, "Graphics\\TempleScreen\\ForegroundLeaves", P::kTemple},
    {K::kMirrored, "Graphics\\TempleScreen\\BackgroundLeaf", P::kTemple},
    {K::kSpriteQuiet, "Graphics\\TempleScreen\\World1", P::kTemple},
    {K::kSpriteQuiet, "Graphics\\TempleScreen\\World2", P::kTemple},
    {K::kSpriteQuiet, "Graphics\\TempleScreen\\World3", P::kTemple},
    {K::kSpriteQuiet, "Graphics\\TempleScreen\\World4", P::kTemple},
    {K::kSpriteQuiet, "Graphics\\TempleScreen\\World5", P::kTemple},
    {K::kDoorPieces, "Graphics\\TempleScreen\\World1Doors", P::kTemple, 0, 0, 1},
    {K::kDoorPieces, "Graphics\\TempleScreen\\World2Doors", P::kTemple, 0, 0, 2},
    {K::kDoorPieces, "Graphics\\TempleScreen\\World3Doors", P::kTemple, 0, 0, 3},
    {K::kDoorPieces, "Graphics\\TempleScreen\\World4Doors", P::kTemple, 0, 0, 4},
    {K::kSprite, "Graphics\\YouWin", P::kTemple},
    {K::kSprite, "Graphics\\YouWinOutline", P::kTemple},
    {K::kSprite, "Graphics\\ClickToContinue", P::kTemple},
    {K::kMaskPieces, "Graphics\\TempleScreen\\ShatterMask", P::kTemple},
    {K::kWorld5Door, "Graphics\\TempleScreen\\World5Doors", P::kTemple},
    {K::kSprite, "Graphics\\TempleScreen\\Floater1", P::kTemple},
    {K::kSprite, "Graphics\\TempleScreen\\Floater2", P::kTemple},
    {K::kSprite, "Graphics\\TempleScreen\\Floater3", P::kTemple},
    {K::kMirrored, "Graphics\\TempleScreen\\Torch", P::kTemple},
    {K::kSprite, "Graphics\\TempleScreen\\BackToMainMenu", P::kTemple},
    {K::kSprite, "Graphics\\HighScore\\MasterBursters", P::kTemple},
    {K::kSprite, "Graphics\\HighScore\\BursterStats", P::kTemple},
    {K::kSprite, "Graphics\\HighScore\\ViewScores", P::kTemple},
    {K::kSprite, "Graphics\\HighScore\\ViewStats", P::kTemple},

    // Sounds. The first explode is never played; the second is the chain's.
    {K::kSound, "Sounds\\explode", P::kNone, 0, 1},
    {K::kSound, "Sounds\\shot_sound", P::kNone, 0, 5},
    {K::kSound, "Sounds\\ball_bump", P::kNone, 0, 5},
    {K::kSound, "Sounds\\explode", P::kNone, 0, 5},
    {K::kSound, "Sounds\\DiedSong", P::kNone, 0, 1},
    {K::kSound, "Sounds\\DIEDSONGREVERSE", P::kNone, 0, 1},
    {K::kSound, "Sounds\\Coin", P::kNone, 0, 5},
    {K::kSound, "Sounds\\fanfare", P::kNone, 0, 5},
    {K::kSound, "Sounds\\blip", P::kNone, 0, 5},
    {K::kSound, "Sounds\\ROBO_BUST", P::kNone, 0, 5},
    {K::kSound, "Sounds\\FIREWORK", P::kNone, 0, 5},
    {K::kSound, "Sounds\\pop", P::kNone, 0, 5},
    {K::kSound, "Sounds\\glorbsound", P::kNone, 0, 5},
    {K::kSound, "Sounds\\glorbsoundskull", P::kNone, 0, 5},
    {K::kSound, "Sounds\\snap", P::kNone, 0, 5},
    {K::kSound, "Sounds\\THUNDER_CLAP", P::kNone, 0, 5},
    {K::kSound, "Sounds\\FIREBALL", P::kNone, 0, 5},
    {K::kSound, "Sounds\\ROLL", P::kNone, 0, 5},
    {K::kSound, "Sounds\\GapBonus", P::kNone, 0, 5},

    // The rest of the pictures, each with a texture of its own.
    {K::kSprite, "Graphics\\HighScore\\InfoBackground", P::kNone},
    {K::kBallPicture, "", P::kNone, 0, 0, 0},
    {K::kBallPicture, "", P::kNone, 0, 0, 1},
    {K::kBallPicture, "", P::kNone, 0, 0, 2},
    {K::kBallPicture, "", P::kNone, 0, 0, 3},
    {K::kBallPicture, "", P::kNone, 0, 0, 4},
    {K::kBallPicture, "", P::kNone, 0, 0, 5},
    {K::kBallPicture, "", P::kNone, 0, 0, 6},
    {K::kBallPicture, "", P::kNone, 0, 0, 7},
    {K::kSprite, "Graphics\\GameOver\\GameOver", P::kNone},
    {K::kSprite, "Graphics\\GameOver\\YouGotAHighScore", P::kNone},
    {K::kSprite, "Graphics\\GameOver\\EnterYourName", P::kNone},
    {K::kSprite, "graphics\\optionsmenu\\OptionsMenu", P::kNone, 0, 0, 0, true, true},
    {K::kSprite, "graphics\\mainmenu\\Background", P::kNone},
    {K::kSprite, "Graphics\\GameOver\\FinalStats", P::kNone},
    {K::kSprite, "Graphics\\Levelup\\LevelupBackground", P::kNone},
    {K::kSprite, "Graphics\\Levelup\\LevelupStats", P::kNone},
    {K::kStrip, "Graphics\\Levelup\\ContinueButton", P::kNone, 3},
    {K::kSprite, "graphics\\UIBorder", P::kNone},
    {K::kSprite, "Graphics\\TempleScreen\\Background", P::kNone},

    // Fonts.
    {K::kFont, "Fonts\\Arial24Bold", P::kNone},
    {K::kFont, "Fonts\\Arial14Bold", P::kNone},
    {K::kFont, "Fonts\\ArialBlack16Bold", P::kNone},
    {K::kFont, "Fonts\\ArialBlack20Bold", P::kNone},

    // The level files: the five world files, then the level groups.
    {K::kLevelFile, "Data\\Difficulty1.CFG", P::kNone, 0, 0, 0},
    {K::kLevelFile, "Data\\Difficulty2.CFG", P::kNone, 0, 0, 1},
    {K::kLevelFile, "Data\\Difficulty3.CFG", P::kNone, 0, 0, 2},
    {K::kLevelFile, "Data\\Difficulty4.CFG", P::kNone, 0, 0, 3},
    {K::kLevelFile, "Data\\Difficulty5.CFG", P::kNone, 0, 0, 4},
    {K::kLevelOrder, "Data\\LevelOrder.CFG", P::kNone},
    {K::kDone, "", P::kNone},
};

constexpr int StepsOf(const LoadEntry& e) {
    switch (e.kind) {
        case K::kSpriteQuiet:
            return 0;
        case K::kButtonStrip:
            return e.joinStep ? 4 : 3;
        case K::kDoorPieces:
        case K::kMaskPieces:
            return 2;
        default:
            return 1;
    }
}

constexpr int CountSteps(bool toBarFull) {
    int steps = 0;
    for (const LoadEntry& e : kLoadOrder) {
        steps += StepsOf(e);
        if (toBarFull && e.barFull) break;
    }
    return steps;
}

}  // namespace

// ------------------------------------------------------------- catalogue

Sprite& GlorbBurstersApp::NewSprite(const std::string& path) {
    std::lock_guard<std::mutex> hold(mCatalogLock);
    auto& slot = mSprites[Key(path)];
    if (!slot) slot = std::make_unique<Sprite>();
    return *slot;
}

SpriteStrip& GlorbBurstersApp::NewStrip(const std::string& path) {
    std::lock_guard<std::mutex> hold(mCatalogLock);
    auto& slot = mStrips[Key(path)];
    if (!slot) slot = std::make_unique<SpriteStrip>();
    return *slot;
}

Sprite* GlorbBurstersApp::GetSprite(const std::string& path) {
    std::lock_guard<std::mutex> hold(mCatalogLock);
    auto it = mSprites.find(Key(path));
    return it != mSprites.end() && it->second->IsReady() ? it->second.get() : nullptr;
}

SpriteStrip* GlorbBurstersApp::GetStrip(const std::string& path, int) {
    std::lock_guard<std::mutex> hold(mCatalogLock);
    auto it = mStrips.find(Key(path));
    return it != mStrips.end() && StripLoaded(*it->second) ? it->second.get() : nullptr;
}

Sprite* GlorbBurstersApp::GetMirrored(const std::string& path) {
    std::lock_guard<std::mutex> hold(mCatalogLock);
    auto it = mMirrored.find(Key(path));
    return it != mMirrored.end() && it->second->IsReady() ? it->second.get() : nullptr;
}

Font* GlorbBurstersApp::GetFont(const std::string& path) {
    std::lock_guard<std::mutex> hold(mCatalogLock);
    auto it = mFonts.find(Key(path));
    return it != mFonts.end() && it->second->IsLoaded() ? it->second.get() : nullptr;
}

Sound* GlorbBurstersApp::GetSound(const std::string& path) {
    std::lock_guard<std::mutex> hold(mCatalogLock);
    auto it = mSoundsByName.find(Key(path));
    return it != mSoundsByName.end() && it->second->VoiceCount() > 0 ? it->second : nullptr;
}

SpriteStrip* GlorbBurstersApp::ColourStrip(int colour) {
    const int k = mJourney.mShuffle[static_cast<size_t>(colour & 7)] & 7;
    // While loading runs, only strips the loader has finished are read.
    if (!mReady.load() && k >= LoadedBallStrips()) return nullptr;
    SpriteStrip& strip = mBallStrips[static_cast<size_t>(k)];
    return StripLoaded(strip) ? &strip : nullptr;
}

// ---------------------------------------------------------------- pieces

void GlorbBurstersApp::CutPiece(const Image& picture, int slot, Image& piece) {
    const int* r = kPieceRects[std::clamp(slot, 0, 2)];
    // CopyRect leaves whatever lies outside the picture transparent, so a
    // picture smaller than the rectangles gives partly empty pieces.
    if (picture.IsEmpty()) {
        piece.Create(r[2], r[3], true);
        return;
    }
    piece.CopyRect(picture, r[0], r[1], r[2], r[3]);
}

void GlorbBurstersApp::JoinButtonPictures(const Image* const pictures[3], Image& joined) {
    const Image* first = pictures[0];
    const int w = first && !first->IsEmpty() ? first->Width() : 0;
    const int h = first && !first->IsEmpty() ? first->Height() : 0;
    FXImage canvas;
    if (w <= 0 || h <= 0) {
        joined = Image();
        return;
    }
    canvas.Create(w * 3, h, true);
    for (int i = 0; i < 3; ++i) {
        if (pictures[i] && !pictures[i]->IsEmpty()) canvas.BlitAt(*pictures[i], w * i, 0);
    }
    joined = canvas;
}

// --------------------------------------------------------------- loading

bool GlorbBurstersApp::StopRequested() const { return mStopLoading.load() || mQuit.load() || gGraphics.IsQuitting(); }

bool GlorbBurstersApp::StepDone() {
    const int progress = ++mLoadProgress;
    if (mLoadStepHook) mLoadStepHook(progress);
    return !StopRequested();
}

bool GlorbBurstersApp::LoadSprite(const std::string& path, bool step) {
    NewSprite(path).Load(path);
    return step ? StepDone() : !StopRequested();
}

bool GlorbBurstersApp::LoadStrip(const std::string& path, int frames) {
    NewStrip(path).Load(path, frames);
    return StepDone();
}

bool GlorbBurstersApp::LoadMirrored(const std::string& path) {
    FXImage picture;
    picture.Load(path);
    Sprite& normal = NewSprite(path);
    if (!picture.IsEmpty()) normal.SetImage(&picture);
    picture.FlipHorizontal();
    Sprite* flipped;
    {
        std::lock_guard<std::mutex> hold(mCatalogLock);
        auto& slot = mMirrored[Key(path)];
        if (!slot) slot = std::make_unique<Sprite>();
        flipped = slot.get();
    }
    if (!picture.IsEmpty()) flipped->SetImage(&picture);
    return StepDone();
}

bool GlorbBurstersApp::LoadButtonStrip(const std::string& base, bool joinStep) {
    Image parts[3];
    for (int i = 0; i < 3; ++i) {
        parts[i].Load(base + std::to_string(i + 1));
        if (!StepDone()) return false;
    }
    const Image* pictures[3] = {&parts[0], &parts[1], &parts[2]};
    Image joined;
    JoinButtonPictures(pictures, joined);
    SpriteStrip& strip = NewStrip(base);
    if (!joined.IsEmpty()) strip.SetImage(&joined, 3);
    return joinStep ? StepDone() : !StopRequested();
}

bool GlorbBurstersApp::LoadPieces(const std::string& path, Image* pieces, Sprite* sprites) {
    Image picture;
    picture.Load(path);
    if (!StepDone()) return false;
    for (int slot = 0; slot < 3; ++slot) {
        CutPiece(picture, slot, pieces[slot]);
        if (sprites && !picture.IsEmpty()) sprites[slot].SetImage(&pieces[slot]);
    }
    return StepDone();
}

void GlorbBurstersApp::LoadResources() {
    const uint32_t start = Clock().NowMs();
    const bool complete = LoadAll();
    // Nothing is built into a page set after loading.
    if (TextureSplatter* last = gGraphics.CurrentPages()) last->PackPages();
    gGraphics.SetCurrentPages(nullptr);
    mLoadMilliseconds = Clock().NowMs() - start;
    if (complete) {
        Log("Resources loaded in %u ms", static_cast<unsigned>(mLoadMilliseconds));
    } else {
        Log("Resource loading stopped after step %d of %d (%u ms)", static_cast<int>(mLoadProgress.load()), LoadSteps(),
            static_cast<unsigned>(mLoadMilliseconds));
    }
}

int GlorbBurstersApp::LoadSteps() { return CountSteps(false); }

int GlorbBurstersApp::LoadBarSteps() { return CountSteps(true); }

bool GlorbBurstersApp::LoadAll() {
    // Each page set is set up the first time a row names it; the loader
    // thread alone switches the current page set while loading runs.
    PageSet current = PageSet::kNone;
    auto usePages = [&](PageSet pages) {
        if (pages == current) return;
        current = pages;
        // The set before is complete: what nothing has drawn yet waits packed.
        if (TextureSplatter* done = gGraphics.CurrentPages()) done->PackPages();
        TextureSplatter* set = nullptr;
        switch (pages) {
            case PageSet::kGame:
                set = &mGamePages;
                set->Init(2048, 2048);
                // Balls and effects are drawn on the title, the boards and
                // between them: this page stays on the device.
                set->SetResident(true);
                break;
            case PageSet::kProfile:
                set = &mProfilePages;
                set->Init(1024, 1024);
                break;
            case PageSet::kMenu:
                set = &mMenuPages;
                set->Init(1024, 1024);
                break;
            case PageSet::kPopup:
                set = &mPopupPages;
                set->Init(1024, 1024);
                break;
            case PageSet::kTemple:
                set = &mTemplePages;
                set->Init(2048, 2048);
                break;
            case PageSet::kNone:
                break;
        }
        gGraphics.SetCurrentPages(set);
    };

    for (const LoadEntry& e : kLoadOrder) {
        usePages(e.pages);
        const std::string path = e.path;
        switch (e.kind) {
            case LoadKind::kPlayerData:
                if (!GetConfigPath().empty()) {
                    mJourney.mHighScores.SetSize(10);
                    mJourney.mHighScores.Load(GetUserFolder() + "\\HighScoreJourney.SCORE");
                    mJourney.mHighScores.AddDefaults();
                    mProfiles.SetUserFolder(String(GetUserFolder().c_str()));
                    mProfiles.Load(String(GetConfigPath().c_str()));
                    LoadStats();
                }
                if (!StepDone()) return false;
                break;
            case LoadKind::kBallStrip: {
                const int k = std::clamp(mJourney.mShuffle[static_cast<size_t>(e.index)], 0, 7);
                mBallStrips[static_cast<size_t>(k)].Load("graphics\\balls\\" + std::to_string(k + 1), e.frames);
                // Counted whether or not the file was there: the title screen only
                // needs the strip to be complete.
                ++mLoadedBallStrips;
                if (!StepDone()) return false;
                break;
            }
            case LoadKind::kSprite:
            case LoadKind::kSpriteQuiet:
                if (!LoadSprite(path, e.kind == LoadKind::kSprite)) return false;
                break;
            case LoadKind::kStrip:
                if (!LoadStrip(path, e.frames)) return false;
                break;
            case LoadKind::kButtonStrip:
                if (!LoadButtonStrip(path, e.joinStep)) return false;
                break;
            case LoadKind::kMirrored:
                if (!LoadMirrored(path)) return false;
                break;
            case LoadKind::kDoorPieces: {
                const size_t first = static_cast<size_t>(e.index - 1) * 3;
                if (!LoadPieces(path, &mDoorImages[first], &mDoorSprites[first])) return false;
                break;
            }
            case LoadKind::kMaskPieces:
                if (!LoadPieces(path, mShatterMasks.data(), nullptr)) return false;
                break;
            case LoadKind::kWorld5Door:
                mWorld5DoorImage.Load(path);
                if (!mWorld5DoorImage.IsEmpty()) mWorld5Door.SetImage(&mWorld5DoorImage);
                if (!StepDone()) return false;
                break;
            case LoadKind::kSound: {
                auto sound = std::make_unique<Sound>();
                sound->Load(path, e.voices);
                {
                    std::lock_guard<std::mutex> hold(mCatalogLock);
                    mSoundsByName[Key(path)] = sound.get();
                    mSounds.push_back(std::move(sound));
                }
                if (!StepDone()) return false;
                break;
            }
            case LoadKind::kBallPicture:
                mBallPictures[static_cast<size_t>(e.index)].Load("graphics\\Glorbs\\gl" + std::to_string(e.index + 1) +
                                                                 "0");
                if (!StepDone()) return false;
                break;
            case LoadKind::kFont: {
                auto font = std::make_unique<Font>();
                font->Load(path);
                {
                    std::lock_guard<std::mutex> hold(mCatalogLock);
                    mFonts[Key(path)] = std::move(font);
                }
                if (!StepDone()) return false;
                break;
            }
            case LoadKind::kLevelFile:
                mLevelDocuments[static_cast<size_t>(e.index)].Load(String(path.c_str()));
                if (!StepDone()) return false;
                break;
            case LoadKind::kLevelOrder: {
                XMLDocument order;
                order.Load(String(path.c_str()));
                if (!StepDone()) return false;
                mLevelGroups = LevelConfig::ReadGroups(order);
                break;
            }
            case LoadKind::kDone:
                if (!StepDone()) return false;
                break;
        }
    }
    return true;
}

void GlorbBurstersApp::LoadComplete() {
    if (mTitleScreen) mTitleScreen->LoadingDone();
}

int GlorbBurstersApp::ShowMessageBox(const std::string& caption, const std::string& text, const std::string& kind) {
    bool yesNo = kind.size() == 5;
    for (size_t i = 0; yesNo && i < kind.size(); ++i) yesNo = (kind[i] | 0x20) == "yesno"[i];
    // Automated runs never wait: the box is logged and answered OK (or No).
    if (SystemMessageBox::IsNonBlocking()) {
        Log("MessageBox: %s: %s", caption.c_str(), text.c_str());
        return yesNo ? 0 : 1;
    }
    InfoBox* box = new InfoBox(yesNo);
    box->SetText(text);
    const int result = box->ShowModal();
    box->Kill();
    return result;
}
