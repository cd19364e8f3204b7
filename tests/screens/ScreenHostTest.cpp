// The screens behind their hosts, with no application at all: what the
// main menu, the in-game menu and a game that ended ask of the host they
// were given. A recording host writes every request down in order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ProfileManager.h"
#include "gadgets/Button.h"
#include "gadgets/ResourceCache.h"
#include "screens/Game.h"
#include "screens/GameHost.h"
#include "screens/InGameMenu.h"
#include "screens/MainMenu.h"
#include "screens/MenuHost.h"
#include "screens/PickDiff.h"
#include "screens/PictureButton.h"

namespace {

using Calls = std::vector<std::string>;

// The requests every screen may make, written to one log.
class RecordingScreens : public virtual ScreenHost {
public:
    // The ball transition counts as running just when a test sets the flag. StartTransition below
    // leaves the flag alone, so a second request in the same test is still seen as coming from an
    // idle screen.
    bool TransitionRunning() const override { return transitionRunning; }
    void StartTransition(int code) override { log.push_back("transition " + std::to_string(code)); }
    // A constant zero: no application ticks here, so a screen gets no passing of time from its
    // host.
    uint32_t UpdateCount() const override { return 0; }
    void ScreenOpened(const std::string& name) override { log.push_back("screen " + name); }
    // Hands out the process-wide cache, the same one the fixture switches to work without pictures
    // and sounds.
    ResourceCatalog& LoadedResources() override { return ResourceCache::BuiltIn(); }

    bool transitionRunning = false;
    Calls log;
};

// Writes into the log inherited from RecordingScreens, so transitions, opened screens and menu
// requests stand in one sequence and a test can compare their order, not just their presence.
class RecordingMenus : public RecordingScreens, public MenuHost {
public:
    // Logs the caption alone and answers at once with the prepared value, so a test never waits
    // for a click. For the overwrite question 0 keeps the save and 1 goes on to the difficulty
    // choice.
    int ShowMessageBox(const std::string& caption, const std::string&, const std::string&) override {
        log.push_back("ask " + caption);
        return answer;
    }
    ProfileManager& Profiles() override { return profiles; }
    // The two log texts tell a check at start-up from a press on the player's name.
    int RunProfileScreen(bool startUp) override {
        log.push_back(startUp ? "profiles at start" : "profiles");
        return 0;
    }
    bool HasSavedJourney() override { return savedJourney; }
    void LoadJourney() override { log.push_back("resume"); }
    void SaveJourney() override { log.push_back("save"); }
    void StartNewJourney(int difficulty) override { log.push_back("new journey " + std::to_string(difficulty)); }
    void ResetScoreAndLives() override { log.push_back("fresh score and lives"); }
    // Reads and clears the flag in one step: the first call gives true, later ones give false
    // until a test sets it again.
    bool TakeContinueAtDoorQuestion() override { return std::exchange(continueAtDoor, false); }
    void ShowOptions() override { log.push_back("options"); }
    void MainMenuClosed(MainMenu*) override {}
    void OptionsClosed(OptionsMenu*) override {}
    void Quit() override { log.push_back("quit"); }
    void Restart() override { log.push_back("restart"); }

    int answer = 1;
    bool savedJourney = false;
    bool continueAtDoor = false;
    ProfileManager profiles;
};

// Logs just the requests the game-over test compares, besides the inherited ones. The other
// overrides stay silent, because an extra entry would break the exact comparison of lists.
class RecordingGameHost : public RecordingScreens, public GameHost {
public:
    void GameClosed(Game*) override {}
    Game* CurrentGame() const override { return nullptr; }
    void LevelStarted(const std::string& level, int, int) override { log.push_back("level " + level); }
    LevelUp* ShowLevelUp() override { return nullptr; }
    LevelUp* LevelPanel() const override { return nullptr; }
    void CloseLevelPanel() override {}
    void LevelPanelClosed(LevelUp*) override {}
    void AddLifetime(Stat, int) override {}
    void MaxLifetime(Stat, int) override {}
    // The result decides where the game goes next: true leads to the high scores, false to the
    // main menu.
    bool EndJourney() override {
        log.push_back("end journey");
        return highScore;
    }
    void SkullOnNextTransition() override { log.push_back("skull"); }
    MenuHost* Menus() override { return nullptr; }

    bool highScore = false;
};

// Builds screens without loading pictures or sounds.
class ScreenHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache is shared by the whole process, so TearDown has to switch both back on, or
        // later tests in the same run would go without them.
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
    }
    void TearDown() override {
        ResourceCache::BuiltIn().SetPicturesEnabled(true);
        ResourceCache::BuiltIn().SetSoundsEnabled(true);
    }
};

// Built in the same form as StartTransition writes its entries. If the text changes in one place,
// it must change in both.
const std::string kToMainMenu = "transition " + std::to_string(ScreenHost::kSwitchToMainMenu);
const std::string kToTemple = "transition " + std::to_string(ScreenHost::kSwitchToTemple);
const std::string kToHighScores = "transition " + std::to_string(ScreenHost::kSwitchToHighScores);
const std::string kToNextLevel = "transition " + std::to_string(ScreenHost::kSwitchToNextLevel);

}  // namespace

// Each row is one button press, with the host's state before it and the full log expected after
// it.
TEST_F(ScreenHostTest, EachMainMenuButtonAsksTheHostForItsStep) {
    struct Case {
        const char* what;
        // A function and not a pointer, because the buttons belong to a menu that is first built
        // inside the loop.
        std::function<Gadget*(MainMenu&)> button;
        bool savedJourney;
        int answer;  // to the overwrite question
        bool transitionRunning;
        Calls expected;
        bool difficultyShown;
    };
    // With nothing saved the prepared answer is 0, which would stop a new game if the question
    // were asked. That the difficulty choice still opens shows the question was skipped.
    const std::vector<Case> cases = {
        {"high scores", [](MainMenu& m) { return m.mHighScores; }, false, 1, false, {kToHighScores}, false},
        {"resume", [](MainMenu& m) { return m.mResume; }, true, 1, false, {"resume"}, false},
        {"options", [](MainMenu& m) { return m.mOptions; }, false, 1, false, {"options"}, false},
        {"exit", [](MainMenu& m) { return m.mExit; }, false, 1, false, {"quit"}, false},
        {"the player's name", [](MainMenu& m) { return m.mUserButton; }, false, 1, false, {"profiles"}, false},
        {"new game, nothing saved",
         [](MainMenu& m) { return m.mNewGame; },
         false,
         0,
         false,
         {"screen difficulty"},
         true},
        {"new game over a save, kept",
         [](MainMenu& m) { return m.mNewGame; },
         true,
         0,
         false,
         {"ask Overwrite previous game?"},
         false},
        {"new game over a save, overwritten",
         [](MainMenu& m) { return m.mNewGame; },
         true,
         1,
         false,
         {"ask Overwrite previous game?", "screen difficulty"},
         true},
        {"any button while a ball covers the screen",
         [](MainMenu& m) { return m.mHighScores; },
         true,
         1,
         true,
         {},
         false},
    };
    for (const Case& c : cases) {
        // A new host and menu for each row give an empty log. The host is declared first, so it
        // outlives the menu that holds its pointer.
        RecordingMenus host;
        host.savedJourney = c.savedJourney;
        host.answer = c.answer;
        host.transitionRunning = c.transitionRunning;
        MainMenu menu(&host);
        // Calls the listener directly with the button as sender, so no mouse position or layout is
        // involved.
        menu.Notify(c.button(menu));
        EXPECT_EQ(host.log, c.expected) << c.what;
        // The log alone cannot show whether the choice is open on the menu; its pointer can.
        EXPECT_EQ(menu.mPickDiff != nullptr, c.difficultyShown) << c.what;
    }
}

TEST_F(ScreenHostTest, ADifficultyStartsANewJourneyBeforeTheBallGoesToTheTemple) {
    RecordingMenus host;
    MainMenu menu(&host);
    // No journey is saved, so the difficulty choice opens without a question.
    menu.Notify(menu.mNewGame);
    ASSERT_NE(menu.mPickDiff, nullptr);
    // Drops the entry for the opened choice, leaving the log to the difficulty press alone.
    host.log.clear();
    menu.mPickDiff->Notify(menu.mPickDiff->mApocalypse);
    // The order matters: the journey must exist before the transition that leads into it is
    // requested.
    EXPECT_EQ(host.log, (Calls{"new journey 2", kToTemple}));
    EXPECT_EQ(menu.mPickDiff, nullptr) << "the choice closes";
}

// Counts updates exactly: one for the door question, eight silent ones, and the tenth for the
// profile check.
TEST_F(ScreenHostTest, TheMainMenuOffersTheDoorAgainOnceAndChecksForAProfileAfterTenUpdates) {
    RecordingMenus host;
    host.continueAtDoor = true;
    MainMenu menu(&host);
    menu.Update();
    // The prepared answer is 1, so the menu goes on to the temple. Score and lives are reset after
    // the transition is requested.
    EXPECT_EQ(host.log, (Calls{"ask Are you sure?", kToTemple, "fresh score and lives"}));
    host.log.clear();
    // Updates two to nine. The host has already cleared its door flag, so a repeated question
    // would show up here.
    for (int i = 0; i < 8; ++i) menu.Update();
    EXPECT_TRUE(host.log.empty()) << "the question is asked once; the profile check waits";
    menu.Update();
    EXPECT_EQ(host.log, (Calls{"profiles at start"}));
}

TEST_F(ScreenHostTest, InGameMenuButtonsSaveBeforeLeavingAndStartAFreshDoor) {
    struct Case {
        const char* what;
        std::function<Gadget*(InGameMenu&)> button;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"back to the main menu", [](InGameMenu& m) { return m.mBackToMainMenu; }, {"save", kToMainMenu}},
        {"back to the temple", [](InGameMenu& m) { return m.mBackToTemple; }, {kToTemple, "fresh score and lives"}},
        {"options", [](InGameMenu& m) { return m.mOptions; }, {"options"}},
    };
    // Presses each button twice on one menu: first with the screen free, then with a transition
    // running, where the same press must leave the log empty.
    for (const Case& c : cases) {
        RecordingMenus host;
        InGameMenu menu(&host, nullptr);
        menu.Notify(c.button(menu));
        EXPECT_EQ(host.log, c.expected) << c.what;
        host.log.clear();
        host.transitionRunning = true;
        menu.Notify(c.button(menu));
        EXPECT_TRUE(host.log.empty()) << c.what << " while a ball covers the screen";
    }
    // Without a host (a game outside the application) the buttons do nothing.
    InGameMenu orphan(nullptr, nullptr);
    // There is nothing to compare: the test is that the call returns without using the null host.
    orphan.Notify(orphan.mBackToMainMenu);
}

TEST_F(ScreenHostTest, ContinueAfterTheLastLifeEndsTheJourneyOrReplaysTheLevel) {
    struct Case {
        const char* what;
        bool repeatGroup;
        bool highScore;
        Calls expected;
    };
    // The level row must not contain "end journey": a repeated group starts its level again and
    // keeps the host's journey out of it.
    const std::vector<Case> cases = {
        {"a journey, no high score", false, false, {"end journey", "skull", kToMainMenu}},
        {"a journey, a high score", false, true, {"end journey", "skull", kToHighScores}},
        {"a level from the command line", true, false, {"skull", kToNextLevel}},
    };
    for (const Case& c : cases) {
        RecordingGameHost host;
        host.highScore = c.highScore;
        Game game;
        game.SetHost(&host);
        // The state after the last lost life is set by hand, so no level has to be played. The
        // score is not zero, which makes its reset visible.
        game.mRepeatGroup = c.repeatGroup;
        game.Model().mLives = 0;
        game.Model().mScore = 1234;
        game.mGameOver = true;
        game.GameOverContinue();
        EXPECT_EQ(host.log, c.expected) << c.what;
        // Only the replay goes on with the same model, so only there are three lives, a zero score
        // and a cleared game-over flag required.
        if (c.repeatGroup) {
            EXPECT_EQ(game.Model().mLives, 3) << "fresh lives";
            EXPECT_EQ(game.Model().mScore, 0);
            EXPECT_FALSE(game.mGameOver);
        }
    }
}
