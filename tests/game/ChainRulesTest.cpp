/*
 * Runs the chain rules on a straight track and compares the outcome with worked numbers. A test
 * places segments by the distance of their rear element or queues a wave, then advances the track
 * and reads its state and what RecordingHost recorded. Most advance through Tick, which also
 * checks the chain invariants after each update, so a rule that corrupts the chain fails at the
 * tick where it happens. To start a group check without firing a shot, tests push a ball into the
 * track's pending list through TrackProbe. Ticks are the unit of time, and speeds are distance per
 * tick.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ChainFixture.h"

namespace {

TEST(ChainRulesTest, WaveOf15EntersBehindTheEntryAndRollsIn) {
    RecordingHost host;
    host.rush = true;
    auto track = MakeTrack(&host);
    track->SetSpawningStopped(false);
    WaveRecord wave;
    wave.Delay_Ticks = 0;
    track->AddWave(wave);

    Tick(*track);
    // The default wave holds 15 balls, and the robot that pushes them is itself an element of the
    // ball list, at index 0.
    ASSERT_EQ(track->Balls().size(), 16u);
    ASSERT_EQ(track->Robots().size(), 1u);
    Pusher* robot = track->Robots()[0];
    EXPECT_EQ(track->RearBall(), robot);
    // Robot colours count down from -100, which keeps them apart from ball colours, which start at
    // 0.
    EXPECT_EQ(robot->mColour, -100);
    EXPECT_EQ(track->NextRobotColour(), -101);
    ASSERT_EQ(track->Segments().size(), 1u);
    EXPECT_FLOAT_EQ(track->Segments()[0]->mSpeed, 3.0f);  // Speed_Initial while rushing
    // Placed at -(15 x 53), laid out at its speed, then moved by this tick.
    EXPECT_FLOAT_EQ(robot->mDistance, -795.0f + 2 * 3.0f);
    EXPECT_FLOAT_EQ(track->Balls().back()->mDistance, robot->mDistance + 15 * 53.0f);
    EXPECT_FLOAT_EQ(track->SpawnDistance(), 3000 * 0.35f);
    EXPECT_EQ(track->NextWave(), 1);

    // The balls come out of the entry one at a time.
    int shown = 0;
    // At 3 units a tick a spacing of 53 takes about 18 ticks, so the number of balls showing can
    // rise by one at most in a tick and should never fall. The last ball starts about 736 units
    // behind the entry and needs some 246 ticks, well inside the limit of 400.
    for (int tick = 0; tick < 400 && shown < 15; ++tick) {
        Tick(*track);
        int now = 0;
        for (Glorb* b : track->Balls()) now += (!b->mIsPusher && b->mOnTrack);
        EXPECT_GE(now, shown);
        EXPECT_LE(now, shown + 1);
        shown = now;
    }
    EXPECT_EQ(shown, 15);
    // The front ball has passed the rush mark by now: the rush is over and
    // the chain slows towards its ordinary speed.
    for (int i = 0; i < 300 && host.rush; ++i) Tick(*track);
    // The flag lives in the host and is cleared by EndInitialRush, so this shows that the track
    // itself ended the rush.
    EXPECT_FALSE(host.rush);
    float before = track->Segments()[0]->mSpeed;
    Tick(*track);
    EXPECT_LT(track->Segments()[0]->mSpeed, before);
}

struct SpeedCase {
    const char* name;
    float front;  // distance of the front ball at the start
    bool rush, slow;
    // Speed the segment must have settled at after the run, starting from rest.
    float target;
};

TEST(ChainRulesTest, DrivenSegmentApproachesTheSpeedOfItsZone) {
    // Track 3000 long: far-from-end mark 2250, slow zone below 1000 free,
    // crawl below 400 free.
    const SpeedCase cases[] = {
        {"most of the track free: fast", 300, false, false, 1.6f},
        {"open track: normal", 1500, false, false, 1.0f},
        {"near the hole: slow", 2300, false, false, 0.5f},
        {"very near the hole: crawl", 2700, false, false, 0.25f},
        {"initial rush", 300, true, false, 3.0f},
        {"slow bonus caps the speed", 1500, false, true, 0.18f},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        host.rush = c.rush;
        host.slow = c.slow;
        auto track = MakeTrack(&host);
        // A mark far beyond the track's end can't be reached, so the chain never ends the rush by
        // passing it.
        track->mRushMark = 100000.0f;  // keep the rush on
        // PlaceSegment takes the distance of the rear element, here the robot. Three balls ahead
        // of it put the front 3 x 53 = 159 further on, so a front of 300 means a rear of 141.
        track->PlaceSegment(c.front - 3 * 53.0f, {0, 1, 2}, 0.0f, true);
        // Sixty ticks are enough to reach the target yet too few to leave the zone: the case at
        // 2300 moves about 30 units, still well short of the crawl zone at 2600.
        Tick(*track, 60);
        EXPECT_NEAR(track->Segments()[0]->mSpeed, c.target, 1e-4);
    }
}

TEST(ChainRulesTest, DrivenSegmentSlowsGentlyOrHardDuringCatchUp) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    Segment* seg = track->PlaceSegment(1500 - 3 * 53.0f, {0, 1, 2}, 2.0f, true);
    Tick(*track);
    // Above its target of 1.0 the segment loses a small share plus a constant each tick: 2.0 x
    // 0.998 - 0.0025 = 1.9935.
    EXPECT_FLOAT_EQ(seg->mSpeed, 2.0f * 0.998f - 0.0025f);

    // Two driven segments: the rear one closes in on a slower head.
    const struct {
        // Clear distance between the segments beyond the one spacing at which they touch.
        float gap;
        float expected;
    } cases[] = {{100.0f, 1.0f * 0.99f - 0.0075f}, {400.0f, 1.0f}};
    // With a gap of 100 the rear segment brakes hard, from 1.0 to 0.9825. With a gap of 400 it is
    // too far back to react to the head and holds its normal speed.
    for (const auto& c : cases) {
        RecordingHost h;
        auto t = MakeTrack(&h);
        Segment* head = t->PlaceSegment(1300.0f, {0, 1}, 0.5f, true);
        // The rear segment is a robot and two balls, so its front lies 2 x 53 ahead of its rear.
        // Subtracting a third spacing leaves exactly the gap: for 100 the rear is at 1041, the
        // front at 1147 and the head's robot at 1300, which is 53 + 100 away.
        Segment* rear = t->PlaceSegment(1300.0f - c.gap - 3 * 53.0f, {2, 0}, 1.0f, true);
        Tick(*t);
        // Below its target a driven segment gains 0.075 a tick, so 0.5 becomes 0.575.
        EXPECT_FLOAT_EQ(head->mSpeed, 0.575f);
        EXPECT_FLOAT_EQ(rear->mSpeed, c.expected) << "gap " << c.gap;
    }
}

TEST(ChainRulesTest, ChainPushingAtTheHoleLosesOnThe51stTick) {
    const struct {
        const char* name;
        bool robot;
        float speed;
        bool loses;
    } cases[] = {
        {"driven chain pushing", true, 0.25f, true},
        {"loose chain at rest", false, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        auto track = MakeTrack(&host);
        // Number of spacings between rear and front. The robot adds one element to the three
        // balls, so either case starts with its front ball exactly at the end, 3000.
        int n = c.robot ? 3 : 2;
        track->PlaceSegment(3000.0f - n * 53.0f, {0, 1, 2}, c.speed, c.robot);
        Tick(*track, 50);
        EXPECT_FALSE(track->Lost());
        // Reaching the end is not enough to lose. The counter climbs once a tick for the pushing
        // chain and stays at 0 for the resting one, so a count of 50 is still not a loss and the
        // next tick decides.
        EXPECT_EQ(track->EndCounter(), c.loses ? 50 : 0);
        Tick(*track);
        EXPECT_EQ(track->Lost(), c.loses);
    }
}

TEST(ChainRulesTest, LostTrackRushesIntoTheHoleAndRefusesShots) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(2900.0f, {0, 1, 2}, 0.0f, false);
    // Sets the loss directly instead of pushing at the hole for 51 ticks, so the chain can start
    // at rest and the first step of the rush be measured.
    TrackProbe::Lost(*track) = true;
    Tick(*track);
    EXPECT_FLOAT_EQ(track->Segments()[0]->mSpeed, 0.065f);
    // The shot is about 10 units from a ball, far inside the hit distance (100 against 2888
    // squared), so the refusal comes from the lost state and not from a miss.
    EXPECT_FALSE(Offer(*track, Shot(0, track->Balls()[0]->mX, 510.0f)));
    for (int i = 0; i < 400 && !track->IsFinished(); ++i) Tick(*track);
    EXPECT_TRUE(track->IsFinished());
    EXPECT_TRUE(track->Balls().back()->mFading);
}

TEST(ChainRulesTest, LooseSegmentStopsAfter400Ticks) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    Segment* seg = track->PlaceSegment(1000.0f, {0, 1, 2}, 1.0f, false);
    Tick(*track, 399);
    // A loose segment loses 0.0025 a tick, so from 1.0 about 0.0025 is left after 399 ticks and
    // the 400th uses it up.
    EXPECT_GT(seg->mSpeed, 0.0f);
    Tick(*track);
    // The comparison is exact: the segment must come to a true stop, not keep a rounding remainder
    // that would let it creep on.
    EXPECT_EQ(seg->mSpeed, 0.0f);
    // Travelled 0.9975 + 0.995 + ... + 0 = 199.5 units.
    EXPECT_NEAR(seg->Rear()->mDistance, 1000.0f + 199.5f, 0.05f);
}

TEST(ChainRulesTest, MatchingEndsRollBackAndTheJointPopsAsCombo2) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    // 2 0 0 [1 1 1] 0 3: popping the ones leaves two zeros facing a zero.
    track->PlaceSegment(500.0f, {2, 0, 0, 1, 1, 1, 0, 3}, 0.0f, false);
    // Index 4 is the middle one of the three ones. The track looks for a group around a pending
    // ball, so any colour mates on both sides must be found.
    TrackProbe::Pending(*track).push_back(track->Balls()[4]);
    Tick(*track);
    ASSERT_EQ(host.scores, std::vector<int>{300});
    EXPECT_EQ(host.progress, std::vector<int>{6});
    ASSERT_EQ(track->Segments().size(), 2u);
    Segment* front = track->Segments()[1];
    // The pop leaves 2 0 0 behind and 0 3 in front. The facing ends are both 0, so the front part
    // is drawn back.
    EXPECT_TRUE(front->mReversing);
    EXPECT_FLOAT_EQ(front->mSpeed, -1.0f);

    Tick(*track);
    EXPECT_NEAR(front->mSpeed, -1.075f, 1e-5);
    Tick(*track);
    EXPECT_NEAR(front->mSpeed, -1.15f, 1e-5);

    // The ends are 212 apart after the pop and touch at 53, which leaves 159 units to close.
    // Starting at 1 and gaining 0.075 a tick, that takes a little over 50 ticks.
    for (int i = 0; i < 100 && host.scores.size() < 2; ++i) Tick(*track);
    ASSERT_EQ(host.scores.size(), 2u);
    // The joint is the second pop in a row, so the factor 2 applies to the points of its three
    // balls and likewise to their progress.
    EXPECT_EQ(host.scores[1], 2 * 3 * 100);
    EXPECT_EQ(host.progress[1], 2 * 3 * 2);
    EXPECT_TRUE(host.HasText("X2"));
    // One chain reaction counts as one combo, while the largest combo records its length of 2. The
    // first pop alone doesn't count.
    EXPECT_EQ(host.counts[Stat::kComboCount], 1);
    EXPECT_EQ(host.maxima[Stat::kLargestCombo], 2);
    EXPECT_EQ(host.counts[Stat::kGlorbsPopped], 6);
    EXPECT_EQ(host.SoundCount("Sounds\\explode"), 2);
    // The second pop plays at a raised pitch, so a combo can be heard climbing.
    EXPECT_FLOAT_EQ(host.pitches.back(), 1.125f);
    EXPECT_EQ(Colours(*track), (std::vector<int>{2, 3}));
    EXPECT_EQ(host.chainChanged, 2);
}

TEST(ChainRulesTest, ReversingSegmentAcceleratesBackToAtMostSeven) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(100.0f, {0}, 0.0f, false);
    Segment* front = track->PlaceSegment(2500.0f, {1, 0}, 0.0f, false);
    track->ReverseSegment(front);
    // From -1 the speed reaches -7 after 80 ticks at 0.075 each, leaving 120 ticks to show that
    // the limit holds. The segment travels under 1200 units in that time and so doesn't reach the
    // one at 100, which would end the run early.
    Tick(*track, 200);
    EXPECT_FLOAT_EQ(front->mSpeed, -7.0f);
}

TEST(ChainRulesTest, CheckTouchingEndsReversesOnlyMatchingFronts) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(100.0f, {0, 1}, 0.0f, false);
    Segment* matching = track->PlaceSegment(400.0f, {1, 2}, 0.0f, false);
    Segment* other = track->PlaceSegment(800.0f, {0, 1}, 0.0f, false);
    // The gaps are wide here, so colour alone decides. The second segment starts with 1 and faces
    // a 1, so it reverses; the third starts with 0 and faces a 2, so it stays.
    track->CheckTouchingEnds();
    EXPECT_TRUE(matching->mReversing);
    EXPECT_FLOAT_EQ(matching->mSpeed, -1.0f);
    EXPECT_FALSE(other->mReversing);
}

TEST(ChainRulesTest, SegmentMeetingARobotClearsItAndItsSegmentStops) {
    // With the cooldown running the two merge first and the robot is split
    // out once the shot has settled; either way the robot goes.
    for (int cooldown : {0, 3}) {
        SCOPED_TRACE(cooldown);
        RecordingHost host;
        auto track = MakeTrack(&host);
        track->PlaceSegment(100.0f, {0, 1, 2}, 1.0f, true);
        // The rear segment's front ball is at 259 and would touch at 312. Placing the next robot
        // at 312.25 leaves a quarter of a unit, so they meet within a few ticks.
        Segment* ahead = track->PlaceSegment(100.0f + 4 * 53.0f + 0.25f, {3, 4}, 1.0f, true);
        (void)ahead;
        TrackProbe::InsertCooldown(*track) = cooldown;
        for (int i = 0; i < 5 && host.robotsCleared == 0; ++i) Tick(*track);
        EXPECT_EQ(host.robotsCleared, 1);
        EXPECT_EQ(host.counts[Stat::kRobotsCleared], 1);
        ASSERT_EQ(track->Robots().size(), 1u);
        // The robot that was run into is the one removed; the robot at the very back must survive
        // as the rear ball.
        EXPECT_EQ(track->Robots()[0], track->RearBall());
        ASSERT_EQ(track->Segments().size(), 2u);
        // Without their robot the balls ahead have no drive and stop dead instead of coasting on.
        EXPECT_EQ(track->Segments()[1]->mSpeed, 0.0f);
        // The rear robot catches up and pushes the stopped balls along.
        for (int i = 0; i < 200 && track->Segments().size() > 1; ++i) Tick(*track);
        ASSERT_EQ(track->Segments().size(), 1u);
        EXPECT_EQ(Colours(*track), (std::vector<int>{-1, 0, 1, 2, 3, 4}));
    }
}

TEST(ChainRulesTest, RobotWithoutBallsIsClearedAtTheFrontOrBehindARobot) {
    const struct {
        const char* name;
        bool secondRobot;
        int cleared;
    } cases[] = {
        {"alone at the front", false, 1},
        {"directly behind another robot", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        auto track = MakeTrack(&host);
        // An empty colour list with a robot gives a segment made of the robot alone.
        track->PlaceSegment(100.0f, {}, 0.0f, true);
        if (c.secondRobot) track->PlaceSegment(600.0f, {0, 1}, 0.0f, true);
        Tick(*track);
        EXPECT_EQ(host.robotsCleared, c.cleared);
        // In the second case the bare robot at 100 goes and the one at 600, which has balls to
        // push, stays.
        EXPECT_EQ(track->Robots().size(), c.secondRobot ? 1u : 0u);
    }
    // A bare robot with loose balls ahead of it keeps going and picks them up.
    RecordingHost host;
    // The segment ahead has no robot of its own, so the bare robot still has work to do and must
    // not be cleared.
    auto track = MakeTrack(&host);
    track->PlaceSegment(100.0f, {}, 1.0f, true);
    track->PlaceSegment(300.0f, {0, 1}, 0.0f, false);
    for (int i = 0; i < 300 && track->Segments().size() > 1; ++i) Tick(*track);
    EXPECT_EQ(host.robotsCleared, 0);
    EXPECT_EQ(Colours(*track), (std::vector<int>{-1, 0, 1}));
}

TEST(ChainRulesTest, GroupsPopOnlyFromThreeBallsAndScoreByWorldAndDifficulty) {
    const struct {
        const char* name;
        std::vector<int> colours;
        int world, difficulty;
        // Points are 100 per ball times the world factor, halved at difficulty 1 and doubled at 2.
        // Four balls in world 5 at difficulty 1 give 400 x 5 / 2 = 1000.
        int points;  // 0: no pop
    } cases[] = {
        {"two never pop", {1, 0, 0, 2}, 1, 0, 0},         {"three on Normal", {1, 0, 0, 0, 2}, 1, 0, 300},
        {"three on Child", {1, 0, 0, 0, 2}, 1, 1, 150},   {"three on Apocalypse", {1, 0, 0, 0, 2}, 1, 2, 600},
        {"three in world 3", {1, 0, 0, 0, 2}, 3, 0, 900}, {"four in world 5 on Child", {1, 0, 0, 0, 0, 2}, 5, 1, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        host.worldFactor = c.world;
        host.difficulty = c.difficulty;
        auto track = MakeTrack(&host);
        track->PlaceSegment(500.0f, c.colours, 0.0f, false);
        // Index 2 lies inside the run of zeros in each row, so the search starts from a member of
        // the group.
        TrackProbe::Pending(*track).push_back(track->Balls()[2]);
        Tick(*track, 5);
        EXPECT_TRUE(track->Pending().empty());
        // A group that is too small is dropped from the pending list without a trace: no score, no
        // lost balls and no report of a changed chain.
        if (c.points == 0) {
            EXPECT_TRUE(host.scores.empty());
            EXPECT_EQ(track->Balls().size(), c.colours.size());
            EXPECT_EQ(host.chainChanged, 0);
            continue;
        }
        // The first and last ball of each row only frame the group, so the group is the row less
        // two.
        int n = static_cast<int>(c.colours.size()) - 2;
        EXPECT_EQ(host.scores, std::vector<int>{c.points});
        EXPECT_EQ(host.progress, std::vector<int>{n * 2});
        EXPECT_EQ(host.popped, n);
        EXPECT_EQ(host.counts[Stat::kGlorbsPopped], n);
        EXPECT_EQ(host.maxima[Stat::kLargestGroup], n);
        EXPECT_EQ(host.chainChanged, 1);
        ASSERT_FALSE(host.texts.empty());
        EXPECT_EQ(host.texts[0].text, std::to_string(c.points));
        // The score text sits at the mean distance of the group.
        EXPECT_NEAR(host.texts[0].x, 500.0f + 53.0f * (1 + n) / 2.0f, 1e-2);
        // The rearmost popped ball sat one spacing ahead of the segment's rear: 500 + 53 = 553.
        EXPECT_FLOAT_EQ(track->PopMin(), 553.0f);
        EXPECT_EQ(Colours(*track), (std::vector<int>{1, 2}));
        EXPECT_EQ(host.counts[Stat::kComboCount], 0);
    }
}

TEST(ChainRulesTest, GroupHoldingAGapShotEarnsTheGapBonus) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(500.0f, {1, 0, 0, 0, 2}, 0.0f, false);
    // The flag sits on a different ball from the pending one, so the bonus has to be found by
    // looking through the whole group.
    track->Balls()[3]->mGapShot = true;
    TrackProbe::Pending(*track).push_back(track->Balls()[2]);
    Tick(*track);
    EXPECT_EQ(host.scores, (std::vector<int>{300, 250}));
    EXPECT_TRUE(host.HasText("GAP BONUS + 250"));
    EXPECT_EQ(host.SoundCount("Sounds\\GapBonus"), 1);
    // The bonus arrives as a second score and adds no progress: 3 balls x 2 = 6 as for a plain
    // group.
    EXPECT_EQ(host.progress, std::vector<int>{6});
}

TEST(ChainRulesTest, WaveColouringHonoursTheLongestRun) {
    const struct {
        int maxChain;
        float probability;
        int minRun, maxRun;
    } cases[] = {
        {1, 1.0f, 1, 1},
        {3, 1.0f, 3, 3},
        {2, 0.5f, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxChain);
        RecordingHost host;
        auto track = MakeTrack(&host, 6000);
        track->SetSpawningStopped(false);
        WaveRecord wave;
        wave.Count = 60;
        wave.Delay_Ticks = 0;
        wave.Max_Same_Type_Chain = c.maxChain;
        wave.Same_Type_Probability = c.probability;
        track->AddWave(wave);
        // One call lays out the full wave at once, so the colours can be read without running a
        // tick.
        track->SpawnCheck();
        std::vector<int> colours = Colours(*track);
        ASSERT_EQ(colours.size(), 61u);
        int run = 1;
        // Index 0 is the robot, shown as -1, and index 1 is the first ball, so comparing
        // neighbours starts at 2.
        for (size_t i = 2; i < colours.size(); ++i) {
            ASSERT_GE(colours[i], 0);
            ASSERT_LT(colours[i], 3);
            if (colours[i] == colours[i - 1]) {
                ++run;
            } else {
                // A colour change closes the run before it, which must then have its minimum
                // length. The run still open when the list ends is never measured for a minimum,
                // as the wave may cut it short.
                if (i + 1 < colours.size()) {
                    EXPECT_GE(run, c.minRun) << i;
                }
                run = 1;
            }
            EXPECT_LE(run, c.maxRun) << i;
        }
    }
}

TEST(ChainRulesTest, EmptyBoardTakesTheLauncherColoursAsHeadColours) {
    RecordingHost host;
    host.headColours = true;
    host.headCurrent = 4;
    host.headNext = 5;
    auto track = MakeTrack(&host);
    track->SetSpawningStopped(false);
    WaveRecord wave;
    wave.Delay_Ticks = 0;
    track->AddWave(wave);
    track->SpawnCheck();
    std::vector<int> colours = Colours(*track);
    ASSERT_EQ(colours.size(), 16u);
    // The front ball is last in the list and takes the launcher's current colour; the one behind
    // it takes the next. Neither 4 nor 5 is among the colours 0 to 2 that a default wave draws, so
    // they can't appear by chance.
    EXPECT_EQ(colours[15], 4);
    EXPECT_EQ(colours[14], 5);
}

TEST(ChainRulesTest, SpawnWaitsForDelayDistanceAndTriggerThenRetiresOneOffWaves) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->SetSpawningStopped(false);
    WaveRecord once;
    once.Count = 5;
    once.Delay_Ticks = 2;
    once.REPEAT = false;
    once.Robot_Trigger = 4;
    track->AddWave(once);
    EXPECT_EQ(track->SpawnDelay(), 2);
    // The delay is still 2, so this call must leave the board empty.
    track->SpawnCheck();
    EXPECT_TRUE(track->Balls().empty());  // still waiting
    Tick(*track, 2);
    ASSERT_EQ(track->Balls().size(), 6u);

    // Rear far enough along, but five ordinary balls exceed the trigger of 4.
    TrackProbe::SpawnDelay(*track) = 0;
    // With the mark this far back the rear has passed it wherever it is, which takes distance out
    // of the decision and leaves the trigger to block.
    TrackProbe::SpawnDistance(*track) = -100000.0f;
    track->SpawnCheck();
    EXPECT_EQ(track->Balls().size(), 6u);
    // Five balls no longer exceed a trigger of 5, so now the reached progress is the one thing
    // holding the wave back.
    TrackProbe::RobotTrigger(*track) = 5;
    host.progressReached = true;
    track->SpawnCheck();
    EXPECT_EQ(track->Balls().size(), 6u);
    host.progressReached = false;
    track->SpawnCheck();
    // The one-off wave retired; an empty queue gets the default wave.
    ASSERT_EQ(track->Balls().size(), 6u + 16u);
    EXPECT_EQ(track->RetiredWaves().size(), 1u);
    ASSERT_EQ(track->Waves().size(), 1u);
    EXPECT_EQ(track->Waves()[0]->Count, 15);
    // The robot still refers to the record of its wave, so retiring a wave must keep that record
    // alive rather than free it.
    EXPECT_EQ(track->Robots()[0]->mWave, track->RetiredWaves()[0]);
    EXPECT_EQ(track->Segments().size(), 2u);
}

TEST(ChainRulesTest, ReverseBonusPullsEverySegmentBack) {
    RecordingHost host;
    host.reverse = true;
    auto track = MakeTrack(&host);
    Segment* seg = track->PlaceSegment(1000.0f, {0, 1}, 1.0f, true);
    Tick(*track, 100);
    EXPECT_NEAR(seg->mSpeed, -1.85f, 0.05f);
    // Together with the line above this pins the speed between -1.9 and -1.85, so the segment has
    // not just slowed but turned round, although it is driven and began at 1.0.
    EXPECT_LE(seg->mSpeed, -1.85f);
}

TEST(ChainRulesTest, BallsRollWithTheirDistanceAndEaseOntoTheTrack) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    Segment* seg = track->PlaceSegment(1000.0f, {0}, 10.0f, false);
    Glorb* ball = seg->Rear();
    ball->mRollPhase = 5.0f;
    ball->mEaseTicks = 100;
    ball->mAngle = 200.0f;  // track angle is 270
    track->Update();
    // Moved 9.9975 units at scale 1: the phase runs back and wraps past 0.
    EXPECT_NEAR(ball->mRollPhase, 5.0f - 9.9975f + 90.0f, 1e-3);
    EXPECT_FLOAT_EQ(ball->mAngle, 202.0f);  // eased, at most 2 degrees a tick
    EXPECT_EQ(ball->mEaseTicks, 99);
    // With no easing ticks left the ball takes the track's angle at once, jumping from 202 to 270.
    ball->mEaseTicks = 0;
    track->Update();
    EXPECT_FLOAT_EQ(ball->mAngle, 270.0f);
}

}  // namespace

namespace {

TEST(ChainRulesTest, AfterTheRewindOnlyTheChainInsideTheTrackStays) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(-200.0f, {0, 1}, -15.0f, true);  // front at -94
    track->PlaceSegment(-40.0f, {2, 3}, -15.0f, false);  // front at 13
    track->PlaceSegment(500.0f, {4, 5}, -15.0f, true);
    // Sets the state a lost game leaves behind, with the counter past its limit, to show that
    // clearing also makes the track playable again.
    TrackProbe::Lost(*track) = true;
    TrackProbe::EndCounter(*track) = 51;
    track->ClearBehindEntry();
    // The first segment lies wholly behind the entry and goes, robot included. The second has its
    // front at 13 and stays whole, even though its rear ball is still at -40.
    EXPECT_EQ(Colours(*track), (std::vector<int>{2, 3, -1, 4, 5}));
    EXPECT_EQ(track->Segments().size(), 2u);
    EXPECT_EQ(track->Robots().size(), 1u);
    EXPECT_FALSE(track->Lost());
    EXPECT_EQ(track->EndCounter(), 0);
    std::string problem;
    EXPECT_TRUE(ChainCheck::Check(*track, &problem)) << problem;
}

TEST(ChainRulesTest, PoppedBallSplitsItsSegmentAndTheFrontStops) {
    RecordingHost host;
    host.difficulty = 2;
    auto track = MakeTrack(&host);
    Segment* seg = track->PlaceSegment(500.0f, {0, 1, 2, 3}, 1.5f, true);
    // Index 0 is the robot, so index 2 is the ball of colour 1. Removing it leaves the robot with
    // ball 0 behind the hole and balls 2 and 3 ahead.
    track->PopBall(seg->mBalls[2]);
    // A ball popped singly is worth a flat 100: difficulty 2, which doubles a group's points,
    // changes nothing here.
    EXPECT_EQ(host.scores, std::vector<int>{100});
    EXPECT_EQ(host.popped, 1);
    ASSERT_EQ(track->Segments().size(), 2u);
    // The part that keeps the robot keeps its speed; the part cut off from it stops.
    EXPECT_FLOAT_EQ(track->Segments()[0]->mSpeed, 1.5f);
    EXPECT_FLOAT_EQ(track->Segments()[1]->mSpeed, 0.0f);
    EXPECT_EQ(Colours(*track), (std::vector<int>{-1, 0, 2, 3}));
}

}  // namespace
