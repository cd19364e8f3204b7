#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/LevelPlay.h"
#include "audio/Sound.h"
#include "core/ProfileManager.h"
#include "core/XMLDocument.h"
#include "gadgets/ResourceCache.h"
#include "gadgets/ResourceCatalog.h"
#include "game/LevelGroup.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "graphics/TextureSplatter.h"
#include "journey/Journey.h"
#include "journey/JourneyEvents.h"
#include "screens/GameHost.h"
#include "screens/JourneyHost.h"
#include "screens/MenuHost.h"
#include "screens/TitleHost.h"
#include "screens/TransitionHost.h"

class DifficultyMenu;
class IOBuffer;
class Game;
class HSMenu;
class LevelUp;
class MainMenu;
class OptionsMenu;
class TitleScreen;
class Transition;

// The game's application object: an 800 x 600 logical screen, the product's
// name and version, the shared resources (every picture, sound, font and
// level file more than one screen needs) and the screens.
//
// The resources are filled once by LoadResources on the loader thread, in
// the order of the load table, while the title screen shows its loading bar;
// screens read them on the main thread once mReady is set. As a resource
// catalogue the application answers for the table's pictures, strips, fonts
// and sounds once they are loaded (before that, or when one failed, it is a
// miss); Catalog() asks it first and loads anything else on first use, and
// is the catalogue the application installs for the game and the controls.
//
// It is the host of every screen it makes (the screens' host interfaces), so
// the screens never see the application itself. The journey (mJourney) holds
// the player's run, its rules and its files; the application loads and
// switches screens around it.
class GlorbBurstersApp : public App,
                         public ResourceCatalog,
                         public JourneyEvents,
                         public JourneyHost,
                         public MenuHost,
                         public GameHost,
                         public TitleHost,
                         public TransitionHost {
public:
    // Steps of the load table, and the step at which the loading bar is full
    // (a few steps before loading really ends).
    static int LoadSteps();
    static int LoadBarSteps();

    GlorbBurstersApp();
    ~GlorbBurstersApp() override;

    void Init(const std::vector<std::string>& args) override;
    // The balls' colours are shuffled from the program's start (Init), not
    // only at New Game; a seeded run (--seed) shuffles the same way each time.
    void ShuffleAtStart();
    void SetActive(bool active) override;
    void Quit() override;
    void LoadResources() override;
    void LoadComplete() override;
    std::string GetExtendedInfo() override;
    void PostUpdate() override;
    // A controller pulled out during play pauses the level.
    void PadRemoved(int count) override;

    // Level play from the command line (--play-level and its companions).
    LevelPlay mLevelPlay;
    Game* mGame = nullptr;
    // Lives the current game had lost when last looked at (a rumble for each new one).
    const Game* mRumbleGame = nullptr;
    int mRumbleLives = 0;

    // ---- Screens and the switches between them (the codes: ScreenHost).
    // Starts the ball transition with a switch code; nothing while one runs.
    void StartTransition(int code) override;
    // The switch itself (the transition calls it under the covering ball).
    void SwitchScreens(int code);
    // Kills the level-up panel, the title screen, the main menu, the
    // high-score screen, the temple and (unless a resumed level is waiting)
    // the game. The journey keeps the doors.
    void CloseScreens();
    void ShowMainMenu();
    // The game of the current door: its level group from the door's name
    // (or the level a resume has rebuilt).
    void ShowGame();
    // The temple; without a journey under way a new one begins (score 0,
    // three lives, the first door). doorCompleted: the game ran out of
    // levels, so the next door opens (or the journey is won).
    void ShowTemple(bool doorCompleted = false);
    void ShowHighScores();
    // No journey under way any more, and no temple screen.
    void DropTemple();
    void StartNewJourney(int difficulty) override;
    void ResetScoreAndLives() override;
    bool TakeContinueAtDoorQuestion() override;
    // --- The saved journey ("Journey.SAV" of the current profile).
    // Writes it when the game or the temple is on screen (not after a game
    // over), then closes the game.
    void SaveJourney() override;
    // The journey as SaveJourney writes it.
    void WriteJourney(IOBuffer& out) const;
    // Resume: reads it and goes back to where it was, mid-level or at the
    // temple; a damaged save starts a new journey at the temple instead.
    void LoadJourney() override;
    // Empties it: the journey cannot be resumed any more.
    void ClearJourney();
    // The file holds a journey of this version.
    bool HasSavedJourney() override;
    std::string JourneyPath();
    // The game's group from the door's name (and its first level when the
    // reset flag is set).
    void SelectLevelGroup();
    // After a game over or a won journey: the name entry when the score makes
    // the table; true when it did.
    bool EnterHighScore();
    void LoadStats();
    void SaveStats();
    // The options panel over whatever is shown.
    void ShowOptions() override;
    // The level-up panel (made when none is shown).
    LevelUp* ShowLevelUp() override;
    // The profile screen; answers 1 when a profile was chosen or made.
    // start-up: opened by itself from the main menu, shown only without profiles.
    int RunProfileScreen(bool startUp) override;
    // A message box answered OK.
    void ShowNotice(const std::string& caption, const std::string& text);
    // One "Screen: <name>" line in the debug log for every screen that opens.
    void ScreenOpened(const std::string& name) override;
    bool TransitionRunning() const override { return mTransition != nullptr; }
    ResourceCatalog& LoadedResources() override { return *this; }
    void PlayMusic(MusicPiece piece) override;
    void DuckMusic(bool ducked) override;

    // --- MenuHost ------------------------------------------------------------
    ProfileManager& Profiles() override { return mProfiles; }
    void MainMenuClosed(MainMenu* menu) override;
    void OptionsClosed(OptionsMenu* panel) override;
    void Restart() override { App::Restart(); }

    // --- GameHost ------------------------------------------------------------
    void GameClosed(Game* game) override;
    Game* CurrentGame() const override { return mGame; }
    void LevelStarted(const std::string& level, int world, int levelNumber) override;
    LevelUp* LevelPanel() const override { return mLevelUp; }
    void CloseLevelPanel() override;
    void LevelPanelClosed(LevelUp* panel) override;
    void AddLifetime(Stat stat, int add) override { mJourney.mStats.Add(stat, add); }
    void MaxLifetime(Stat stat, int value) override { mJourney.mStats.Max(stat, value); }
    bool EndJourney() override;
    void SkullOnNextTransition() override { mSkullTransition = true; }
    MenuHost* Menus() override { return this; }

    // --- TitleHost -------------------------------------------------------------
    void TitleShown(TitleScreen* screen) override { mTitleScreen = screen; }
    void TitleClosed(TitleScreen* screen) override;
    float LoadBarFraction() const override;
    int ShuffledBallStrip(int index) const override { return mJourney.mShuffle[static_cast<size_t>(index & 7)]; }

    // --- TransitionHost --------------------------------------------------------
    void TransitionStarted(Transition& transition) override;
    void TransitionEnded(Transition& transition) override;
    bool SwitchCovered(Transition& transition, int code) override;
    bool TakeSkullTransition() override;

    // --- JourneyHost -------------------------------------------------------
    uint32_t UpdateCount() const override { return mUpdateCount.load(); }
    Journey& Model() override { return mJourney; }
    void DoorChosen(const std::string& groupName) override;
    void TempleBackToMainMenu() override;
    void JourneyWon() override;
    Sprite* DoorSprite(int index) override;
    const Image* DoorImage(int index) override;
    const Image* ShatterMask(int slot) override;
    Sprite* MirroredSprite(const std::string& path) override { return GetMirrored(path); }
    const HighScoreList& HighScores() const override { return mJourney.mHighScores; }
    int HighScoreRank() const override { return mHighScoreRank; }
    const LifetimeStats& Stats() const override { return mJourney.mStats; }

    // --- JourneyEvents -----------------------------------------------------
    // The last life went: the save is emptied.
    void JourneyOver() override { ClearJourney(); }

    // The player's journey, for the program's life.
    Journey mJourney{this};
    bool mSkullTransition = false;
    bool mResetLevelIndex = true;
    bool mResumeIntoLevel = false;
    bool mAskContinueAtDoor = false;
    DifficultyMenu* mTemple = nullptr;
    HSMenu* mHSMenu = nullptr;
    int mHighScoreRank = -1;
    Transition* mTransition = nullptr;
    MainMenu* mMainMenu = nullptr;
    OptionsMenu* mOptionsMenu = nullptr;
    LevelUp* mLevelUp = nullptr;
    // The game's own modal message box; kind "YESNO" (any letter case) gives
    // YES and NO, anything else OK. Answers 1 for OK or YES, 0 for NO. The
    // caption is not shown.
    int ShowMessageBox(const std::string& caption, const std::string& text, const std::string& kind) override;

    // --- ResourceCatalog: the load table's resources by data path ---------
    Sprite* GetSprite(const std::string& path) override;
    // Strips of the table keep the frame count the table gives them.
    SpriteStrip* GetStrip(const std::string& path, int frames) override;
    SpriteStrip* GetStrip(const std::string& path) { return GetStrip(path, 0); }
    Font* GetFont(const std::string& path) override;
    // The sound of that name; for "Sounds\explode" the five-voice one the chain plays.
    Sound* GetSound(const std::string& path) override;
    // Through the colour shuffle, once the strip is loaded.
    SpriteStrip* ColourStrip(int colour) override;
    int ColourPicture(int colour) override { return mJourney.mShuffle[static_cast<size_t>(colour & 7)] & 7; }
    // The flipped half of a mirrored pair ("Graphics\TempleScreen\Torch").
    Sprite* GetMirrored(const std::string& path);
    // The table's resources, then anything else loaded on first use.
    ResourceCache& Catalog() { return mCache; }
    // Every sound in load order (19).
    size_t SoundCount() const { return mSounds.size(); }

    // Ball strip k is "graphics\balls\<k+1>"; only the first mLoadedBallStrips
    // entries of the colour shuffle are loaded while loading runs.
    SpriteStrip& BallStrip(int k) override { return mBallStrips[static_cast<size_t>(k & 7)]; }
    Sprite& BallPicture(int k) override { return mBallPictures[static_cast<size_t>(k & 7)]; }
    int LoadedBallStrips() const override { return mLoadedBallStrips.load(); }

    // The title screen registers itself; LoadComplete hands it the end of loading.
    TitleScreen* GetTitleScreen() const { return mTitleScreen; }

    // Five texture page sets, declared first so they outlive every sprite,
    // strip and font whose pixels lie in their pages.
    TextureSplatter mGamePages, mTemplePages, mMenuPages, mPopupPages, mProfilePages;

    std::array<SpriteStrip, 8> mBallStrips;
    std::atomic<int> mLoadedBallStrips{0};
    std::array<Sprite, 8> mBallPictures;
    // Three pieces of each world 1-4 door picture (world w, slot s at 3 (w-1) + s).
    std::array<Image, 12> mDoorImages;
    std::array<Sprite, 12> mDoorSprites;
    Image mWorld5DoorImage;
    Sprite mWorld5Door;
    std::array<Image, 3> mShatterMasks;
    ProfileManager mProfiles;
    // "Data\Difficulty1.CFG" .. "Data\Difficulty5.CFG", kept for the program's life.
    std::array<XMLDocument, 5> mLevelDocuments;
    std::vector<LevelGroup> mLevelGroups;

    // Tests: called after every load step with the new progress count.
    std::function<void(int)> mLoadStepHook;
    // How long the last LoadResources took.
    uint32_t mLoadMilliseconds = 0;

    // The cut rectangles of door and mask pieces (x, y, width, height).
    static const int kPieceRects[3][4];
    // Cuts piece slot of picture; parts outside the picture stay transparent.
    static void CutPiece(const Image& picture, int slot, Image& piece);
    // The three pictures side by side in one, as tall as the first.
    static void JoinButtonPictures(const Image* const pictures[3], Image& joined);

private:
    // Raises the progress; false when loading must stop (the program quits).
    bool StepDone();
    bool StopRequested() const;
    // The load order; answers false when it stopped early.
    bool LoadAll();
    bool LoadSprite(const std::string& path, bool step = true);
    bool LoadStrip(const std::string& path, int frames);
    bool LoadMirrored(const std::string& path);
    bool LoadButtonStrip(const std::string& base, bool joinStep);
    bool LoadPieces(const std::string& path, Image* pieces, Sprite* sprites);

    // The game's door ran out of levels (or named no board we have).
    void DoorFinished();
    // A game for the current door (not yet on screen).
    void MakeGame();
    // Closes the game (deleted at once when it never reached the screens).
    void DiscardGame();
    bool Listed(Gadget* screen);
    // Deletes a screen the application made, wherever it is listed.
    void DropScreen(Gadget* screen);
    bool mDoorFinished = false;
    Sprite& NewSprite(const std::string& path);
    SpriteStrip& NewStrip(const std::string& path);

    // Loaded on first use: whatever the table has not loaded.
    ResourceCache mCache;
    mutable std::mutex mCatalogLock;
    std::map<std::string, std::unique_ptr<Sprite>> mSprites;
    std::map<std::string, std::unique_ptr<SpriteStrip>> mStrips;
    std::map<std::string, std::unique_ptr<Sprite>> mMirrored;
    std::map<std::string, std::unique_ptr<Font>> mFonts;
    std::vector<std::unique_ptr<Sound>> mSounds;
    std::map<std::string, Sound*> mSoundsByName;
    std::atomic<bool> mStopLoading{false};
    TitleScreen* mTitleScreen = nullptr;
};
