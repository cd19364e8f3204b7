// The temple screen over the journey: the doors through every world and the
// winning sequence as the screen shows them, its buttons, and a loaded
// state replacing the continue button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadgets/Button.h"
#include "gadgets/GadgetManager.h"
#include "gadgets/ResourceCache.h"
#include "journey/Journey.h"
#include "screens/DifficultyMenu.h"
#include "screens/JourneyHost.h"

namespace {

// A host that records what the temple asks for.
class RecordingJourneyHost : public JourneyHost {
public:
    // With no transition ever running, the temple's answers to clicks in these tests depend only
    // on its own state.
    bool TransitionRunning() const override { return false; }
    void StartTransition(int code) override { codes.push_back(code); }
    // The count stands still, so whatever moves in these tests moves through direct calls to the
    // temple's Update.
    uint32_t UpdateCount() const override { return 0; }
    void ScreenOpened(const std::string&) override {}
    ResourceCatalog& LoadedResources() override { return ResourceCache::BuiltIn(); }
    // Handed out by reference, so lives and world changed by the temple can be read straight from
    // the host's journey.
    Journey& Model() override { return journey; }
    void DoorChosen(const std::string& groupName) override { doors.push_back(groupName); }
    void TempleBackToMainMenu() override { ++backs; }
    void JourneyWon() override { ++wins; }
    // The picture getters from here on return null, so the temple has to run its rules without any
    // door art.
    Sprite* DoorSprite(int) override { return nullptr; }
    const Image* DoorImage(int) override { return nullptr; }
    const Image* ShatterMask(int) override { return nullptr; }
    Sprite* MirroredSprite(const std::string&) override { return nullptr; }
    const HighScoreList& HighScores() const override { return table; }
    int HighScoreRank() const override { return -1; }
    const LifetimeStats& Stats() const override { return stats; }

    // Calls are appended in order and never cleared by the host. A test that checks one click at a
    // time empties doors itself before the click.
    std::vector<int> codes;
    std::vector<std::string> doors;
    int backs = 0, wins = 0;
    Journey journey;
    HighScoreList table;
    LifetimeStats stats;
};

// Turns pictures and sounds off for each test and on again afterwards. The built-in cache is
// shared by the whole process, so leaving it switched off would reach tests outside this fixture.
class TempleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
    }
    void TearDown() override {
        ResourceCache::BuiltIn().SetPicturesEnabled(true);
        ResourceCache::BuiltIn().SetSoundsEnabled(true);
    }
    // Updates until the pending door has opened (or a limit).
    int UntilOpen(DifficultyMenu& temple) {
        int n = 0;
        // The limit keeps a door that never opens from hanging the test. Reaching it is no failure
        // here: the count comes back as 3000 and the caller's own checks have to notice.
        while (temple.State().mOpeningPending && n < 3000) {
            temple.Update();
            ++n;
        }
        return n;
    }
    // A member of the fixture, so it outlives the temple each test creates locally with a pointer
    // to it.
    RecordingJourneyHost host;
};

}  // namespace

TEST_F(TempleTest, TheFirstDoorOpensOnceTheScrollHasArrivedAndFiftyMoreFrames) {
    DifficultyMenu temple(&host);
    temple.ResetForShowing();
    EXPECT_FLOAT_EQ(temple.State().mScroll, TempleState::kTopScroll);
    for (int i = 0; i < DifficultyMenu::kStartupDelay; ++i) temple.Update();
    EXPECT_FLOAT_EQ(temple.State().mScroll, TempleState::kTopScroll) << "nothing scrolls during the start-up delay";
    // After 445 steps of 3 the scroll has covered 1335, still 2 short, so one more step is needed
    // before the pause can begin.
    const int frames = UntilOpen(temple);
    // 1337 at 3 a frame arrives in frame 446; the 50-frame pause counts from there.
    EXPECT_EQ(frames, 446 + 50);
    EXPECT_FALSE(temple.State().mDoorSealed[1]);
    EXPECT_FALSE(temple.State().mDoorDisabled[1]);
    EXPECT_EQ(temple.Flash(), 30);
    EXPECT_TRUE(temple.BoltActive());
    EXPECT_EQ(temple.ButtonToGoOn(), temple.DoorButton(1));
    // Only the open door takes a click: it starts "World 1-1".
    temple.Notify(temple.DoorButton(0));
    // The closed door is notified first; had it been accepted, the host would hold two entries
    // instead of one.
    temple.Notify(temple.DoorButton(1));
    EXPECT_EQ(host.doors, (std::vector<std::string>{"World 1-1"}));
}

TEST_F(TempleTest, DoorsOpenMiddleLeftRightThenTheNextWorldAndWorldFiveEndsInTheWin) {
    DifficultyMenu temple(&host);
    UntilOpen(temple);
    struct Step {
        int world, slot;
        const char* group;
    };
    // The table starts with the second door because the first is already open. Slot 1 is the
    // middle, 0 the left and 2 the right, while the group number follows the opening order, so
    // slot 0 of world 0 is "World 1-2".
    const std::vector<Step> order = {{0, 0, "World 1-2"}, {0, 2, "World 1-3"}, {1, 1, "World 2-1"}, {1, 0, "World 2-2"},
                                     {1, 2, "World 2-3"}, {2, 1, "World 3-1"}, {2, 0, "World 3-2"}, {2, 2, "World 3-3"},
                                     {3, 1, "World 4-1"}, {3, 0, "World 4-2"}, {3, 2, "World 4-3"}};
    int lives = host.journey.mLives;
    for (const Step& s : order) {
        temple.DoorCompleted();
        ++lives;
        EXPECT_EQ(host.journey.mLives, lives) << "a completed door gives a life";
        // Every door is closed until the next one opens.
        for (int i = 0; i < 12; ++i) EXPECT_TRUE(temple.State().mDoorDisabled[static_cast<size_t>(i)]) << s.group;
        // The next door is still pending here, since no update has run since the first call.
        // Without that guard one finished door could give two lives or skip a door.
        temple.DoorCompleted();
        EXPECT_EQ(host.journey.mLives, lives) << "a second completion while the door is pending counts nothing";
        UntilOpen(temple);
        EXPECT_EQ(temple.State().mWorld, s.world) << s.group;
        EXPECT_EQ(temple.State().mNextSlot, s.slot) << s.group;
        EXPECT_EQ(host.journey.mWorld, s.world) << "the journey's world follows the temple's";
        host.doors.clear();
        temple.Notify(temple.ButtonToGoOn());
        EXPECT_EQ(host.doors, (std::vector<std::string>{s.group}));
    }
    // The right door of world 4 leads to world 5's single door.
    temple.DoorCompleted();
    UntilOpen(temple);
    EXPECT_EQ(temple.State().mWorld, 4);
    EXPECT_FALSE(temple.State().mWorld5Sealed);
    host.doors.clear();
    temple.Notify(temple.ButtonToGoOn());
    EXPECT_EQ(host.doors, (std::vector<std::string>{"World 5-1"}));
    // Finishing it wins the journey without another life.
    const int before = host.journey.mLives;
    temple.DoorCompleted();
    EXPECT_EQ(host.journey.mLives, before);
    EXPECT_TRUE(temple.State().mWon);
    // The view starts from scroll 0 with the top as its target, so the winning sequence begins
    // with a ride up the temple.
    EXPECT_FLOAT_EQ(temple.State().mScroll, 0.0f);
    EXPECT_FLOAT_EQ(temple.State().mScrollTarget, TempleState::kTopScroll);
}

TEST_F(TempleTest, TheWinningSequenceShakesThenFireworksThenTheContinueButton) {
    DifficultyMenu temple(&host);
    temple.StartWin();
    std::vector<int> shaking;
    int firstBurst = -1;
    for (int c = 1; c <= 1100; ++c) {
        // Read before Update changes it: the first burst is the update that begins with the
        // countdown at 1, and reading it afterwards would miss that value.
        const int countdown = temple.State().mFireworkCountdown;
        temple.Update();
        if (temple.State().mShaking) shaking.push_back(c);
        if (firstBurst < 0 && countdown == 1) firstBurst = c;
        if (c == 999) {
            EXPECT_EQ(temple.ButtonToGoOn(), nullptr);
        }
        if (c == 1000) {
            EXPECT_NE(temple.ButtonToGoOn(), nullptr) << "the continue button at frame 1000";
        }
    }
    // Three bouts of shaking make 397 frames. Frames 101 to 699 are 599 in all, so 202 still
    // frames lie between the bouts.
    ASSERT_EQ(shaking.size(), 99u + 99u + 199u);
    EXPECT_EQ(shaking.front(), 101);
    EXPECT_EQ(shaking.back(), 699);
    EXPECT_EQ(firstBurst, 769);
    EXPECT_FLOAT_EQ(temple.State().mContinueFade, 1.0f);
    temple.Notify(temple.ButtonToGoOn());
    EXPECT_EQ(host.wins, 1);
}

TEST_F(TempleTest, ALoadedStateReplacesTheContinueButtonInsteadOfLeavingItClickable) {
    DifficultyMenu temple(&host);
    TempleState won;
    won.mWon = true;
    won.mWorld = 4;
    temple.SetState(won);
    ASSERT_NE(temple.ButtonToGoOn(), nullptr);
    ASSERT_NE(temple.Children(), nullptr);
    // The baseline is taken after the first load, so it already includes one continue button.
    // Loading the same state again must give the same number, and an unwon state one less.
    const int withContinue = temple.Children()->Count();
    temple.SetState(won);
    EXPECT_EQ(temple.Children()->Count(), withContinue) << "one continue button, not a dead one beside it";
    temple.SetState(TempleState{});
    EXPECT_EQ(temple.Children()->Count(), withContinue - 1) << "a journey not won has none";
    EXPECT_EQ(temple.ButtonToGoOn(), nullptr);
}

TEST_F(TempleTest, TheWheelMovesTheViewButNotBelowTheFloor) {
    DifficultyMenu temple(&host);
    temple.OnWheel(1);
    temple.OnWheel(1);
    // Two notches make 40, so one is worth 20. Five notches down would reach -60 at that rate, and
    // the target stops at 0 instead.
    EXPECT_FLOAT_EQ(temple.State().mScrollTarget, 40.0f);
    for (int i = 0; i < 5; ++i) temple.OnWheel(-1);
    EXPECT_FLOAT_EQ(temple.State().mScrollTarget, 0.0f);
}
