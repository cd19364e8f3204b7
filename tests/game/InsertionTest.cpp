/*
 * Shots are aimed at placed chains and the track's answer is checked at three stages: when the
 * shot is offered, once it has reached its slot, and after the few ticks in which matches are
 * scored. Balls sit 53 apart, and Balls() and Segments() run from the rear to the front, so
 * expected orders and distances can be worked out by hand. The usual path is PlaceSegment, one
 * Tick, Offer, Settle and a few more Ticks, while RecordingHost collects what the track reports.
 */
#include <gtest/gtest.h>

#include "ChainFixture.h"

namespace {

// Flies the shot in; true once the track has taken it into a segment.
bool Settle(Track& track, int maxTicks = 300) {
    // The limit turns a shot that never lands into a test failure instead of an endless loop. With
    // nothing being inserted the result is true at once, so callers first assert that Offer took
    // the shot.
    for (int i = 0; i < maxTicks && track.Inserting() != nullptr; ++i) {
        Tick(track);
        if (testing::Test::HasFatalFailure()) return false;
    }
    return track.Inserting() == nullptr;
}

int IndexOf(const Track& track, const Glorb* ball) {
    for (size_t i = 0; i < track.Balls().size(); ++i)
        if (track.Balls()[i] == ball) return static_cast<int>(i);
    return -1;
}

// The head has nothing ahead of it, so the shot is tied to the head alone: Anchor is the ball
// behind the new slot, and Neighbour, the ball in front of it, is null.
TEST(InsertionTest, ShotAtTheHeadsLeadingSideGoesInFrontWithNoNeighbour) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(500.0f, {0, 1, 2}, 0.0f, false);
    Tick(*track);
    Glorb* head = track->Balls().back();
    auto owned = Shot(3, head->mX + 30.0f, head->mY + 10.0f);
    Glorb* shot = owned.get();
    ASSERT_TRUE(Offer(*track, std::move(owned)));
    EXPECT_EQ(track->Anchor(), head);
    EXPECT_EQ(track->Neighbour(), nullptr);
    EXPECT_FALSE(track->SlotBehindAnchor());
    EXPECT_EQ(track->ProtectedSegment(), head->mSegment);
    EXPECT_EQ(host.sounds.front(), "Sounds\\ball_bump");
    EXPECT_EQ(shot->mEaseTicks, 250);

    ASSERT_TRUE(Settle(*track));
    EXPECT_EQ(Colours(*track), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(track->Balls().back(), shot);
    // The balls stand at 500, 553 and 606, so the shot takes the next slot at 659.
    EXPECT_FLOAT_EQ(shot->mDistance, 500.0f + 3 * 53.0f);
    EXPECT_EQ(track->Segments().size(), 1u);
    EXPECT_EQ(track->LastInserted(), shot);
    // Landing only queues the ball for the match check. The four ticks empty the queue, and as no
    // other ball has colour 3, nothing is scored.
    EXPECT_EQ(track->Pending().size(), 1u);
    Tick(*track, 4);
    EXPECT_TRUE(host.scores.empty());
    EXPECT_TRUE(track->Pending().empty());
}

// Hitting the trailing side of the first coloured ball picks the slot between it and the robot.
// The robot is the ball behind that slot, so it becomes the anchor and stays at the rear.
TEST(InsertionTest, ShotBehindTheFirstBallGoesInFrontOfTheRobot) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(500.0f, {0, 1, 2}, 0.0f, true);
    Tick(*track);
    Glorb* robot = track->Balls()[0];
    Glorb* first = track->Balls()[1];
    ASSERT_TRUE(Offer(*track, Shot(3, first->mX - 20.0f, first->mY + 10.0f)));
    EXPECT_EQ(track->Anchor(), robot);
    EXPECT_EQ(track->Neighbour(), first);
    EXPECT_FALSE(track->SlotBehindAnchor());
    ASSERT_TRUE(Settle(*track));
    EXPECT_EQ(Colours(*track), (std::vector<int>{-1, 3, 0, 1, 2}));
    EXPECT_EQ(track->Segments().size(), 1u);
    EXPECT_EQ(track->RearBall(), robot);
    EXPECT_FLOAT_EQ(first->mDistance - robot->mDistance, 2 * 53.0f);
}

// The first two cases aim at the same slot from both sides, at 553 plus 20 and at 606 minus 20,
// and must give the same order. The rear ball has none behind it to anchor on, so there the slot
// lies behind the anchor.
TEST(InsertionTest, SideChoiceAroundTheBallThatWasHit) {
    const struct {
        const char* name;
        int hit;
        float dx;
        std::vector<int> colours;
        bool side;
    } cases[] = {
        {"leading side of a middle ball", 1, 20.0f, {0, 1, 4, 2, 3}, false},
        {"trailing side of a middle ball", 2, -20.0f, {0, 1, 4, 2, 3}, false},
        {"trailing side of the rear ball", 0, -20.0f, {4, 0, 1, 2, 3}, true},
        {"leading side of the head", 3, 20.0f, {0, 1, 2, 3, 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        auto track = MakeTrack(&host);
        track->PlaceSegment(500.0f, {0, 1, 2, 3}, 0.0f, false);
        Tick(*track);
        Glorb* hit = track->Balls()[c.hit];
        ASSERT_TRUE(Offer(*track, Shot(4, hit->mX + c.dx, hit->mY + 10.0f)));
        EXPECT_EQ(track->SlotBehindAnchor(), c.side);
        ASSERT_TRUE(Settle(*track));
        EXPECT_EQ(Colours(*track), c.colours);
        EXPECT_EQ(track->Segments().size(), 1u);
        // Nothing moved backwards: the rear ball stays where it was unless
        // the shot went in behind it.
        EXPECT_FLOAT_EQ(track->Balls()[0]->mDistance, c.side ? 447.0f : 500.0f);
    }
}

// At 700 the gap to the ball at 453 is 247, wide enough for the shot to sit at the rear with space
// left. At 530 the gap is 77, less than the 106 that two spacings need, so the shot touches both
// runs and they become one segment. The colour order is the same either way; the segment count
// tells the cases apart.
TEST(InsertionTest, SlotBehindASegmentSwitchesSidesWhenTheChainBehindIsClose) {
    const struct {
        const char* name;
        float frontRear;  // rear distance of the front segment; rear segment ends at 453
        std::vector<int> colours;
        size_t segments;
    } cases[] = {
        {"room behind: goes in at the rear", 700.0f, {0, 1, 4, 2, 3}, 2},
        {"chain close behind: joins all three", 530.0f, {0, 1, 4, 2, 3}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        auto track = MakeTrack(&host);
        track->PlaceSegment(400.0f, {0, 1}, 0.0f, false);
        track->PlaceSegment(c.frontRear, {2, 3}, 0.0f, false);
        Tick(*track);
        Glorb* hit = track->Balls()[2];
        auto owned = Shot(4, hit->mX - 20.0f, hit->mY + 10.0f);
        Glorb* shot = owned.get();
        ASSERT_TRUE(Offer(*track, std::move(owned)));
        EXPECT_TRUE(track->SlotBehindAnchor());
        // While the shot flies in, the segment behind is protected, not the one that was hit. The
        // protection must be gone after the landing.
        EXPECT_EQ(track->ProtectedSegment(), track->Segments()[0]);
        ASSERT_TRUE(Settle(*track));
        EXPECT_EQ(Colours(*track), c.colours);
        EXPECT_EQ(track->Segments().size(), c.segments);
        EXPECT_EQ(track->ProtectedSegment(), nullptr);
        EXPECT_EQ(IndexOf(*track, shot), 2);
    }
}

// The shot completes a run of three 0s. Settle returns before the run is scored, so all five balls
// are still there at first; three ticks later only the outer two are left.
TEST(InsertionTest, ThirdBallOfAColourPopsAfterTheCooldown) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(500.0f, {1, 0, 0, 2}, 0.0f, false);
    Tick(*track);
    Glorb* hit = track->Balls()[2];
    ASSERT_TRUE(Offer(*track, Shot(0, hit->mX + 20.0f, hit->mY + 10.0f)));
    ASSERT_TRUE(Settle(*track));
    EXPECT_EQ(Colours(*track), (std::vector<int>{1, 0, 0, 0, 2}));
    EXPECT_TRUE(host.scores.empty());  // the ball shows in its slot first
    Tick(*track, 3);
    EXPECT_EQ(host.scores, std::vector<int>{300});
    EXPECT_EQ(host.progress, std::vector<int>{6});
    EXPECT_EQ(track->ComboCount(), 1);
    EXPECT_EQ(Colours(*track), (std::vector<int>{1, 2}));
    EXPECT_EQ(host.chainChanged, 1);
}

// TryInsert hands a refused shot back through its return value, which is why the second ball can
// be offered twice. Refusal is tried with nothing in reach, with another shot still flying in, and
// during the cooldown after a landing.
TEST(InsertionTest, RefusedWhileBusyAndWhenNothingIsHit) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(500.0f, {0, 1, 2}, 0.0f, false);
    Tick(*track);
    Glorb* head = track->Balls().back();

    auto miss = std::make_unique<Glorb>(*head);
    miss->mX = 300.0f;
    miss->mY = 200.0f;
    miss->mTrack = nullptr;
    miss->mSegment = nullptr;
    const Glorb* missed = miss.get();
    miss = track->TryInsert(std::move(miss));
    ASSERT_EQ(miss.get(), missed) << "a refused shot comes back to its owner";
    EXPECT_EQ(miss->mTrack, nullptr);

    ASSERT_TRUE(Offer(*track, Shot(3, head->mX + 30.0f, head->mY)));
    auto second = Shot(0, head->mX, head->mY);
    second = track->TryInsert(std::move(second));
    EXPECT_NE(second, nullptr);  // one insertion at a time
    EXPECT_FALSE(track->DestroyBallAt(head->mX, head->mY));
    ASSERT_TRUE(Settle(*track));
    EXPECT_GT(track->InsertCooldown(), 0);
    second = track->TryInsert(std::move(second));
    EXPECT_NE(second, nullptr);  // cooldown
    Tick(*track, 3);
    EXPECT_EQ(track->InsertCooldown(), 0);
}

// The shot lands at 606 and leaves a gap to the segment at 800, so there are still two segments.
// Its colour matches the rear ball ahead, so that segment is drawn back until the three 2s meet
// and pop.
TEST(InsertionTest, InsertedBallPullsBackAMatchingSegmentAhead) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    track->PlaceSegment(500.0f, {0, 1}, 0.0f, false);
    Segment* ahead = track->PlaceSegment(800.0f, {2, 2}, 0.0f, false);
    Tick(*track);
    Glorb* hit = track->Balls()[1];
    ASSERT_TRUE(Offer(*track, Shot(2, hit->mX + 20.0f, hit->mY + 10.0f)));
    EXPECT_EQ(track->Neighbour(), ahead->Rear());
    ASSERT_TRUE(Settle(*track));
    EXPECT_EQ(track->Segments().size(), 2u);
    Tick(*track, 4);
    EXPECT_TRUE(track->Segments()[1]->mReversing);
    for (int i = 0; i < 200 && host.scores.empty(); ++i) Tick(*track);
    EXPECT_EQ(host.scores, std::vector<int>{300});
    EXPECT_EQ(Colours(*track), (std::vector<int>{0, 1}));
}

// The facing ends are at 253 and 400, so 326 is about the middle. Lying between them along the
// track is not enough, as the case at y 700 shows. GapTest records the ball behind the gap as
// mGapA and the one ahead as mGapB.
TEST(InsertionTest, GapTestSpotsABallBetweenTwoFacingEnds) {
    const struct {
        const char* name;
        float x, y;
        bool inGap;
    } cases[] = {
        {"on the track between the ends", 326.0f, 500.0f, true},
        {"just below the gap", 326.0f, 505.0f, true},
        {"well below the gap", 326.0f, 700.0f, false},
        {"beside the chain", 100.0f, 500.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        auto track = MakeTrack(&host);
        track->PlaceSegment(200.0f, {0, 1}, 0.0f, false);
        track->PlaceSegment(400.0f, {2, 3}, 0.0f, false);
        Tick(*track);
        Glorb ball;
        ball.mX = c.x;
        ball.mY = c.y;
        track->GapTest(&ball);
        EXPECT_EQ(ball.mGapA != nullptr, c.inGap);
        if (c.inGap) {
            EXPECT_EQ(ball.mGapA, track->Balls()[1]);
            EXPECT_EQ(ball.mGapB, track->Balls()[2]);
            EXPECT_EQ(ball.mGapTimer, 25);
        }
    }
}

// Both cases pass the gap between 206 and 400 and complete a run of three 4s for 300. The extra
// 250 depends on where the shot lands: index 2 is the gap's own end at 206, index 6 the ball at
// 1053.
TEST(InsertionTest, ShotThroughAGapEarnsTheBonusUnlessItLandsAtTheGap) {
    const struct {
        const char* name;
        bool landAtGap;
        std::vector<int> scores;
    } cases[] = {
        {"lands elsewhere", false, {300, 250}},
        {"lands on a gap end", true, {300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        auto track = MakeTrack(&host);
        track->PlaceSegment(100.0f, {0, 4, 4}, 0.0f, false);  // front at 206
        track->PlaceSegment(400.0f, {2, 3}, 0.0f, false);
        track->PlaceSegment(1000.0f, {4, 4, 5}, 0.0f, false);
        Tick(*track);
        auto owned = Shot(4, 303.0f, 500.0f);
        Glorb* shot = owned.get();
        track->GapTest(shot);
        ASSERT_NE(shot->mGapA, nullptr);
        Glorb* hit = c.landAtGap ? track->Balls()[2] : track->Balls()[6];
        // The shot is moved to its target only after GapTest, since the gap has to be recorded at
        // the earlier position.
        shot->mX = hit->mX + 20.0f;
        shot->mY = hit->mY + 10.0f;
        ASSERT_TRUE(Offer(*track, std::move(owned)));
        // The flag is read right after the offer, because the shot pops with its run in the ticks
        // below.
        EXPECT_EQ(shot->mGapShot, !c.landAtGap);
        ASSERT_TRUE(Settle(*track));
        Tick(*track, 4);
        EXPECT_EQ(host.scores, c.scores);
        EXPECT_EQ(host.HasText("GAP BONUS + 250"), !c.landAtGap);
    }
}

// The point at 600 picks the ball at 606, and the hole it leaves splits the run in two. The 50
// points scale with the world factor, to 100 for factor 2, and unlike a matched run the ball adds
// no progress.
TEST(InsertionTest, DestroyBallAtSplitsTheChainAndScoresFifty) {
    for (int world : {1, 2}) {
        RecordingHost host;
        host.worldFactor = world;
        auto track = MakeTrack(&host);
        track->PlaceSegment(500.0f, {0, 1, 2, 3, 4}, 0.0f, false);
        Tick(*track);
        EXPECT_FALSE(track->DestroyBallAt(606.0f, 200.0f));  // too far away
        EXPECT_TRUE(track->DestroyBallAt(600.0f, 505.0f));
        EXPECT_EQ(host.scores, std::vector<int>{50 * world});
        EXPECT_TRUE(host.progress.empty());
        EXPECT_EQ(host.popped, 1);
        EXPECT_EQ(Colours(*track), (std::vector<int>{0, 1, 3, 4}));
        EXPECT_EQ(track->Segments().size(), 2u);
        std::string problem;
        EXPECT_TRUE(ChainCheck::Check(*track, &problem)) << problem;
    }
}

TEST(InsertionTest, ShotsIntoAMovingChainKeepItSound) {
    // Waves keep coming while shots land all over the chain; the chain must
    // stay well-formed after every tick.
    for (unsigned seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        RecordingHost host;
        host.state = seed;
        auto track = MakeTrack(&host, 2500);
        track->SetSpawningStopped(false);
        WaveRecord wave;
        wave.Count = 20;
        wave.Delay_Ticks = 0;
        wave.Speed = 1.5f;
        wave.Speed_Fast = 2.4f;
        wave.Max_Same_Type_Chain = 2;
        wave.Same_Type_Probability = 0.5f;
        track->AddWave(wave);
        int landed = 0;
        int tick = 0;
        for (; tick < 6000 && !track->Lost(); ++tick) {
            Tick(*track);
            // An ASSERT that fails inside Tick leaves only Tick, so the test has to stop itself
            // here.
            if (HasFatalFailure()) return;
            if (tick % 9 != 0 || track->Balls().empty()) continue;
            Glorb* target = track->Balls()[host.RandomInt(static_cast<int>(track->Balls().size()))];
            float dx = static_cast<float>(host.RandomInt(61) - 30);
            // Mostly a matching colour, so groups pop and the chain breaks up.
            int colour = target->mIsPusher || host.RandomInt(5) == 0 ? host.RandomInt(3) : target->mColour;
            if (Offer(*track, Shot(colour, target->mX + dx, target->mY + 15.0f))) ++landed;
        }
        EXPECT_GT(landed, 100);
        EXPECT_GT(host.popped, 100);
        EXPECT_GT(host.robotsCleared, 0);
    }
}

}  // namespace

namespace {

// The ends are at 553 and 680, so the gap of 127 is only 21 wider than the two spacings the shot
// needs, and it is closing during the flight. The 4 must still end up between the two 0s.
TEST(InsertionTest, ShotIntoTheGapOfARollBackKeepsTheChainInOrder) {
    RecordingHost host;
    auto track = MakeTrack(&host);
    // The front run rolls back fast towards the matching 0 behind it; the
    // pushes grow with the closing speed, so it never overruns the slot.
    track->PlaceSegment(500.0f, {2, 0}, 0.0f, false);  // front ball at 553
    Segment* front = track->PlaceSegment(680.0f, {0, 3}, 0.0f, false);
    track->ReverseSegment(front);
    track->SetSegmentSpeed(front, -5.0f);
    Tick(*track);
    Glorb* hit = track->Balls()[1];
    ASSERT_TRUE(Offer(*track, Shot(4, hit->mX + 25.0f, hit->mY + 10.0f)));
    EXPECT_EQ(track->Neighbour(), front->Rear());
    ASSERT_TRUE(Settle(*track));
    EXPECT_EQ(Colours(*track), (std::vector<int>{2, 0, 4, 0, 3}));
    Tick(*track, 10);
}

}  // namespace
