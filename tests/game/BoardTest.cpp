// Board and game rules on a straight track: the colour help, firing, missed
// shots, a three-ball pop through the whole path of a shot, losing lives and
// the rewind, winning, and the game's score and progress rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChainFixture.h"
#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/Board_Aqua.h"
#include "screens/Game.h"
#include "support/ScopedDataRoot.h"

namespace {

// Gives each test a game with one board and one straight track 3000 long. Nothing spawns, so the
// balls on the track are those a test places itself, and every tick run through Ticks also checks
// the chain's invariants.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Switched off before the board is created, so that building and starting it needs neither
        // pictures nor sounds.
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
        board = new Board(&game);
        game.mBoard = board;
        game.AddChild(board);
        track = board->AddTrack(StraightPath(3000).c_str());
        board->SetSizeClass(2);  // spacing 53, scale 1
        board->BeginPlay();
        // Set after BeginPlay, so these values are the ones play goes on with: no wait at the
        // start, no spawning and no opening rush.
        board->MutableState().mStartDelay = 0;
        track->SetSpawningStopped(true);
        board->MutableState().mInitialRush = false;
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            board->Tick();
            std::string problem;
            // A failing ASSERT leaves only this helper. The calling test carries on with its next
            // line, so later failures may merely follow from this one.
            ASSERT_TRUE(ChainCheck::Check(*track, &problem)) << problem;
        }
    }

    // A still run of balls far off screen keeps the board from counting as
    // cleared (which would end the level) without getting in the way.
    void Park() { track->PlaceSegment(2000, {2, 0}, 0.0f, false); }
    // Runs ticks until the launcher's first ball has slid into place.
    void WaitReady() {
        // The limit of 100 ticks turns a launcher that never gets ready into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 100 && !board->GetLauncher().Ready(); ++i) Ticks(1);
        ASSERT_TRUE(board->GetLauncher().Ready());
    }

    Game game;
    Board* board = nullptr;
    Track* track = nullptr;
};

TEST_F(BoardTest, DangerHelpGivesTheHeadColourThreeTimesInARow) {
    // Head (colour 2) 200 units from the hole, the rest far back.
    track->PlaceSegment(3000 - 200 - 53 * 4, {0, 1, 0, 1, 2}, 0.0f, false);
    // PlaceSegment takes the distance of the rearmost ball and lists colours from back to front.
    // Here 3000 - 200 - 212 = 2588, and four spacings of 53 put the head, the last in the list, at
    // 2800. An argument of -1 excludes no colour.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(board->PickColour(-1), 2) << "pick " << i;
    bool other = false;
    // This rests on chance, but sixty picks of colour 2 in a row, with two other colours in the
    // chain, will not happen in practice.
    for (int i = 0; i < 60; ++i) other |= board->PickColour(-1) != 2;
    EXPECT_TRUE(other) << "after three helps the colour comes from the chain at random";
    // A new head colour starts the count again.
    track->Balls().back()->mColour = 1;
    EXPECT_EQ(board->PickColour(-1), 1);
}

TEST_F(BoardTest, PickColourSkipsTheOtherColourAndFallsBackOnAnEmptyBoard) {
    track->PlaceSegment(100, {0, 0, 1, 1}, 0.0f, false);
    // The argument is the colour to avoid, so with 0 and 1 on the track only 1 remains.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(board->PickColour(0), 1);
    // Only the other colour left: it is given anyway.
    for (Glorb* b : track->Balls()) b->mColour = 0;
    EXPECT_EQ(board->PickColour(0), 0);
    // This board has no track and so no chain to choose from. The picks must still be valid
    // colours, and the state records that the fallback was used.
    Board empty(&game);
    for (int i = 0; i < 30; ++i) {
        int c = empty.PickColour(-1);
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 2);
        EXPECT_TRUE(empty.State().mFallbackUsed);
    }
}

TEST_F(BoardTest, HoldingFireShootsOncePerCompletedReload) {
    Park();
    std::vector<int> launchTicks;
    WaitReady();
    board->OnMouseDown(300, 300, -1);
    int launched = game.Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsLaunched)];
    EXPECT_EQ(launched, 1) << "the press fires the ready ball";
    // The first shot leaves inside OnMouseDown, before any tick has run, so it is entered as tick
    // 0.
    launchTicks.push_back(0);
    for (int t = 1; t <= 200; ++t) {
        Ticks(1);
        if (game.Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsLaunched)] != launched) {
            launched = game.Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsLaunched)];
            launchTicks.push_back(t);
        }
    }
    // At 40 ticks a reload, 200 ticks hold launches near 40, 80, 120 and 160 besides the first, so
    // five is the least to expect.
    ASSERT_GE(launchTicks.size(), 5u);
    // (The first interval also holds the tick of the press itself.)
    for (size_t i = 2; i < launchTicks.size(); ++i)
        EXPECT_EQ(launchTicks[i] - launchTicks[i - 1], 40) << "one shot per reload of 40 ticks";
    board->OnMouseUp(300, 300, -1);
    Ticks(100);
    EXPECT_EQ(game.Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsLaunched)], launched) << "letting go stops firing";
}

TEST_F(BoardTest, SpecialBallWaitsForEveryShotToLeave) {
    Park();
    WaitReady();
    ASSERT_TRUE(board->TryFire());
    // Only the launcher is updated, not the board, so the reload finishes while the shot stays
    // where it is, still in flight. With Ticks the shot would move on and might leave.
    for (int i = 0; i < 40; ++i) board->GetLauncher().Update(*board);
    ASSERT_TRUE(board->GetLauncher().Ready());
    board->GetLauncher().Current()->mSpecial = true;
    EXPECT_FALSE(board->TryFire()) << "an ordinary shot is still in flight";
    board->ClearShots();
    EXPECT_TRUE(board->TryFire());
    for (int i = 0; i < 40; ++i) board->GetLauncher().Update(*board);
    board->GetLauncher().Current()->mSpecial = false;
    EXPECT_FALSE(board->TryFire()) << "no ordinary ball while a special one flies";
}

TEST_F(BoardTest, RightButtonSwapsTheTwoBallsOnceTheReloadIsDone) {
    Park();
    WaitReady();
    ASSERT_NE(board->GetLauncher().Next(), nullptr);
    // The pointers are kept, not the colours, because two balls of the same colour would make a
    // swap invisible.
    Glorb* current = board->GetLauncher().Current();
    Glorb* next = board->GetLauncher().Next();
    board->OnMouseDown(300, 300, 1);
    Ticks(1);
    EXPECT_EQ(board->GetLauncher().Current(), next);
    EXPECT_EQ(board->GetLauncher().Next(), current);
    EXPECT_EQ(game.Model().mLevelStats[StatTable::LevelSlot(Stat::kSwitchesMade)], 1);
    EXPECT_FALSE(board->GetLauncher().Ready()) << "the balls are still trading places";
    WaitReady();
    // Right after a shot the reload is running: no swap.
    ASSERT_TRUE(board->TryFire());
    // The count must stay at 1 from the earlier swap: a press during the reload is dropped, not
    // saved for later.
    board->OnMouseDown(300, 300, 1);
    Ticks(1);
    EXPECT_EQ(game.Model().mLevelStats[StatTable::LevelSlot(Stat::kSwitchesMade)], 1);
}

TEST_F(BoardTest, AShotThatMissesLeavesTheTopAndCounts) {
    Park();
    WaitReady();
    ASSERT_TRUE(board->TryFire());
    // The parked pair is far off to the side, so the shot meets nothing. It is still there after
    // 55 ticks and gone by 75, and the miss is counted once.
    Ticks(55);
    EXPECT_EQ(board->Shots().size(), 1u) << "still on its way up";
    Ticks(20);
    EXPECT_TRUE(board->Shots().empty());
    EXPECT_EQ(game.Model().mLevelStats[StatTable::LevelSlot(Stat::kMissedShots)], 1);
}

TEST_F(BoardTest, ShotJoinsTwoOfItsColourAndPopsThree) {
    Park();
    // Two red balls straight above the launcher (x 300 on y 500).
    track->PlaceSegment(300 - 53, {1, 1}, 0.0f, false);
    WaitReady();
    // Coloured only after the launcher is ready, so that the ball about to be fired is the one
    // that matches the pair.
    board->GetLauncher().Current()->mColour = 1;
    board->SetAim(300.0f + 20.0f, board->AimY());  // a little to the front of the pair
    // The launcher is put at the aim directly, so the shot leaves from 320 without waiting for it
    // to slide there. The pair stands at 247 and 300, so the shot meets the front ball on its
    // forward side.
    board->GetLauncher().mX = 320.0f;
    ASSERT_TRUE(board->TryFire());
    Ticks(40);
    EXPECT_EQ(track->Balls().size(), 2u) << "only the parked pair is left";
    EXPECT_EQ(game.Model().mScore, 300);
    EXPECT_EQ(game.Model().mProgressCount, 6);
    // The shot counts as well: the two placed balls and the fired one make three.
    EXPECT_EQ(game.Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsPopped)], 3);
    EXPECT_EQ(game.Model().mLevelStats[StatTable::LevelSlot(Stat::kMissedShots)], 0);
}

TEST_F(BoardTest, LosingTwiceSlowsTheWavesAndTheThirdEndsTheGame) {
    WaveRecord wave;
    wave.Speed = 1.0f;
    track->AddWave(wave);
    // A death multiplies the wave's speed by 0.85: 1 becomes 0.85, then 0.7225. The third leaves
    // it at 0.7225.
    const float expected[] = {0.85f, 0.85f * 0.85f, 0.85f * 0.85f};
    for (int life = 0; life < 3; ++life) {
        // Balls that survived a rewind are used again; a new run is placed only when none are
        // left.
        if (track->Balls().empty()) track->PlaceSegment(2400, {0, 1, 2, 0, 1, 2}, 1.0f, true);
        int ticks = 0;
        while (!board->IsDying() && ticks < 5000) {
            Ticks(1);
            ++ticks;
        }
        ASSERT_TRUE(board->IsDying()) << "life " << life;
        EXPECT_EQ(game.Model().mLives, 2 - life);
        ticks = 0;
        // The first two deaths end with a rewind that clears the dying state. The third sets
        // mFinished instead, and the tick limit keeps a stuck board from hanging the test.
        while (board->IsDying() && !board->State().mFinished && ticks < 5000) {
            Ticks(1);
            ++ticks;
        }
        if (life < 2) {
            ASSERT_FALSE(board->IsDying()) << "the rewind ends and play goes on";
            EXPECT_FALSE(track->Lost());
            EXPECT_NEAR(track->Waves().front()->Speed, expected[life], 1e-5f);
            // 3000 * 0.65 is 1950, so after the rewind no ball may stand beyond 2010, well back
            // from the hole.
            for (const Glorb* b : track->Balls()) EXPECT_LE(b->mDistance, 3000 * 0.65f + 60.0f);
        }
    }
    EXPECT_TRUE(game.mGameOver);
    EXPECT_TRUE(board->State().mFinished);
    EXPECT_EQ(game.mGameOverTimer, 300) << "the game takes over once the death pause ends";
    EXPECT_NEAR(track->Waves().front()->Speed, 0.85f * 0.85f, 1e-5f) << "only the first two deaths slow";
}

TEST_F(BoardTest, LevelIsWonFiveTicksAfterTheBoardEmptiesThenAfterThreeHundred) {
    board->ProgressFull();
    EXPECT_TRUE(track->SpawningStopped());
    track->PlaceSegment(500, {0, 1}, 0.0f, false);
    Ticks(10);
    EXPECT_FALSE(board->IsWon()) << "balls left";
    while (!track->Balls().empty()) track->RemoveBall(track->Balls().front());
    // The two waits are split to pin the exact tick: not won after five, won on the sixth, then
    // nothing for 299 more and the level handed to the game on the 300th.
    Ticks(5);
    EXPECT_FALSE(board->IsWon());
    Ticks(1);
    EXPECT_TRUE(board->IsWon());
    Ticks(299);
    EXPECT_EQ(game.mLevelsWon, 0);
    Ticks(1);
    EXPECT_EQ(game.mLevelsWon, 1);
    EXPECT_TRUE(game.mPaused);
}

TEST_F(BoardTest, PausedBoardStandsStill) {
    track->PlaceSegment(500, {0, 1, 2}, 1.0f, false);
    game.PauseLevel();
    float before = track->Balls().front()->mDistance;
    // Calls Update rather than the helper Ticks, which goes straight to Tick.
    for (int i = 0; i < 50; ++i) board->Update();
    EXPECT_EQ(track->Balls().front()->mDistance, before);
    board->OnMouseDown(300, 300, -1);
    EXPECT_FALSE(game.mPaused) << "a click resumes";
    EXPECT_EQ(game.Model().mLevelStats[StatTable::LevelSlot(Stat::kGlorbsLaunched)], 0) << "and does not fire";
    board->OnKeyDown(80);
    EXPECT_TRUE(game.mPaused);
}

TEST_F(BoardTest, PausedGameStopsAnimatingOnceTheVeilHasSettled) {
    EXPECT_TRUE(game.AnimatingAll()) << "a board in play moves";
    game.PauseLevel();
    EXPECT_FALSE(board->Animating());
    EXPECT_TRUE(game.AnimatingAll()) << "the veil darkens first";
    int updates = 0;
    while (game.AnimatingAll() && updates < 1000) {
        game.Update();
        ++updates;
    }
    // Both bounds matter: the veil has to take more than a few updates, so it fades instead of
    // jumping, and it has to come to rest.
    EXPECT_GT(updates, 10);
    EXPECT_LT(updates, 1000) << "the veil settles";
    game.Update();
    EXPECT_FALSE(game.AnimatingAll());
    board->OnMouseDown(300, 300, -1);
    EXPECT_TRUE(game.AnimatingAll()) << "a click resumes play";
}

TEST(GameRules, ScoreExtraLivesAndProgress) {
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
    Game game;
    game.Model().mLives = 3;
    game.AddScore(2500000);
    EXPECT_EQ(game.Model().mLives, 4) << "one extra life per call at most";
    // The next life is now due at 1500000, which the score of 2500000 has already passed, so the
    // single point added next is enough to bring it.
    EXPECT_EQ(game.Model().mLifeScore, 1500000);
    game.AddScore(1);
    EXPECT_EQ(game.Model().mLives, 5);
    EXPECT_EQ(game.Model().mScoreText, "2500001");
    game.AddScore(0);
    // Zero and negative amounts are ignored, so the score keeps the value 2500001.
    game.AddScore(-50);
    EXPECT_EQ(game.Model().mScore, 2500001);

    Board* board = new Board(&game);
    game.mBoard = board;
    game.AddChild(board);
    game.Model().mProgressTarget = 100;
    game.AddProgress(150);
    // 150 of 100 would be 1.5, but the progress is held at 1.
    EXPECT_FLOAT_EQ(game.Model().mProgress, 1.0f);
    EXPECT_TRUE(board->ProgressReached());
    int updates = 0;
    // Reaching the target is known at once, while the board counts as full only when the displayed
    // bar has caught up. From 0 to 1 in steps of 0.01 takes 100 updates, give or take one because
    // 0.01 has no exact float value.
    while (!board->ProgressIsFull() && updates < 500) {
        game.Update();
        ++updates;
    }
    EXPECT_GE(updates, 99);
    EXPECT_LE(updates, 101) << "the bar climbs 0.01 an update";
    EXPECT_TRUE(game.Model().mLevelComplete);
}

TEST(GameRules, ChildLivesNeverRunOut) {
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
    Game game;
    game.Model().mDifficulty = 1;
    game.Model().mLives = 100;
    // LoseLife returns false here and leaves the number of lives untouched, however often it is
    // called.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(game.LoseLife());
    EXPECT_EQ(game.Model().mLives, 100);
}

TEST(AquaBoard, TrackBridgeAndCoveredStretchFromTheLayout) {
    ResourceCache::BuiltIn().SetPicturesEnabled(false);
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
    // Set up before the game and board, because the board reads its layout from this folder, and
    // destroyed after the game.
    ScopedDataRoot data(GLORB_GAME_DIR);
    Game game;
    Board_Aqua* board = new Board_Aqua(&game);
    game.mBoard = board;
    game.AddChild(board);
    board->BeginPlay();
    ASSERT_EQ(board->Tracks().size(), 1u);
    Track& track = *board->Tracks()[0];
    EXPECT_EQ(track.mCovered, (std::vector<std::pair<int, int>>{{2070, 2240}})) << "from the layout file";
    EXPECT_GT(track.mLength, 2240) << "the covered stretch lies on the track";
    EXPECT_FLOAT_EQ(board->Spacing(), 42.0f);
    // The bridge is the first piece: balls on it are drawn after it.
    EXPECT_EQ(board->Layout().PassOf(0, 1100.0f), -1);
    EXPECT_EQ(board->Layout().PassOf(0, 1400.0f), 0);
    EXPECT_EQ(board->Layout().PassOf(0, 1700.0f), -1);
    TrackPoint start = track.PositionAt(0);
    EXPECT_NEAR(start.x, -50.9999f, 0.5f);
    EXPECT_NEAR(start.y, 600.0f - 123.0f, 0.5f);
    track.SetSpawningStopped(true);
    track.PlaceSegment(2100, {0}, 0.0f, false);
    track.PlaceSegment(1400, {1}, 0.0f, false);
    // The update works out visibility from the covered stretch of 2070 to 2240. The ball at 2100
    // is the last in the list because balls are kept from back to front, and the one at 1400 is
    // the first.
    track.Update();
    EXPECT_FALSE(track.Balls().back()->mVisible) << "a ball at 2100 cannot be hit";
    EXPECT_TRUE(track.Balls().front()->mVisible);
}

}  // namespace

TEST_F(BoardTest, KeysSlideTheLauncherToItsLimitsFireSwapAndOpenTheMenu) {
    Park();
    WaitReady();
    // Held right, then held left: the launcher ends at each of its limits
    // (the lives corner on the right) and the aim never passes them.
    struct Hold {
        uint32_t key;
        float limit;
    } holds[] = {{0x27, board->GetLauncher().mMaxX}, {0x41, board->GetLauncher().mMinX}};  // Right, A
    for (const Hold& h : holds) {
        board->OnKeyDown(h.key);
        // 250 ticks are enough to cross the whole range, so the second hold also carries the
        // launcher from one limit to the other.
        for (int i = 0; i < 250; ++i) {
            Ticks(1);
            EXPECT_GE(board->AimX(), board->GetLauncher().mMinX);
            EXPECT_LE(board->AimX(), board->GetLauncher().mMaxX);
        }
        board->OnKeyUp(h.key);
        EXPECT_NEAR(board->GetLauncher().mX, h.limit, 0.5f) << h.key;
    }
    // A pointer elsewhere: the next key starts from where the launcher stands.
    board->OnMouseMove(700, 300);
    const float at = board->GetLauncher().mX;
    board->OnKeyDown(0x27);
    // Pressed and released before any tick has run, the key still counts as a tap and moves the
    // aim by exactly kTapStep.
    board->OnKeyUp(0x27);
    Ticks(1);
    EXPECT_NEAR(board->AimX(), at + LauncherDrive::kTapStep, 0.01f);

    WaitReady();
    const int current = board->GetLauncher().Current()->mColour, next = board->GetLauncher().Next()->mColour;
    board->OnKeyDown(0x28);  // Down swaps
    // The swap is not complete at the key press, so up to 60 ticks are allowed for it.
    for (int i = 0; i < 60 && board->GetLauncher().Current()->mColour != next; ++i) Ticks(1);
    EXPECT_EQ(board->GetLauncher().Current()->mColour, next);
    EXPECT_EQ(board->GetLauncher().Next()->mColour, current);
    WaitReady();
    board->OnKeyDown(0x20);  // Space fires
    board->OnKeyUp(0x20);
    // No tick has run since the key press, so the shot must have been fired inside OnKeyDown.
    EXPECT_EQ(board->Shots().size(), 1u);
    board->OnKeyDown(0x1B);  // Escape: the in-game menu, which pauses
    EXPECT_NE(game.mMenu, nullptr);
    EXPECT_TRUE(game.mPaused);
}
