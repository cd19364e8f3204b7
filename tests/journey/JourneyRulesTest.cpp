// The journey's rules on the model alone (no screen, no application): doors
// in order through every world to the win, lives from points and doors, the
// end of the journey, counters that stop at their top.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/Random.h"
#include "journey/Counter.h"
#include "journey/Journey.h"

namespace {

// Plays the journey's rules by calling the model directly and reading its public fields. Journey
// reports its end and its win through an events object, and the recorder here counts those calls
// so that a repeated one shows. Between two finished doors the temple has to open the pending one;
// a small helper does that here, and until it has run, DoorCompleted does nothing. Several tests
// first put a counter at or near its top, or leave stale values behind, to see them held or reset.
class RecordingEvents : public JourneyEvents {
public:
    void JourneyOver() override { ++overs; }
    void WinBegan() override { ++wins; }
    int overs = 0, wins = 0;
};

// What the temple screen does between two doors: the pending door opens.
void OpenPendingDoor(Journey& j) {
    TempleState& t = j.mTemple;
    // Inside a helper a failed ASSERT returns only from the helper; the calling test goes on.
    ASSERT_TRUE(t.mOpeningPending);
    const int door = t.NextDoor();
    // NextDoor returns kDoors, one past the last index of the door arrays, for world 5's single
    // door, which has flags of its own.
    if (door == TempleState::kDoors) t.mWorld5Disabled = t.mWorld5Sealed = false;
    else t.mDoorDisabled[static_cast<size_t>(door)] = t.mDoorSealed[static_cast<size_t>(door)] = false;
    // Without this the next DoorCompleted would be ignored.
    t.mOpeningPending = false;
}

}  // namespace

TEST(JourneyRules, ANewJourneyAtItsDifficultyWithAFreshShuffleAndTemple) {
    Journey j;
    Random random(11);
    // Stale values from an earlier journey, which must be gone after Choose and Begin.
    j.mScore = 999;
    j.mTemple.mWorld = 3;
    j.Choose(2, random);
    EXPECT_FALSE(j.UnderWay()) << "it begins when the temple shows";
    j.Begin();
    EXPECT_TRUE(j.UnderWay());
    EXPECT_EQ(j.mDifficulty, 2);
    EXPECT_EQ(j.mScore, 0);
    EXPECT_EQ(j.mLives, Journey::kStartLives);
    EXPECT_EQ(j.mWorld, 0);
    EXPECT_EQ(j.mTemple, TempleState{});
    std::array<int, 8> sorted = j.mShuffle;
    // Sorting a copy leaves 0 to 7 only if each number occurs exactly once, whatever order the
    // shuffle gave.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7})) << "a permutation";
    // Begin again while under way changes nothing.
    j.mScore = 50;
    j.Begin();
    EXPECT_EQ(j.mScore, 50);
}

TEST(JourneyRules, DoorsMiddleLeftRightThroughFourWorldsThenWorldFiveAndTheWin) {
    RecordingEvents events;
    Journey j(&events);
    j.Begin();
    OpenPendingDoor(j);
    struct Step {
        int world, slot;
    };
    // World and slot of the door that is next after each completion. Slot 1 is the middle, 0 the
    // left and 2 the right; the first middle door was opened above, so the list starts at the left
    // one.
    const std::vector<Step> order = {{0, 0}, {0, 2}, {1, 1}, {1, 0}, {1, 2}, {2, 1},
                                     {2, 0}, {2, 2}, {3, 1}, {3, 0}, {3, 2}, {4, 1}};
    int lives = j.mLives;
    for (const Step& s : order) {
        j.DoorCompleted();
        EXPECT_EQ(j.mLives, ++lives) << "a finished door gives a life";
        j.DoorCompleted();
        EXPECT_EQ(j.mLives, lives) << "nothing while the next door is about to open";
        EXPECT_EQ(j.mTemple.mWorld, s.world);
        EXPECT_EQ(j.mWorld, s.world) << "the journey's world is the temple's";
        // World 5 has one door, so its slot is not checked.
        if (s.world < 4) {
            EXPECT_EQ(j.mTemple.mNextSlot, s.slot);
        }
        OpenPendingDoor(j);
    }
    // Twelve doors gave a life each; the thirteenth, below, gives the win instead.
    EXPECT_EQ(j.mStats.Get(Stat::kExtraLivesEarned), static_cast<int>(order.size()));
    EXPECT_FALSE(j.Won());
    j.DoorCompleted();
    EXPECT_TRUE(j.Won()) << "world 5's door ends in the win";
    EXPECT_EQ(j.mLives, lives) << "without another life";
    EXPECT_EQ(events.wins, 1);
    j.DoorCompleted();
    EXPECT_EQ(events.wins, 1) << "the win begins once";
}

TEST(JourneyRules, PointsEarnALifePerMillionAndEveryCounterStopsAtItsTop) {
    Journey j;
    j.mLives = 3;
    EXPECT_FALSE(j.AddScore(999999));
    EXPECT_TRUE(j.AddScore(1));
    EXPECT_EQ(j.mLives, 4);
    EXPECT_EQ(j.mLifeScore, 0);
    // 2500000 holds two full millions, but one call pays one life and carries 1500000 over.
    EXPECT_TRUE(j.AddScore(2500000));
    EXPECT_EQ(j.mLives, 5) << "one life per call at most";
    EXPECT_EQ(j.mLifeScore, 1500000) << "the rest counts towards the next";
    // More than a million is still waiting from the call before, yet adding nothing pays out no
    // life.
    EXPECT_FALSE(j.AddScore(0));
    EXPECT_FALSE(j.AddScore(-7));
    EXPECT_EQ(j.mScore, 3500000);
    EXPECT_EQ(j.mScoreText, "3500000");

    // Near the top nothing wraps to a negative number.
    j.mScore = Counter::kMax - 1;
    // A plain sum would overflow int here, so the score has to be held at its top.
    j.AddScore(INT_MAX);
    EXPECT_EQ(j.mScore, Counter::kMax);
    EXPECT_LE(j.mLifeScore, Counter::kMax);
    j.mProgressCount = Counter::kMax;
    j.AddProgress(INT_MAX);
    EXPECT_EQ(j.mProgressCount, Counter::kMax);
    for (int stat = 0; stat < 8; ++stat) {
        j.mLevelStats[static_cast<size_t>(stat)] = Counter::kMax;
        j.CountLevelStat(stat, INT_MAX);
        j.MaxLevelStat(stat, INT_MAX);
        EXPECT_EQ(j.mLevelStats[static_cast<size_t>(stat)], Counter::kMax);
    }
    j.CountLevelStat(8, 1);  // no such statistic: nothing
    j.CountLevelStat(-1, 1);
}

TEST(JourneyRules, TheProgressBarFillsAtItsTargetAndNewLevelsStartEmpty) {
    Journey j;
    j.SetProgressTarget(200);
    EXPECT_FALSE(j.AddProgress(100));
    EXPECT_FLOAT_EQ(j.mProgress, 0.5f);
    // 250 of 200 would be 1.25; the bar is held at 1.
    EXPECT_TRUE(j.AddProgress(150));
    EXPECT_FLOAT_EQ(j.mProgress, 1.0f);
    j.mShownProgress = 0.7f;
    j.mLevelComplete = true;
    j.StartLevelProgress();
    EXPECT_EQ(j.mProgressCount, 0);
    EXPECT_FLOAT_EQ(j.mProgress, 0.0f);
    EXPECT_FLOAT_EQ(j.mShownProgress, 0.0f);
    EXPECT_FALSE(j.mLevelComplete);
}

TEST(JourneyRules, TheLastLifeEndsTheJourneyButChildsPlayNeverRunsOut) {
    struct Case {
        int difficulty;
        int lives;
        bool over;
        int livesAfter;
    };
    // At difficulty 1 losing the last life refills to 100 and the journey goes on; at 0 and 2 it
    // ends, with one event.
    for (const Case& c : std::vector<Case>{{0, 2, false, 1}, {0, 1, true, 0}, {2, 1, true, 0}, {1, 1, false, 100}}) {
        RecordingEvents events;
        Journey j(&events);
        j.mDifficulty = c.difficulty;
        j.mLives = c.lives;
        EXPECT_EQ(j.LoseLife(), c.over) << c.difficulty << "/" << c.lives;
        EXPECT_EQ(j.mLives, c.livesAfter);
        EXPECT_EQ(events.overs, c.over ? 1 : 0) << "the save is emptied through the events";
    }
    Journey j;
    j.mScore = 1234;
    j.mLives = 0;
    j.ResetScoreAndLives();
    EXPECT_EQ(j.mScore, 0);
    EXPECT_EQ(j.mLives, Journey::kStartLives);
}

TEST(JourneyRules, TheDoorsGroupNumberComesFromItsName) {
    Journey j;
    // The group is the number after the dash. A name without one, or a number outside the groups
    // such as 9, falls back to 1.
    for (const auto& [name, group] : std::vector<std::pair<std::string, int>>{
             {"World 2-3", 3}, {"World 1-1", 1}, {"World 5-1", 1}, {"Null!", 1}, {"World 1-9", 1}}) {
        j.ChooseDoor(name);
        EXPECT_EQ(j.DoorGroupNumber(), group) << name;
        EXPECT_EQ(j.mLevelIndex, 0);
    }
}
