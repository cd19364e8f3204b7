// Each screen walked with keys: the focus order it lists (screen order),
// where the focus starts (the screen's natural next step), and that the
// application walks exactly that order with the down key, wrapping round.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GlorbBurstersApp.h"
#include "gadgets/Button.h"
#include "gadgets/FocusNavigator.h"
#include "gadgets/Slider.h"
#include "graphics/Graphics.h"
#include "input/ActionMap.h"
#include "screens/DifficultyMenu.h"
#include "screens/Game.h"
#include "screens/HSMenu.h"
#include "screens/InGameMenu.h"
#include "screens/LevelUp.h"
#include "screens/MainMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/PickDiff.h"
#include "screens/PictureButton.h"
#include "screens/TitleScreen.h"
#include "support/GameDataFolder.h"

namespace {

struct Expected {
    Gadget* layer;
    std::vector<Gadget*> order;
    Gadget* start;
};

struct Row {
    const char* screen;
    // Opens the screen in the application and says what it should list.
    std::function<Expected(GlorbBurstersApp&)> open;
};

// Raises the application's update count before each gadget update, so code that reads the count
// during the update sees the new value. PostUpdate is not called here, so an opener can't rely on
// work done there.
void Tick(GlorbBurstersApp& app, int n) {
    for (int i = 0; i < n; ++i) {
        ++app.mUpdateCount;
        app.mGadgets.Update();
    }
}

// Collects what the layer reports, then drops hidden, disabled and killed gadgets while keeping
// the reported order. FocusOrder may therefore list unusable gadgets without failing the
// comparison, but a usable one in the wrong place still does.
std::vector<Gadget*> Listed(Gadget* layer) {
    std::vector<Gadget*> out;
    layer->FocusOrder(out);
    std::vector<Gadget*> usable;
    for (Gadget* g : out)
        if (!g->mHidden && !g->mDisabled && !g->mKilled) usable.push_back(g);
    return usable;
}

}  // namespace

TEST(FocusOrder, EachScreenListsItsGadgetsInScreenOrderAndStartsOnItsNextStep) {
    const std::vector<Row> rows = {
        {"title",
         [](GlorbBurstersApp& app) {
             auto* title = new TitleScreen(&app);
             app.mGadgets.Add(title);
             title->LoadingDone();
             return Expected{title, {title->PlayButton()}, title->PlayButton()};
         }},
        {"main menu",
         [](GlorbBurstersApp& app) {
             app.ShowMainMenu();
             MainMenu* m = app.mMainMenu;
             std::vector<Gadget*> order = {m->mExit, m->mNewGame};
             // Whether Resume can be used depends on the state of the menu, so the expected list
             // is built from its flags: six entries with it, five without.
             if (!m->mResume->mDisabled && !m->mResume->mHidden) order.push_back(m->mResume);
             order.insert(order.end(), {m->mHighScores, m->mUserButton, m->mOptions});
             return Expected{m, order, m->mNewGame};
         }},
        {"difficulty",
         [](GlorbBurstersApp& app) {
             app.ShowMainMenu();
             Tick(app, 1);
             app.mMainMenu->mNewGame->Activate();
             PickDiff* p = app.mMainMenu->mPickDiff;
             return Expected{p, {p->mChild, p->mNormal, p->mApocalypse}, p->mNormal};
         }},
        {"temple, once its door is open",
         [](GlorbBurstersApp& app) {
             app.mLevelGroups = {{"World 1-1", {"Aqua"}}};
             app.StartTransition(GlorbBurstersApp::kSwitchToTemple);
             // JourneyRulesTest counts 446 + 50 = 496 temple updates from the end of the start-up
             // delay to the open door. Of these 700 ticks that leaves 204 for the transition and
             // the delay.
             Tick(app, 700);
             DifficultyMenu* t = app.mTemple;
             // Asked for only after the ticks, because the button to go on follows the temple's
             // state and must be the opened door by now.
             Button* door = t->ButtonToGoOn();
             return Expected{t, {t->BackButton(), door}, door};
         }},
        {"in-game menu",
         [](GlorbBurstersApp& app) {
             app.mLevelGroups = {{"World 1-1", {"Aqua"}}};
             app.mJourney.mDoorGroup = "World 1-1";
             app.ShowGame();
             app.mGame->OpenMenu();
             InGameMenu* m = app.mGame->mMenu;
             return Expected{m, {m->mBackToGame, m->mBackToTemple, m->mBackToMainMenu, m->mOptions}, m->mBackToGame};
         }},
        {"options",
         [](GlorbBurstersApp& app) {
             app.ShowOptions();
             OptionsMenu* o = app.mOptionsMenu;
             return Expected{o, {o->mMusic, o->mVolume, o->mFullScreen, o->mWindow, o->mHardware, o->mSoftware, o->mDone},
                             o->mMusic};
         }},
        {"level-up, once landed",
         [](GlorbBurstersApp& app) {
             app.mJourney.mDoorGroup = "none";
             app.ShowGame();
             app.mGame->LevelWon();
             // LevelWon has to come first, since the panel pointer is read from the application
             // afterwards. The list is taken once the panel has stopped dropping, which needs Tick
             // to move it.
             LevelUp* panel = app.mLevelUp;
             while (panel->Dropping()) Tick(app, 1);
             return Expected{panel, {panel->ContinueButton()}, panel->ContinueButton()};
         }},
        {"game over, once landed",
         [](GlorbBurstersApp& app) {
             app.mLevelGroups = {{"World 1-1", {"Aqua"}}};
             app.mJourney.mDoorGroup = "World 1-1";
             app.ShowGame();
             // The flag is set before the pause is ended by hand, so the same LevelUp panel comes
             // up for a lost game instead of a won level.
             app.mGame->mGameOver = true;
             app.mGame->DeathPauseOver();
             LevelUp* panel = app.mLevelUp;
             while (panel->Dropping()) Tick(app, 1);
             return Expected{panel, {panel->ContinueButton()}, panel->ContinueButton()};
         }},
        {"high scores",
         [](GlorbBurstersApp& app) {
             app.ShowHighScores();
             HSMenu* h = app.mHSMenu;
             return Expected{h, {h->ViewScoresButton(), h->ViewStatsButton(), h->BackButton()}, h->BackButton()};
         }},
    };
    // One data folder serves all rows and outlives each row's application, which is built and
    // destroyed inside the loop.
    GameDataFolder data;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen);
        // gGraphics is global and would carry one screen's settings, such as those of the options
        // menu, into the next row. It is reset before the application is built and again at the
        // end of the row.
        gGraphics.SetDefaults();
        GlorbBurstersApp app;
        // With a profile the main menu opens no profile screen by itself.
        app.mProfiles.Add("Tester");
        app.mProfiles.Select(0);
        const Expected want = row.open(app);
        // A failed ASSERT leaves the whole test and not just this row, which keeps the null layer
        // from being dereferenced in Listed.
        ASSERT_NE(want.layer, nullptr);
        EXPECT_EQ(FocusNavigator::FindLayer(app.mGadgets), want.layer) << "the screen on top takes the keys";
        EXPECT_EQ(Listed(want.layer), want.order);
        EXPECT_EQ(app.Navigator().Focused(want.layer), want.start);

        // The down key walks the same order from the start, round to the start again.
        app.KeyDown(ActionMap::Keys::kDown);  // shows
        const auto at = std::find(want.order.begin(), want.order.end(), want.start);
        ASSERT_NE(at, want.order.end());
        size_t index = static_cast<size_t>(at - want.order.begin());
        for (size_t step = 0; step < want.order.size(); ++step) {
            app.KeyDown(ActionMap::Keys::kDown);
            // The remainder brings the walk back to the front. On the difficulty screen the start
            // is index 1 of 3, so the steps expect 2, 0 and 1; a list with one button expects
            // index 0 again.
            index = (index + 1) % want.order.size();
            EXPECT_EQ(app.Navigator().Focused(want.layer), want.order[index]) << "step " << step;
        }
        EXPECT_EQ(app.Navigator().Focused(want.layer), want.start);
        gGraphics.SetDefaults();
    }
}
