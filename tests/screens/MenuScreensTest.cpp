// The menus between the title and a board: the ball transition and its
// switch, the main menu and the difficulty choice, the in-game menu, the
// options panel and the level-up panel's timeline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GlorbBurstersApp.h"
#include "audio/Audio.h"
#include "core/Random.h"
#include "core/Registry.h"
#include "gadgets/Button.h"
#include "gadgets/ResourceCatalog.h"
#include "gadgets/Slider.h"
#include "game/Board.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "platform/AudioDevice.h"
#include "screens/DifficultyMenu.h"
#include "screens/Game.h"
#include "screens/InGameMenu.h"
#include "screens/LevelUp.h"
#include "screens/MainMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/PickDiff.h"
#include "screens/PictureButton.h"
#include "screens/Transition.h"
#include "support/GameDataFolder.h"
#include "support/TempFolder.h"

namespace {

// Drives the app's menus headlessly and checks which screen, transition, setting or piece of music
// results. Each test puts the app in a state, sends pointer input through the app or calls a
// screen directly, then advances updates with Tick. Many button choices only start a transition,
// and the new screen appears once the ball covers the window, so tests tick past that point before
// looking. Closed gadgets leave the list at a later update, which is why a Tick often stands
// between closing one and clicking below it. Graphics settings and audio are shared between tests
// and must be put back.
class MenuScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // gGraphics is global, so a renderer choice left by one test would reach the next. It is
        // reset here and again in TearDown.
        gGraphics.SetDefaults();
        // With a profile the main menu's start-up check opens no profile screen
        // (its modal loop would wait for a person).
        app.mProfiles.Add("Tester");
        app.mProfiles.Select(0);
    }
    void TearDown() override { gGraphics.SetDefaults(); }

    // One update of every screen, as the main loop runs it.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The counter goes up before the gadgets update, so they run with the number of the
            // current update. Nothing else of the main loop runs here: a test that needs
            // PostUpdate calls it itself.
            ++app.mUpdateCount;
            app.mGadgets.Update();
        }
    }
    // A click as the window delivers it: move, press, release.
    void Click(float x, float y) {
        app.MouseMove(static_cast<int>(x), static_cast<int>(y));
        app.MouseDown(static_cast<int>(x), static_cast<int>(y), -1);
        app.MouseUp(static_cast<int>(x), static_cast<int>(y), -1);
    }
    void ClickOn(const Gadget* g) {
        float x = 0, y = 0;
        // mRect holds a place relative to the parent, so the screen position is asked for and only
        // the size comes from mRect. The click lands in the middle, which keeps it on the gadget
        // after Click cuts the coordinates to whole pixels.
        g->GetScreenPosition(x, y);
        Click(x + g->mRect.width / 2, y + g->mRect.height / 2);
    }
    // The last gadget in the list is the topmost. There must be at least one, as an empty list
    // would ask for index -1.
    Gadget* Top() { return app.mGadgets.GetGadget(app.mGadgets.Count() - 1); }

    // Declared before app, so it is constructed first and destroyed last; the data folder is there
    // for the app's whole life. Keep this order.
    GameDataFolder data;
    GlorbBurstersApp app;
};

}  // namespace

// ------------------------------------------------------------ transition

TEST_F(MenuScreensTest, TransitionSwitchesOnceTheBallCoversTheScreenThenShrinksAway) {
    app.StartTransition(GlorbBurstersApp::kSwitchToMainMenu);
    Transition* t = app.mTransition;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Top(), t);
    EXPECT_EQ(t->mRect.width, 800);
    EXPECT_EQ(t->mRect.height, 600) << "takes every click while it runs";
    // A second start while it runs changes nothing.
    app.StartTransition(GlorbBurstersApp::kSwitchToTemple);
    EXPECT_EQ(app.mTransition, t);
    // The second request is dropped and not queued: the ball keeps its first code, and the main
    // menu is what appears below.
    EXPECT_EQ(t->Code(), GlorbBurstersApp::kSwitchToMainMenu);

    int switchedAt = -1;
    // Stops at the first update that shows the menu. If none does within 40, switchedAt stays -1
    // and the check below fails without hanging.
    for (int u = 1; u <= 40 && switchedAt < 0; ++u) {
        Tick();
        if (app.mMainMenu != nullptr) switchedAt = u;
    }
    // Other tests count on this number: Tick(37) stops right at the switch, with the ball still
    // there, and Tick(40) goes just past it.
    EXPECT_EQ(switchedAt, 37) << "9 x size in steps of 0.25";
    EXPECT_FLOAT_EQ(t->Size(), Transition::kFullSize);
    EXPECT_EQ(Top(), t) << "still on top of the new screen";
    EXPECT_EQ(app.mTransition, t);

    int goneAt = -1;
    for (int u = 1; u <= 60 && goneAt < 0; ++u) {
        Tick();
        if (app.mTransition == nullptr) goneAt = u;
    }
    // With the 37 updates of growth a whole transition takes at most 83, so the Tick(120) and
    // Tick(200) of other tests outlast it.
    EXPECT_GE(goneAt, 45);
    EXPECT_LE(goneAt, 46);
    EXPECT_NE(app.mMainMenu, nullptr);
    // Gone from the screens at the next update.
    Tick();
    // The app's pointer is cleared one update before the ball leaves the gadget list, so the menu
    // is on top only after the extra Tick.
    EXPECT_EQ(Top(), app.mMainMenu);
}

TEST_F(MenuScreensTest, SkullBallOnceAfterAGameOverThenOrdinaryBalls) {
    // The ordinary pictures are drawn at random, and a fixed seed makes the five rounds below
    // repeatable.
    Random::Shared().Seed(4);
    app.mSkullTransition = true;
    app.StartTransition(GlorbBurstersApp::kSwitchNone);
    EXPECT_EQ(app.mTransition->Picture(), 7);
    // Starting the transition uses the flag up, so the skull shows once. The later rounds must
    // stay within pictures 0 to 6.
    EXPECT_FALSE(app.mSkullTransition);
    for (int round = 0; round < 5; ++round) {
        Tick(120);
        ASSERT_EQ(app.mTransition, nullptr);
        app.StartTransition(GlorbBurstersApp::kSwitchNone);
        EXPECT_GE(app.mTransition->Picture(), 0);
        EXPECT_LE(app.mTransition->Picture(), 6);
    }
}

// ------------------------------------------------------- main menu, difficulty

TEST_F(MenuScreensTest, ShownProfileNameIsTrimmedDefaultedAndCutToFit) {
    const Font& font = *ResourceCatalog::Shared().FontOrBlank("Fonts\\ArialBlack20Bold");
    // A blank font would measure nothing and make the width checks below meaningless, so the test
    // stops here.
    ASSERT_GT(font.MeasureWidth("W"), 0) << "the font must load";
    struct Case {
        std::string name, shown;
    } cases[] = {{"Bob", "Bob"}, {"  Bob \t", "Bob"}, {"", "New User"}, {"   ", "New User"}};
    for (const Case& c : cases) EXPECT_EQ(MainMenu::ShownName(c.name, font, 300), c.shown) << "[" << c.name << "]";

    const std::string wide(60, 'W');
    const std::string cut = MainMenu::ShownName(wide, font, 300);
    // At least one letter must remain before the dots. The assertion also keeps size() - 3 from
    // wrapping below zero in the lines that follow.
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LE(font.MeasureWidth(cut), 300);
    // Puts one more W before the dots and expects the text to pass 300, which shows that the
    // longest fitting piece was kept.
    EXPECT_GT(font.MeasureWidth(cut.substr(0, cut.size() - 3) + "W..."), 300) << "cut no more than needed";
}

TEST_F(MenuScreensTest, MainMenuLaysOutItsButtonsAndChecksForAProfileAfterTenUpdates) {
    app.ShowMainMenu();
    MainMenu* menu = app.mMainMenu;
    ASSERT_NE(menu, nullptr);
    struct Place {
        const Gadget* button;
        float x, y;
    } places[] = {{menu->mNewGame, 87, 256},    {menu->mResume, 525, 250}, {menu->mOptions, 640, 440},
                  {menu->mHighScores, 10, 441}, {menu->mExit, 720, -15},   {menu->mUserButton, 250, 458}};
    for (const Place& p : places) {
        EXPECT_EQ(p.button->mRect.x, p.x);
        EXPECT_EQ(p.button->mRect.y, p.y);
        EXPECT_GT(p.button->mRect.width, 0);
    }
    EXPECT_EQ(menu->NameShown(), "Tester");

    // The count stands still while a transition runs.
    app.StartTransition(GlorbBurstersApp::kSwitchNone);
    // The menu is updated directly, not through Tick, so the ball does not advance and the timer
    // can be seen holding at 10.
    menu->Update();
    EXPECT_EQ(menu->ProfileTimer(), 10);
    app.mTransition->Kill();
    // Kill alone leaves the app's pointer set, and the menu would go on waiting. Clearing it by
    // hand ends the transition without playing it out.
    app.mTransition = nullptr;
    // Nine updates take the timer from 10 to 1 with the check still pending; the tenth carries it
    // out. The profile from SetUp keeps that check from opening a screen.
    for (int i = 0; i < 9; ++i) menu->Update();
    EXPECT_TRUE(menu->ProfileCheckPending());
    menu->Update();
    EXPECT_FALSE(menu->ProfileCheckPending());
}

TEST_F(MenuScreensTest, NewGameOpensTheDifficultyChoiceAndEachChoiceStartsTheJourney) {
    struct Case {
        const char* name;
        int difficulty;
    } cases[] = {{"Child", 1}, {"Normal", 0}, {"Apocalypse", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.ShowMainMenu();
        Tick();
        MainMenu* menu = app.mMainMenu;
        ClickOn(menu->mNewGame);
        ASSERT_NE(menu->mPickDiff, nullptr);
        PickDiff* pick = menu->mPickDiff;
        EXPECT_EQ(pick->mParent, menu);
        // Beside the buttons: taken by the choice screen, nothing happens.
        Click(60, 560);
        EXPECT_EQ(app.mTransition, nullptr);
        EXPECT_EQ(menu->mPickDiff, pick);
        // A value no choice writes. Without it Normal, whose number is 0, could pass on a 0 that
        // was there before the click.
        app.mJourney.mDifficulty = -1;
        const std::string name = c.name;
        ClickOn(name == "Child" ? pick->mChild : name == "Normal" ? pick->mNormal : pick->mApocalypse);
        EXPECT_EQ(app.mJourney.mDifficulty, c.difficulty);
        ASSERT_NE(app.mTransition, nullptr);
        EXPECT_EQ(app.mTransition->Code(), GlorbBurstersApp::kSwitchToTemple);
        EXPECT_EQ(menu->mPickDiff, nullptr);
        EXPECT_TRUE(pick->IsKilled());
        // Clicks while the ball grows are ignored.
        app.mJourney.mDifficulty = 7;
        ClickOn(menu->mNewGame);
        EXPECT_EQ(menu->mPickDiff, nullptr);
        // Runs the ball to its end, so the next round's ShowMainMenu and clicks do not meet a
        // transition that ignores them.
        Tick(200);
        EXPECT_EQ(app.mTransition, nullptr);
    }
}

TEST_F(MenuScreensTest, HoveredPictureButtonsRockFiveDegreesEachWayOverA360UpdatePeriod) {
    EXPECT_FLOAT_EQ(PictureButton::RockAngle(0), 0.0f);
    EXPECT_NEAR(PictureButton::RockAngle(90), 5.0f, 1e-4);
    EXPECT_NEAR(PictureButton::RockAngle(270), -5.0f, 1e-4);
    // The expected values follow 5 times the sine of the count taken as degrees. 390 wraps to 30,
    // whose sine is 0.5, giving 2.5.
    EXPECT_NEAR(PictureButton::RockAngle(360 + 30), 2.5f, 1e-4);
}

// ------------------------------------------------------------- in-game menu

TEST_F(MenuScreensTest, InGameMenuPausesAndEachButtonDoesItsPart) {
    app.mJourney.mDifficulty = 0;
    // One door with one level is enough for ShowGame to open a board; mDoorGroup must match the
    // group's name.
    app.mLevelGroups = {{"World 1-1", {"Aqua"}}};
    app.mJourney.mDoorGroup = "World 1-1";
    app.ShowGame();
    Game* game = app.mGame;
    ASSERT_NE(game, nullptr);

    game->OpenMenu();
    ASSERT_NE(game->mMenu, nullptr);
    EXPECT_TRUE(game->mPaused);
    InGameMenu* menu = game->mMenu;
    EXPECT_EQ(menu->mParent, game);
    game->TogglePause();
    EXPECT_TRUE(game->mPaused) << "P does nothing while the menu is open";

    ClickOn(menu->mOptions);
    ASSERT_NE(app.mOptionsMenu, nullptr);
    EXPECT_EQ(Top(), app.mOptionsMenu) << "over the game and its menu";
    ClickOn(app.mOptionsMenu->mDone);
    EXPECT_EQ(app.mOptionsMenu, nullptr);
    // The closed options panel is still in the gadget list until an update runs. This one removes
    // it before the next click goes to the menu underneath.
    Tick();

    ClickOn(menu->mBackToGame);
    EXPECT_FALSE(game->mPaused);
    EXPECT_EQ(game->mMenu, nullptr);
    EXPECT_TRUE(menu->IsKilled());

    game->OpenMenu();
    ClickOn(game->mMenu->mBackToMainMenu);
    ASSERT_NE(app.mTransition, nullptr);
    EXPECT_EQ(app.mTransition->Code(), GlorbBurstersApp::kSwitchToMainMenu);
    // While the ball runs the menu's buttons are ignored.
    Transition* running = app.mTransition;
    ClickOn(game->mMenu->mBackToTemple);
    // Comparing the object, not only the code, shows that the running transition was neither
    // replaced nor restarted by the second button.
    EXPECT_EQ(app.mTransition, running);
    Tick(40);
    EXPECT_NE(app.mMainMenu, nullptr);
    EXPECT_EQ(app.mGame, nullptr) << "the game closes behind the ball";
}

// ------------------------------------------------------------------ options

// A device that opens and never pulls: the volumes are kept and saved as with
// a real one.
class QuietDevice : public AudioDevice {
public:
    bool Open(AudioSource&) override { return true; }
    void Close() override {}
};

TEST_F(MenuScreensTest, MusicAndSoundSlidersAreHeardAtOnceAndSavedWhenThePanelCloses) {
    TempFolder home;
    const std::string config = home / "config.cfg";
    Audio& audio = Audio::Instance();
    audio.SetDeviceFactory([] { return std::make_unique<QuietDevice>(); });
    audio.Init(config);
    // The two volumes differ, and so do the two chosen values, so sliders wired to the wrong
    // volume or saved under the wrong key would be noticed.
    audio.SetSoundVolume(0.8f, false);
    audio.SetMusicVolume(0.6f);
    app.ShowOptions();
    OptionsMenu* options = app.mOptionsMenu;
    ASSERT_NE(options, nullptr);
    EXPECT_LT(options->mMusic->mRect.y + options->mMusic->mRect.height, options->mVolume->mRect.y)
        << "MUSIC above SOUND";
    struct Case {
        const char* what;
        Slider* slider;
        float now, chosen;
        // A pointer to the getter lets one loop check both volumes; it is called on the shared
        // Audio object with (audio.*c.volume)().
        float (Audio::*volume)() const;
        const char* key;
    } cases[] = {
        {"music", options->mMusic, 0.6f, 0.25f, &Audio::GetMusicVolume, Audio::kMusicVolumeKey},
        {"sound", options->mVolume, 0.8f, 0.4f, &Audio::GetSoundVolume, Audio::kSoundVolumeKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.slider->mValue, c.now) << "the slider starts at the current volume";
        EXPECT_EQ(c.slider->mRect.x, 320);
        EXPECT_EQ(c.slider->mRect.width, 292);
        // Setting the value and notifying the panel stands in for a drag, and gives an exact
        // number that pixel positions might not.
        c.slider->mValue = c.chosen;
        options->Notify(c.slider);
        EXPECT_FLOAT_EQ((audio.*c.volume)(), c.chosen) << "heard at once";
    }
    ClickOn(options->mDone);
    Tick(2);
    EXPECT_EQ(app.mOptionsMenu, nullptr);
    // A fresh Registry reads the file from disk, so the values must really have been written and
    // not just be held in memory.
    Registry saved;
    saved.Load(String(config));
    for (const Case& c : cases) EXPECT_FLOAT_EQ(saved.GetFloat(c.key), c.chosen) << c.what;
    // Audio is a single object for the whole test program. Shutting it down and dropping the
    // factory lets later tests find it not started, as the music test expects.
    audio.Shutdown();
    audio.SetDeviceFactory(nullptr);
}

// A restart follows only when the choice differs from the renderer in use and safe mode is not
// required. Software is recorded with 640 x 480 and hardware with 800 x 600; the zero sizes belong
// to cases that record nothing and are not compared.
TEST_F(MenuScreensTest, RendererChoiceIsRecordedForTheRestartOnlyWhenItChanges) {
    struct Case {
        const char* what;
        bool safeNow, required, chooseHardware;
        bool restart;
        bool pendingSafe;
        int width, height;
    } cases[] = {
        {"hardware to software", false, false, false, true, true, 640, 480},
        {"software to hardware", true, false, true, true, false, 800, 600},
        {"hardware kept", false, false, true, false, false, 0, 0},
        {"software kept", true, false, false, false, false, 0, 0},
        {"safe mode required", true, true, true, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from the defaults, because the check before Done expects no pending
        // mode and an earlier round may have recorded one.
        gGraphics.SetDefaults();
        gGraphics.mSafeMode = c.safeNow;
        gGraphics.Settings().mSafeModeRequired = c.required;
        app.mRestart = false;
        app.mQuit = false;
        app.ShowOptions();
        OptionsMenu* options = app.mOptionsMenu;
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->HardwareChosen(), !c.safeNow);
        // Choosing does nothing until Done.
        ClickOn(c.chooseHardware ? options->mHardware : options->mSoftware);
        // This holds for the required case too: the panel lets hardware be picked there, and it is
        // Done that leaves the renderer alone.
        EXPECT_EQ(options->HardwareChosen(), c.chooseHardware);
        bool safe = false;
        int w = 0, h = 0;
        EXPECT_FALSE(gGraphics.Settings().PendingMode(safe, w, h));
        EXPECT_FALSE(app.mRestart);
        ClickOn(options->mDone);
        EXPECT_TRUE(options->IsKilled());
        EXPECT_EQ(app.mOptionsMenu, nullptr);
        EXPECT_EQ(app.mRestart, c.restart);
        EXPECT_EQ(gGraphics.Settings().PendingMode(safe, w, h), c.restart);
        if (c.restart) {
            EXPECT_EQ(safe, c.pendingSafe);
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
        Tick();
    }
}

// ------------------------------------------------------------------ level-up

TEST_F(MenuScreensTest, LevelUpPanelDropsOvershootsSettlesThenRevealsARowEvery16Frames) {
    LevelUp* panel = app.ShowLevelUp();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(app.ShowLevelUp(), panel) << "one panel at a time";
    // One number for each of the panel's eight rows.
    const int32_t stats[8] = {40, 38, 2, 1, 3, 5, 0, 4};
    panel->SetStats(stats);
    EXPECT_FLOAT_EQ(panel->Y(), -600.0f);
    Button* next = panel->ContinueButton();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->mDisabled);
    EXPECT_EQ(next->mRect.y, 453);
    EXPECT_FLOAT_EQ(next->mRect.x + next->mRect.width / 2, 396.0f);

    int landed = -1;
    float lowest = -600;
    for (int u = 1; u <= 200 && landed < 0; ++u) {
        panel->Update();
        // Y grows downwards, so the largest value seen is the lowest point of the drop.
        lowest = std::max(lowest, panel->Y());
        if (!panel->Dropping()) landed = u;
    }
    EXPECT_EQ(landed, 79);
    EXPECT_GT(lowest, 370.0f) << "it overshoots its resting place";
    EXPECT_FLOAT_EQ(panel->Y(), LevelUp::kRestY);
    EXPECT_FALSE(next->mDisabled);
    EXPECT_EQ(panel->RowsShown(), 0);

    std::vector<int> rowFrames;
    for (int u = 1; u <= 200; ++u) {
        const int before = panel->RowsShown();
        panel->Update();
        if (panel->RowsShown() != before) rowFrames.push_back(u);
    }
    // Counting starts anew after landing: row n appears at update 16 x n, so the eighth comes at
    // 128. The loop runs on to 200 to show that no further row follows.
    EXPECT_EQ(rowFrames, (std::vector<int>{16, 32, 48, 64, 80, 96, 112, 128}));
    EXPECT_EQ(panel->RowsShown(), LevelUp::kRows);
}

TEST_F(MenuScreensTest, LevelUpContinueIsIgnoredUntilLandedThenGoesToTheNextLevel) {
    app.mJourney.mDoorGroup = "none";
    app.ShowGame();
    Game* game = app.mGame;
    ASSERT_NE(game, nullptr);
    game->LevelWon();
    LevelUp* panel = app.mLevelUp;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->LevelWon());
    EXPECT_TRUE(game->mPaused);
    // Ten updates are well short of the 79 the drop takes, so the button is still disabled when it
    // is clicked.
    Tick(10);
    ClickOn(panel->ContinueButton());
    EXPECT_EQ(app.mTransition, nullptr) << "still dropping";
    while (panel->Dropping()) Tick();
    // Read before the click, because the click itself moves the level index on, without waiting
    // for the ball to cover the screen.
    const int index = game->Model().mLevelIndex;
    ClickOn(panel->ContinueButton());
    ASSERT_NE(app.mTransition, nullptr);
    EXPECT_EQ(app.mTransition->Code(), GlorbBurstersApp::kSwitchToNextLevel);
    EXPECT_EQ(game->Model().mLevelIndex, index + 1);
}

TEST_F(MenuScreensTest, GameOverPanelLeavesForTheMainMenuUnderTheSkullBall) {
    app.mLevelGroups = {{"World 1-1", {"Aqua"}}};
    app.mJourney.mDoorGroup = "World 1-1";
    app.ShowGame();
    Game* game = app.mGame;
    ASSERT_NE(game, nullptr);
    game->Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsLaunched)] = 12;
    game->Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsPopped)] = 30;
    // Sets the state by hand and calls the end of the death pause directly, so no board has to be
    // played to a loss.
    game->mGameOver = true;
    game->DeathPauseOver();
    LevelUp* panel = app.mLevelUp;
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->LevelWon());
    EXPECT_EQ(panel->Stats()[0], 12) << "launched first";
    EXPECT_EQ(panel->Stats()[1], 30) << "popped second";
    // The panel must hold its own copy of the numbers: it still shows 12 and 30 after the game's
    // counters have gone back to 0.
    EXPECT_EQ(game->Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsLaunched)], 0) << "the game's counters are zeroed";
    while (panel->Dropping()) Tick();
    ClickOn(panel->ContinueButton());
    ASSERT_NE(app.mTransition, nullptr);
    EXPECT_EQ(app.mTransition->Picture(), 7);
    EXPECT_EQ(app.mTransition->Code(), GlorbBurstersApp::kSwitchToMainMenu) << "a score of 0 makes no high score";
    EXPECT_TRUE(app.mAskContinueAtDoor) << "the main menu will offer the same door";
    app.mAskContinueAtDoor = false;  // (its question box would wait for a person here)
    Tick(40);
    EXPECT_EQ(app.mLevelUp, nullptr);
    EXPECT_NE(app.mMainMenu, nullptr);
}

// ------------------------------------------------------------- journey start

TEST_F(MenuScreensTest, NewJourneyOpensTheTempleAndADoorWithoutBoardsCountsAsFinished) {
    app.mLevelGroups = {{"World 1-1", {"NoSuchTheme"}}, {"World 1-2", {"Aqua"}}};
    // Leftovers of an earlier journey, each different from its starting value, so the checks after
    // the switch prove that they were reset.
    app.mJourney.mScore = 500;
    app.mJourney.mLives = 1;
    app.mJourney.mWorld = 3;
    app.StartTransition(GlorbBurstersApp::kSwitchToTemple);
    Tick(37);
    ASSERT_NE(app.mTemple, nullptr);
    EXPECT_EQ(app.mJourney.mScore, 0);
    EXPECT_EQ(app.mJourney.mLives, 3);
    EXPECT_EQ(app.mJourney.mWorld, 0) << "a new journey plays the first world's levels";
    EXPECT_EQ(app.mTemple->State().mNextSlot, 1) << "the middle door first";
    Tick(700);  // the first door has opened
    // The first door's only level names no board: the door is over at once,
    // under the ball, and the temple turns to the next door with a life more.
    app.DoorChosen("World 1-1");
    Tick(37);
    // Tick updates only the gadgets, so the app's own step after an update is called here before
    // the outcome is checked.
    app.PostUpdate();
    EXPECT_EQ(app.mGame, nullptr);
    ASSERT_NE(app.mTemple, nullptr);
    EXPECT_EQ(app.mTemple->State().mNextSlot, 0);
    EXPECT_EQ(app.mJourney.mLives, 4);
    EXPECT_NE(app.mTransition, nullptr);
}

// ------------------------------------------------------------------ music

// Audio is not started here, so the player only keeps the piece asked for.
TEST_F(MenuScreensTest, EachScreenAsksForItsPieceOfMusic) {
    MusicPlayer& music = Audio::Instance().GetMusicPlayer();
    app.ShowMainMenu();
    EXPECT_EQ(music.Current(), MusicPiece::kTitle);
    app.mLevelGroups = {{"World 2-1", {"Aqua"}}};
    app.StartTransition(GlorbBurstersApp::kSwitchToTemple);
    Tick(37);
    ASSERT_NE(app.mTemple, nullptr);
    EXPECT_EQ(music.Current(), MusicPiece::kTemple);

    // Worlds count from 0, so 1 asks for the second world's music. It is set after the temple has
    // opened because starting a new journey puts mWorld back to 0.
    app.mJourney.mWorld = 1;
    app.mJourney.mDoorGroup = "World 2-1";
    app.ShowGame();
    ASSERT_NE(app.mGame, nullptr);
    EXPECT_EQ(music.Current(), MusicPiece::kWorld2);
    app.mGame->LevelWon();
    ASSERT_NE(app.mLevelUp, nullptr);
    EXPECT_EQ(music.Current(), MusicPiece::kWorld2) << "the level-up panel keeps the world's piece";

    // Door after door: the temple theme, the cue when a world is complete,
    // and the win at the end of the journey.
    app.ShowTemple();
    std::vector<MusicPiece> heard;
    // Thirteen doors finish the journey. The limit of 20 ends the loop if the win never comes, and
    // the assertion after it then fails.
    for (int door = 0; door < 20 && !app.mTemple->State().mWon; ++door) {
        Tick(700);  // the next door has opened
        app.ShowTemple();
        app.mTemple->DoorCompleted();
        heard.push_back(music.Current());
    }
    ASSERT_TRUE(app.mTemple->State().mWon);
    // Four worlds of three doors and a last world of one make 13 entries. The comparison checks
    // the number of doors as well as the order of the pieces.
    const std::vector<MusicPiece> journey = {
        MusicPiece::kTemple, MusicPiece::kTemple, MusicPiece::kWorldComplete,  // world 1
        MusicPiece::kTemple, MusicPiece::kTemple, MusicPiece::kWorldComplete,  // world 2
        MusicPiece::kTemple, MusicPiece::kTemple, MusicPiece::kWorldComplete,  // world 3
        MusicPiece::kTemple, MusicPiece::kTemple, MusicPiece::kWorldComplete,  // world 4
        MusicPiece::kYouWin,                                                    // world 5's one door
    };
    EXPECT_EQ(heard, journey);
}

// ------------------------------------------------------------ still screens

TEST_F(MenuScreensTest, MainMenuIsStillUntilAButtonIsHoveredOrItsLookChanges) {
    app.ShowMainMenu();
    MainMenu* menu = app.mMainMenu;
    ASSERT_NE(menu, nullptr);
    Tick();
    // Asking also clears the answer: it tells whether something changed since the last question.
    // This call uses up the first picture, so the next one speaks only for the two updates after
    // it.
    app.mGadgets.Animating();  // the first answer covers the screen's first picture
    Tick(2);
    EXPECT_FALSE(app.mGadgets.Animating()) << "nothing moves on the menu by itself";

    // A hovered picture button rocks with every update until the pointer leaves.
    float x = 0, y = 0;
    menu->mNewGame->GetScreenPosition(x, y);
    app.MouseMove(static_cast<int>(x + menu->mNewGame->mRect.width / 2),
                  static_cast<int>(y + menu->mNewGame->mRect.height / 2));
    Tick();
    EXPECT_TRUE(app.mGadgets.Animating());
    Tick();
    EXPECT_TRUE(app.mGadgets.Animating());
    // A corner away from the buttons, so the hover ends and no other button takes it up.
    app.MouseMove(5, 5);
    Tick();
    EXPECT_TRUE(app.mGadgets.Animating()) << "the update that lowers it once more";
    Tick();
    EXPECT_FALSE(app.mGadgets.Animating());

    // A change made by code (no input) to a still button shows as well.
    menu->mUserButton->mHidden = true;
    // No update runs between the change and the question, so the new look is noticed when
    // Animating is asked. The second call finds nothing new.
    EXPECT_TRUE(app.mGadgets.Animating());
    EXPECT_FALSE(app.mGadgets.Animating());
}
