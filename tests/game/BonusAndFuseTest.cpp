// Bonuses, special balls and the level-won fuse on straight test tracks: what
// each bonus does when caught and for how long, which bonus may drop, the
// fireball and the bomb in a chain, the slow and back bonuses on a running
// chain, and the fuse's length, burn and scores.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChainFixture.h"
#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/Bomb.h"
#include "game/Bonus.h"
#include "core/Random.h"
#include "game/Eater.h"
#include "game/FireBall.h"
#include "game/Wick.h"
#include "screens/Game.h"

namespace {

// A path running straight down the screen at x from y = top to y = bottom.
std::string VerticalPath(int x, int top, int bottom) {
    char text[128];
    // The doubled percent signs print as two. The path text counts y from the bottom, hence 600 -
    // y: VerticalPath(300, 40, 560) moves to 300 560 and draws a line to 300 40.
    std::snprintf(text, sizeof text, "%%%%Note:;\t%d %d m;\t%d %d l;", x, 600 - top, x, 600 - bottom);
    return text;
}

// Fixture whose tests call Build themselves instead of relying on SetUp, so that a test can choose
// the layout and world and start afresh for each case in a table. After Build the chains are
// placed by hand, and Ticks drives the board while checking both tracks.
class SpecialsTest : public ::testing::Test {
protected:
    // The main track runs along y = 500 (or down the screen when
    // `vertical`); a second track far off to the right holds a still pair
    // so that the board never counts as cleared.
    void Build(bool vertical = false, int world = 0) {
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
        ownedGame = std::make_unique<Game>();  // a fresh game drops the last board
        game = ownedGame.get();
        // Scores are multiplied by mWorld + 1, so world 2 turns a coin's 250 points into 750.
        game->Model().mWorld = world;
        board = new Board(game);
        game->mBoard = board;
        game->AddChild(board);
        track = board->AddTrack(vertical ? VerticalPath(300, 40, 560).c_str() : StraightPath(3000).c_str());
        parking = board->AddTrack(StraightPath(6000).c_str());
        board->SetSizeClass(2);  // spacing 53, scale 1, hit distance squared 2888
        board->BeginPlay();
        board->MutableState().mStartDelay = 0;
        board->MutableState().mInitialRush = false;
        // With spawning stopped, the only balls on the tracks are those that a test places, which
        // makes exact counts and scores possible.
        track->SetSpawningStopped(true);
        parking->SetSpawningStopped(true);
        parking->PlaceSegment(5000, {2, 0}, 0.0f, false);
    }

    // Checks the chain rules on both tracks after each tick, so a broken chain is reported at the
    // tick that broke it. A failed ASSERT leaves only this helper; the calling test goes on.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            board->Tick();
            for (Track* t : {track, parking}) {
                std::string problem;
                ASSERT_TRUE(ChainCheck::Check(*t, &problem)) << problem << " after tick " << i;
            }
        }
    }

    // The limit of 100 ticks turns a launcher that never gets ready into a failure instead of an
    // endless loop.
    void WaitReady() {
        for (int i = 0; i < 100 && !board->GetLauncher().Ready(); ++i) Ticks(1);
        ASSERT_TRUE(board->GetLauncher().Ready());
    }

    // Puts the launcher (and the aim) at x.
    void Aim(float x) {
        board->SetAim(x, board->AimY());
        board->GetLauncher().mX = x;
    }

    // Makes the ready ball special, as a caught bonus does.
    void ArmAndWait(bool fire) {
        (fire ? board->MutableState().mFireArmed : board->MutableState().mBombArmed) = true;
        // The armed flag acts on a ready ball, so wait for one first and then give the board a
        // tick to change it. The last wait lets the changed ball get ready to fire.
        WaitReady();
        Ticks(1);
        ASSERT_TRUE(fire ? board->GetLauncher().Current()->mSpecial : board->GetLauncher().Current()->mBomb);
        WaitReady();
    }

    int LiveBonuses() const { return board->FallingBonuses(); }

    std::unique_ptr<Game> ownedGame;
    Game* game = nullptr;
    Board* board = nullptr;
    Track* track = nullptr;
    Track* parking = nullptr;
};

// A bonus that hangs still at (dx, dy) from the launcher.
Bonus* HangBonus(Board& board, Bonus::Kind kind, float dx, float dy) {
    // The place is worked out from where the launcher stands now, so call this after Aim.
    Bonus* bonus = board.AddBonus(kind, board.GetLauncher().mX + dx, board.GetLauncher().mY + dy);
    bonus->mAY = 0.0f;
    return bonus;
}

// One row of the bonus table. A null timer marks a bonus that sets none, and the countdown checks
// are then skipped.
struct BonusCase {
    const char* name;
    Bonus::Kind kind;
    std::function<int(const Board&)> timer;  // the timer the bonus sets, or null
    int duration;
    std::function<bool(const Board&)> effect;  // what holds right after the catch
};

// Runs the same script for each kind: a miss just outside the reach, a catch just inside it, the
// counters, then the effect and, where there is a timer, its whole run.
TEST_F(SpecialsTest, EachBonusIsCaughtInsideItsRadiusAndDoesItsWork) {
    const BonusCase cases[] = {
        {"coin", Bonus::kCoin, nullptr, 0, [](const Board&) { return true; }},
        {"fire", Bonus::kFire, nullptr, 0,
         [](const Board& b) { return b.State().mFireArmed || (b.GetLauncher().Current() && b.GetLauncher().Current()->mSpecial); }},
        {"bomb", Bonus::kBomb, nullptr, 0,
         [](const Board& b) { return b.State().mBombArmed || (b.GetLauncher().Current() && b.GetLauncher().Current()->mBomb); }},
        {"slow", Bonus::kSlow, [](const Board& b) { return b.State().mSlowTimer; }, 900,
         [](const Board& b) { return b.SlowBonus(); }},
        {"back", Bonus::kBack, [](const Board& b) { return b.State().mBackTimer; }, 250,
         [](const Board& b) { return b.ReverseBonus(); }},
        {"aim", Bonus::kAim, [](const Board& b) { return b.State().mAimTimer; }, 1500,
         [](const Board& b) { return b.State().mAimTimer > 0; }},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each kind, so the score and the catch counters start from zero and can be
        // compared exactly.
        Build(false, 2);  // world factor 3
        WaitReady();
        Aim(400.0f);

        // Just outside the catch distance (scaled radius widened by 70): it
        // stays; just inside: caught, gone, counted.
        const float reach = std::sqrt(Bonus::kRadius * Bonus::kRadius + 4900.0f);
        Bonus* far = HangBonus(*board, c.kind, 0.0f, -(reach + 0.5f));
        Ticks(1);
        EXPECT_FALSE(far->mCaught);
        EXPECT_EQ(LiveBonuses(), 1);
        far->Kill();
        // A 3-4-5 triangle: 0.6 across and 0.8 up is exactly the reach, and the half unit taken
        // off brings the bonus just inside. This also tests the distance on a slant, not only
        // straight up.
        Bonus* near = HangBonus(*board, c.kind, reach * 0.6f, -(reach * 0.8f - 0.5f));
        Ticks(1);
        EXPECT_TRUE(near->mCaught);
        EXPECT_EQ(LiveBonuses(), 0);
        EXPECT_EQ(game->Model().mLevelStats[StatTable::LevelSlot(Stat::kBonusesCaught)], 1);
        EXPECT_EQ(game->mTotalBonuses, 1);
        EXPECT_EQ(game->Model().mScore, c.kind == Bonus::kCoin ? 750 : 0) << "250 x world factor for a coin only";
        // The catch only arms the fireball or the bomb; the ready ball may change a tick later,
        // which is why those two effects accept either the flag or the changed ball.
        Ticks(1);
        EXPECT_TRUE(c.effect(*board));
        if (c.timer) {
            EXPECT_EQ(c.timer(*board), c.duration - 1) << "set on the catch, then one less per tick";
            // For the slow bonus the timer goes 900 on the catch, 899 a tick later, and 1 after
            // these 898 ticks, so the effect must still hold. The next tick ends it.
            Ticks(c.duration - 2);
            EXPECT_TRUE(c.effect(*board));
            Ticks(1);
            EXPECT_EQ(c.timer(*board), 0);
            EXPECT_FALSE(c.effect(*board));
        }
    }
}

TEST_F(SpecialsTest, FireAndBombTurnTheReadyBallSpecialAndCountWhenFired) {
    Build();
    ArmAndWait(true);
    EXPECT_FALSE(board->State().mFireArmed);
    Glorb* fire = board->GetLauncher().Current();
    // ArmAndWait has waited for the launcher again, so the changed ball must have its full size by
    // now.
    EXPECT_EQ(fire->mScale, board->BallScale());
    ASSERT_TRUE(board->TryFire());
    EXPECT_EQ(game->mTotalSpecials, 1);
    // Both armed at once: the second waits for an ordinary ready ball.
    Ticks(80);
    board->MutableState().mBombArmed = true;
    board->MutableState().mFireArmed = true;
    WaitReady();
    Ticks(1);
    EXPECT_TRUE(board->GetLauncher().Current()->mSpecial);
    EXPECT_TRUE(board->State().mBombArmed) << "the fireball is not replaced by the bomb";
    // Firing the fireball frees the place, and the bomb that is still armed takes the next ready
    // ball.
    ASSERT_TRUE(board->TryFire());
    Ticks(80);
    WaitReady();
    EXPECT_TRUE(board->GetLauncher().Current()->mBomb);
    EXPECT_FALSE(board->State().mBombArmed);
}

// Draws many bonuses from one fixed board state and compares the set of kinds seen with the set
// allowed. A forbidden kind that turns up and an allowed one that never does both fail.
TEST_F(SpecialsTest, DropChoiceFollowsTheBoardState) {
    struct DropCase {
        const char* name;
        int balls;                                  // ordinary balls on the track
        float frontDistance;                        // of the chain's front ball (track length 3000)
        std::function<void(Board&, Track&)> setUp;  // Track: the parked pair's
        std::set<int> allowed;
    };
    // The parked pair is on the board in all but the last case. Even with it, the row of seven has
    // 7 + 2 = 9 balls, still fewer than ten.
    const DropCase cases[] = {
        {"busy board near the hole: everything",
         20,
         2500,
         nullptr,
         {Bonus::kCoin, Bonus::kFire, Bonus::kBomb, Bonus::kSlow, Bonus::kBack, Bonus::kAim}},
        {"fewer than ten balls: no slow, no back",
         7,
         2500,
         nullptr,
         {Bonus::kCoin, Bonus::kFire, Bonus::kBomb, Bonus::kAim}},
        {"chain far from the hole: no slow, no back",
         20,
         1500,
         nullptr,
         {Bonus::kCoin, Bonus::kFire, Bonus::kBomb, Bonus::kAim}},
        {"running timers and armed specials exclude their kinds",
         20,
         2500,
         [](Board& b, Track&) {
             b.MutableState().mSlowTimer = 5;
             b.MutableState().mBackTimer = 5;
             b.MutableState().mAimTimer = 5;
             b.MutableState().mFireArmed = true;
             b.MutableState().mBombArmed = true;
         },
         {Bonus::kCoin}},
        {"a kind already falling is not dropped again",
         20,
         2500,
         [](Board& b, Track&) {
             b.AddBonus(Bonus::kFire, 400, 100);
             b.AddBonus(Bonus::kAim, 400, 100);
         },
         {Bonus::kCoin, Bonus::kBomb, Bonus::kSlow, Bonus::kBack}},
        {"progress met with three balls left: coins only",
         3,
         2500,
         [](Board& b, Track& parked) {
             // The parked pair goes as well, so that just the three balls of the chain are left.
             b.ReachProgress();
             while (!parked.Balls().empty()) parked.RemoveBall(parked.Balls().front());
         },
         {Bonus::kCoin}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        std::vector<int> colours;
        for (int i = 0; i < c.balls; ++i) colours.push_back(i % 2);
        // PlaceSegment takes the rear ball's distance, so count back from the front: 20 balls with
        // the front at 2500 start at 2500 - 53 x 19 = 1493.
        track->PlaceSegment(c.frontDistance - 53.0f * (c.balls - 1), colours, 0.0f, false);
        Ticks(1);
        // Runs after the tick, so that timers of 5 and bonuses added here are untouched when the
        // drops begin.
        if (c.setUp) c.setUp(*board, *parking);
        std::set<int> seen;
        // The choice is random; 400 draws make it very unlikely that an allowed kind is missed.
        for (int i = 0; i < 400; ++i) {
            const int before = board->Bonuses().Count();
            board->DropBonus(400.0f, 300.0f);
            ASSERT_EQ(board->Bonuses().Count(), before + 1);
            // The new bonus is added at the end of the list, so the old count is its index.
            auto* bonus = static_cast<Bonus*>(board->Bonuses().Get(before));
            seen.insert(bonus->mKind);
            bonus->Kill();  // the next drop must not see it falling
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(SpecialsTest, ADroppedBonusJumpsDriftsInwardsAndFallsOut) {
    Build();
    board->DropBonus(20.0f, 300.0f);
    EXPECT_EQ(LiveBonuses(), 0) << "a robot cleared off the play field drops nothing";
    board->DropBonus(100.0f, 300.0f);
    board->DropBonus(700.0f, 300.0f);
    board->DropBonus(400.0f, 300.0f);
    ASSERT_EQ(LiveBonuses(), 3);
    auto bonus = [&](int i) { return static_cast<Bonus*>(board->Bonuses().Get(i)); };
    // Dropped left of the middle it drifts right, and dropped right of the middle it drifts left.
    // At x = 400 either direction will do, so only the size of the speed is checked.
    EXPECT_GE(bonus(0)->mVX, 0.5f);
    EXPECT_LE(bonus(0)->mVX, 1.0f);
    EXPECT_LE(bonus(1)->mVX, -0.5f);
    EXPECT_GE(bonus(1)->mVX, -1.0f);
    EXPECT_GE(std::fabs(bonus(2)->mVX), 0.5f);
    for (int i = 0; i < 3; ++i) {
        // Screen y grows downwards, so a negative speed is a jump up.
        EXPECT_LE(bonus(i)->mVY, -3.0f);
        EXPECT_GE(bonus(i)->mVY, -3.5f);
    }
    Aim(-500.0f);  // keep the launcher out of the way
    const float startY = bonus(0)->mY;
    Ticks(10);
    EXPECT_LT(bonus(0)->mY, startY) << "it jumps up first";
    int ticks = 0;
    // The tick limit makes a bonus that never leaves fail the check below instead of hanging the
    // test.
    while (LiveBonuses() > 0 && ticks < 2000) {
        Ticks(1);
        ++ticks;
    }
    EXPECT_EQ(LiveBonuses(), 0) << "they fall out below the screen";
    EXPECT_EQ(game->Model().mLevelStats[StatTable::LevelSlot(Stat::kBonusesCaught)], 0);
}

TEST_F(SpecialsTest, ClearedRobotScoresAndDropsABonusOrCoinsAtTheEnd) {
    Build(false, 1);
    // A lone robot at the front of the track is cleared at once.
    track->PlaceSegment(400, {}, 0.0f, true);
    Ticks(1);
    EXPECT_TRUE(track->Robots().empty());
    EXPECT_EQ(game->Model().mScore, 1000) << "500 x world factor 2";
    EXPECT_EQ(LiveBonuses(), 1);
    EXPECT_EQ(game->Model().mLevelStats[StatTable::LevelSlot(Stat::kRobotsCleared)], 1);
    // With the progress met and no ordinary ball left, six coins burst out.
    board->ReachProgress();
    while (!parking->Balls().empty()) parking->RemoveBall(parking->Balls().front());
    // The first robot's bonus is chosen at random and may itself be a coin, so count the coins
    // before the burst. The total is certain: 1 + 6 = 7.
    const int coins = board->FallingBonuses(Bonus::kCoin);
    track->PlaceSegment(500, {}, 0.0f, true);
    Ticks(1);
    EXPECT_EQ(board->FallingBonuses(Bonus::kCoin), coins + 6);
    EXPECT_EQ(LiveBonuses(), 7);
}

// The chain lies in the fireball's own line of flight: its front ball is at distance 60 + 6 x 53 =
// 378, which is y = 418, and the rear one is at y = 100. One shot therefore meets all seven.
TEST_F(SpecialsTest, FireballBurnsEveryBallUpAColumnWithoutMatching) {
    Build(true, 1);  // the track runs down the screen at x = 300; world factor 2
    // Three pairs that would pop as triples if anything were inserted.
    track->PlaceSegment(60, {0, 0, 1, 1, 2, 2, 0}, 0.0f, false);
    Ticks(1);
    Aim(300.0f);
    ArmAndWait(true);
    ASSERT_TRUE(board->TryFire());
    for (int i = 0; i < 100 && !board->Shots().empty(); ++i) Ticks(1);
    EXPECT_TRUE(board->Shots().empty()) << "it leaves through the top";
    EXPECT_TRUE(track->Balls().empty());
    // 50 points a ball times the world factor: 700.
    EXPECT_EQ(game->Model().mScore, 7 * 50 * 2);
    EXPECT_EQ(game->Model().mProgressCount, 0) << "burnt balls count no progress";
    EXPECT_EQ(game->Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsPopped)], 0) << "nothing matched";
    // A fireball that matched nothing counts as a missed shot, however many balls it burnt.
    EXPECT_EQ(game->Model().mLevelStats[StatTable::LevelSlot(Stat::kMissedShots)], 1);
    EXPECT_EQ(track->Inserting(), nullptr);
}

TEST_F(SpecialsTest, FireballThroughALyingChainBurnsOnlyWhatItTouches) {
    Build();
    // Balls every 53 units along y = 500, x from 100 to 683.
    track->PlaceSegment(100, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 0.0f, false);
    Ticks(1);
    Aim(400.0f);
    ArmAndWait(true);
    const size_t before = track->Balls().size();
    ASSERT_TRUE(board->TryFire());
    for (int i = 0; i < 100 && !board->Shots().empty(); ++i) Ticks(1);
    const size_t burnt = before - track->Balls().size();
    EXPECT_GE(burnt, 1u);
    EXPECT_LE(burnt, 3u);
    // The balls nearest to x = 400 stand at 365 and 418, which is 35 and 18 away, so both must be
    // gone. Their outer neighbours at 312 and 471 are well clear of the 40.
    for (const Glorb* b : track->Balls()) EXPECT_GT(std::fabs(b->mX - 400.0f), 40.0f) << "the ball above it burnt";
    EXPECT_EQ(game->Model().mScore, static_cast<int>(burnt) * 50);
    EXPECT_GE(track->Segments().size(), 2u) << "the chain is cut where it burnt";
}

TEST_F(SpecialsTest, BombBlastPopsWithinItsRadiusThenTheEndsAttract) {
    Build();
    // Thirteen balls at x = 400 + k x 53 (k = -6..6) on y = 500. The ends
    // that the blast leaves (k = -4 and k = 4) share colour 2.
    std::vector<int> colours = {0, 1, 2, 0, 1, 0, 1, 0, 1, 0, 2, 1, 0};
    // The rear ball, k = -6, lies at x = 82, which puts the middle one exactly above the launcher
    // at 400.
    track->PlaceSegment(400 - 6 * 53, colours, 0.0f, false);
    Ticks(1);
    Aim(400.0f);
    ArmAndWait(false);
    ASSERT_TRUE(board->TryFire());
    Ticks(1);
    ASSERT_TRUE(board->Exploding()) << "the ball straight above is within reach at once";
    EXPECT_TRUE(board->Shots().empty());
    EXPECT_GT(board->State().mFlashTimer, 0);
    EXPECT_GT(board->State().mShake, 0.0f);
    // Read the centre from the board, since it depends on where the bomb was when it went off.
    const float cx = board->State().mExplosionX, cy = board->State().mExplosionY;
    int ticks = 0;
    while (board->Exploding() && ticks < 200) {
        Ticks(1);
        ++ticks;
    }
    ASSERT_FALSE(board->Exploding());
    EXPECT_GT(ticks, 30) << "the blast grows over many ticks";
    // Every ball nearer than 200 is gone; every ball beyond the reach at
    // radius 200 is left.
    const float outer = std::sqrt(2888.0f + 200.0f * 200.0f);
    int gone = 0;
    for (int k = -6; k <= 6; ++k) {
        float x = 400.0f + k * 53.0f;
        float d = std::hypot(x - cx, 500.0f - cy);
        bool present = false;
        // Balls are recognised by their starting x to within one unit, so this has to run as soon
        // as the blast ends, before the cut ends have rolled any distance.
        for (const Glorb* b : track->Balls()) present = present || std::fabs(b->mX - x) < 1.0f;
        if (d < 200.0f) {
            EXPECT_FALSE(present) << "k " << k;
        }
        if (d > outer) {
            EXPECT_TRUE(present) << "k " << k;
        }
        gone += !present;
    }
    // The balls k = -3 to 3 go. Those at k = -4 and 4 are 212 away along the track alone, beyond
    // the reach.
    EXPECT_EQ(gone, 7);
    EXPECT_EQ(game->Model().mScore, 7 * 50);
    ASSERT_EQ(track->Segments().size(), 2u);
    EXPECT_TRUE(track->Segments()[1]->mReversing) << "matching ends roll together";
}

// Lets a spawned chain run up to speed, then hands each bonus to the board directly, so that no
// launcher or catch is involved and only the timers act on the chain.
TEST_F(SpecialsTest, SlowAndBackBonusesOnARunningChain) {
    Build();
    WaveRecord wave;
    wave.Count = 40;
    wave.Speed = 1.5f;
    wave.Speed_Fast = 2.0f;
    wave.Speed_Slow = 1.0f;
    wave.Delay_Ticks = 0;
    track->AddWave(wave);
    track->SetSpawningStopped(false);
    Ticks(600);
    ASSERT_FALSE(track->Segments().empty());
    // Looks up the rear segment on each call, because segments can split or join while the board
    // ticks and an old pointer might no longer be valid.
    auto driven = [&]() { return track->Segments()[0]; };
    ASSERT_TRUE(driven()->Rear()->mIsPusher);
    ASSERT_GT(driven()->mSpeed, 0.5f);

    Bonus slow(Bonus::kSlow, 0, 0);
    board->Caught(slow);
    Ticks(200);
    EXPECT_LE(driven()->mSpeed, 0.18f + 1e-4f) << "the chain crawls";
    // With the 200 ticks before, this makes the 900 of the slow timer. The 100 that follow give
    // the chain time to speed up.
    Ticks(700);
    EXPECT_EQ(board->State().mSlowTimer, 0);
    Ticks(100);
    EXPECT_GT(driven()->mSpeed, 0.5f) << "and picks up again afterwards";

    const float front = track->Balls().back()->mDistance;
    Bonus back(Bonus::kBack, 0, 0);
    board->Caught(back);
    float slowest = 0.0f;
    // 250 ticks is the full length of the back bonus. The lowest speed of all segments is kept,
    // since the pull acts on loose pieces too.
    for (int i = 0; i < 250; ++i) {
        Ticks(1);
        for (const Segment* s : track->Segments()) slowest = std::min(slowest, s->mSpeed);
    }
    EXPECT_LT(slowest, -1.5f) << "the chains roll back";
    // The bound is -1.8975, a little beyond -1.85.
    EXPECT_GE(slowest, -1.85f - 0.0475f);
    EXPECT_LT(track->Balls().back()->mDistance, front);
    Ticks(300);
    for (const Segment* s : track->Segments()) {
        // Only a segment with a pusher at its rear is driven forwards, so loose pieces are left
        // out.
        if (s->Rear()->mIsPusher) {
            EXPECT_GT(s->mSpeed, 0.0f) << "driven again once the timer is out";
        }
    }
}

// --- The level-won fuse -----------------------------------------------------

TEST(WickTest, FuseFromTheLastClearedRobotToTheHole) {
    // Declared before the track that points to it, so it is destroyed after the track.
    RecordingHost host;
    auto track = MakeTrack(&host);  // 3000 long
    // A lone robot at the front is cleared where it stands.
    track->PlaceSegment(2000, {}, 0.0f, true);
    Tick(*track);
    // The return value tells whether any robot has been cleared; the distance is written through
    // the argument.
    float cleared = 0.0f;
    ASSERT_TRUE(track->LastRobotCleared(cleared));
    EXPECT_NEAR(cleared, 2000.0f, 0.5f);

    ResourceCache::BuiltIn().SetPicturesEnabled(false);
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
    Game owner;
    owner.Model().mWorld = 1;
    Board board(&owner);
    Wick wick(&board, *track, 0.0f);
    // 1000 / 3 gives 333 whole steps, and the starting point makes 334.
    ASSERT_EQ(wick.mPoints.size(), 334u) << "1000 units, one point every 3";
    EXPECT_FLOAT_EQ(wick.mPoints.front().x, track->mSamples.back().x) << "it starts at the hole";

    int slide = 0;
    while (!wick.mBurning) {
        wick.Update();
        ++slide;
    }
    EXPECT_EQ(slide, 200) << "600 units at 3 per tick";
    int burn = 0;
    while (!wick.mDone && burn < 1000) {
        wick.Update();
        ++burn;
    }
    // 334 points in 167 ticks: the fire eats two points per tick.
    EXPECT_EQ(burn, 167);
    EXPECT_EQ(wick.mScores, 11);
    EXPECT_EQ(owner.Model().mScore, 11 * 200) << "100 x world factor 2 each";
}

// One track and the fuse expected on it. The robot's distance is read only when robot is true.
struct FuseCase {
    const char* name;
    int length;
    bool robot;
    float robotDistance;
    size_t points;
};

TEST(WickTest, FuseLengthIsClampedToTheTrack) {
    // The points are the whole steps of 3 plus one: 300 units give 101, 3000 give 1001, 200 give
    // 67 and 5 give 2.
    const FuseCase cases[] = {
        {"no robot cleared: the last 300 units", 3000, false, 0.0f, 101},
        {"robot cleared nearer the hole than 300: still 300", 3000, true, 2900.0f, 101},
        {"robot cleared before the entry: back to sample 0", 3000, true, -200.0f, 1001},
        {"track shorter than 300: the whole track", 200, false, 0.0f, 67},
        {"two points", 5, false, 0.0f, 2},
    };
    for (const FuseCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        auto track = MakeTrack(&host, c.length);
        // Without a robot the fuse asks for the last 300 units. On the shorter tracks this is
        // negative (200 - 300 = -100), so FusePoints has to stop at the start of the track.
        float low = c.robot ? c.robotDistance : c.length - 300.0f;
        std::vector<TrackPoint> points = Wick::FusePoints(*track, low);
        EXPECT_EQ(points.size(), c.points);
        for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i].x, points[i - 1].x) << "from the hole back";
    }
}

TEST(WickTest, BombTurnsAlongTheFuseOrTheTrackAndAnEmptyFuseIsDoneAtOnce) {
    Board board(nullptr);
    // The short track leaves a fuse of only two points, so the angle must come out right there
    // too.
    for (int length : {3000, 5}) {
        SCOPED_TRACE(length);
        RecordingHost host;
        auto track = MakeTrack(&host, length);
        Wick wick(&board, *track, 21.0f);
        // The track runs right into the hole: the fuse lies back to the left.
        float angle = std::fmod(wick.BombAngle() + 720.0f, 360.0f);
        // Adding 720 before the remainder brings a negative angle into 0 to 360. The fuse points
        // left, 180 degrees, and the wick's own 21 are added: 201.
        EXPECT_NEAR(angle, 180.0f + 21.0f, 0.01f);
    }
    // A track without a path has no samples, so there is nothing to burn. The wick must be done
    // before its first Update, or a creature waiting for it would never finish.
    Track empty;
    Wick none(&board, empty, 0.0f);
    EXPECT_TRUE(none.mPoints.empty());
    EXPECT_TRUE(none.mDone);
}

// A fuse that burns down sets off a firework. Its sparks are looks: drawing
// them or not (pictures off in tools and benchmarks) must leave the game's
// generator where it was, so a seeded run goes the same either way.
TEST(EaterTest, FireworksLeaveTheGamesGeneratorAlone) {
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
    auto nextAfterBurst = [](bool pictures) {
        ResourceCache::BuiltIn().SetPicturesEnabled(pictures);
        Board board(nullptr);
        Track empty;
        Eater* eater = board.AddEater(new Eater(&board, "Levels\\Aqua\\Enemy", 600, 300));
        // The track is empty, so this fuse is done from the start and the very next Update sets
        // off the firework.
        eater->AddFuse(std::make_unique<Wick>(&board, empty, 0.0f));
        // Seeded after everything is built, so that only draws made during Update can shift the
        // value returned below.
        Random::Shared().Seed(77);
        eater->Update();
        EXPECT_EQ(eater->mFireworks, 1);
        return Random::Shared().Next();
    };
    // Both runs start from the same seed, so one extra draw for the sparks would make the next
    // numbers differ.
    const int32_t withoutPictures = nextAfterBurst(false);
    EXPECT_EQ(nextAfterBurst(true), withoutPictures);
    ResourceCache::BuiltIn().SetPicturesEnabled(false);
}

TEST_F(SpecialsTest, WonLevelBurnsEveryFuseThenWaitsThreeHundredTicks) {
    Build();
    // One creature serves both tracks (the parking track is emptied).
    Eater* eater = board->AddEater(new Eater(board, "Levels\\Aqua\\Enemy", 600, 300));
    while (!parking->Balls().empty()) parking->RemoveBall(parking->Balls().front());
    // The distance of this robot gives the first track a long fuse, while the parking track, where
    // none was cleared, gets the shortest.
    track->PlaceSegment(3000 - 1000, {}, 0.0f, true);
    Ticks(1);  // the robot is cleared 1000 units before the hole
    board->ProgressFull();
    // The cleared robot drops a bonus, and the win waits until it has fallen out, hence the
    // generous limit.
    for (int i = 0; i < 2000 && !board->IsWon(); ++i) Ticks(1);
    ASSERT_TRUE(board->IsWon());
    ASSERT_EQ(eater->Fuses().size(), 2u);
    EXPECT_EQ(eater->Fuses()[0]->mPoints.size(), 334u);
    // 300 units at 3 per point, plus one.
    EXPECT_EQ(eater->Fuses()[1]->mPoints.size(), 101u);
    int ticks = 0;
    while (!eater->Done() && ticks < 2000) {
        Ticks(1);
        ++ticks;
    }
    // The long fuse decides: 200 ticks of sliding and 167 of burning. The short one has burnt out
    // by then.
    EXPECT_NEAR(ticks, 200 + 167, 1);
    EXPECT_EQ(eater->mFireworks, 2) << "one burst per fuse";
    // 300 ticks, the one in which the last fuse burnt down included.
    Ticks(298);
    // The last tick of the loop above counts as the first of the wait, so this is 1 + 298 = 299
    // and the level is not yet won. The next tick makes 300.
    EXPECT_EQ(game->mLevelsWon, 0);
    Ticks(1);
    EXPECT_EQ(game->mLevelsWon, 1);
}

TEST_F(SpecialsTest, FallingBonusHoldsTheWinBack) {
    Build();
    while (!parking->Balls().empty()) parking->RemoveBall(parking->Balls().front());
    board->ProgressFull();
    // It hangs 500 units from the launcher, far outside the catch distance, so only Kill can end
    // it.
    Bonus* bonus = HangBonus(*board, Bonus::kCoin, 300.0f, -400.0f);
    Ticks(50);
    EXPECT_FALSE(board->IsWon());
    bonus->Kill();
    Ticks(6);
    EXPECT_TRUE(board->IsWon());
}

// --- Launcher and shots -----------------------------------------------------

TEST_F(SpecialsTest, SwapSlidesBackOverAWholeReloadAndWaitsForIt) {
    Build();
    WaitReady();
    Launcher& launcher = board->GetLauncher();
    Glorb* current = launcher.Current();
    Glorb* next = launcher.Next();
    // Both slots are offsets upwards from the launcher's y, and the swapped ball slides from the
    // ready slot to the firing slot.
    const float firingY = launcher.mY - launcher.mFiringSlot;
    const float readyY = launcher.mY - launcher.mReadySlot;
    // This only asks for the swap; the next tick carries it out.
    board->OnMouseDown(300, 300, 1);
    Ticks(1);
    ASSERT_EQ(launcher.Current(), next);
    // The swap tick starts a reload of 40 ticks, and these 19 with it make 20, half of the way.
    Ticks(19);
    EXPECT_NEAR(launcher.Current()->mY, (firingY + readyY) / 2.0f, 1.5f) << "half way after half the reload";
    EXPECT_FALSE(launcher.Ready());
    Ticks(20);
    EXPECT_FALSE(launcher.Ready());
    Ticks(1);
    EXPECT_TRUE(launcher.Ready()) << "40 ticks after the swap";
    EXPECT_NEAR(launcher.Current()->mY, firingY, 0.5f);
    // A request during the reload waits for it to end.
    ASSERT_TRUE(board->TryFire());
    board->OnMouseDown(300, 300, 1);
    Ticks(1);
    // The shot has just started a new reload, so the second request is held and the count stays at
    // 1. The 45 ticks below outlast the reload, and then it goes through.
    EXPECT_EQ(game->Model().mLevelStats[StatTable::LevelSlot(Stat::kSwitchesMade)], 1);
    Ticks(45);
    EXPECT_EQ(game->Model().mLevelStats[StatTable::LevelSlot(Stat::kSwitchesMade)], 2);
    (void)current;
}

TEST_F(SpecialsTest, ShotKeepsItsGapPairPastTheGapTimer) {
    Build();
    WaitReady();
    ASSERT_TRUE(board->TryFire());
    Glorb* shot = board->Shots().front().get();
    // The parked pair serves as the gap's two balls because it lies still, far from the shot, and
    // stays alive throughout the test.
    Glorb* a = parking->Balls()[0];
    Glorb* b = parking->Balls()[1];
    shot->mGapA = a;
    shot->mGapB = b;
    shot->mGapTimer = 25;
    // Longer than the 25 ticks of the gap timer, yet short enough that the shot is still flying.
    // The check below confirms that before the shot pointer is used again.
    Ticks(40);
    ASSERT_EQ(board->Shots().size(), 1u);
    EXPECT_EQ(shot->mGapTimer, 0);
    EXPECT_EQ(shot->mGapA, a);
    EXPECT_EQ(shot->mGapB, b);
}

}  // namespace
