// Draws the Aqua board on a real (offscreen) OpenGL context with falling
// bonuses and the aim guide, a fireball in flight with a bomb in the
// launcher, a bomb's blast, and a burning level-won fuse, and writes each
// frame as "specials_*.bmp" in the build folder for a person to look at.
// Each check compares the frame with the same board drawn without the thing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Random.h"
#include "gadgets/ResourceCache.h"
#include "game/Board_Aqua.h"
#include "game/Bonus.h"
#include "game/Eater.h"
#include "game/Glorb.h"
#include "game/Track.h"
#include "game/Wick.h"
#include "graphics/Graphics.h"
#include "platform/DataPath.h"
#include "screens/Game.h"
#include "support/OffscreenGraphics.h"

namespace {

// Photographs the real Aqua board with and without a special object and compares pixels where that
// object should be. SetUp switches pictures on, seeds the shared generator and stops spawning on
// the first track, so a test places its own chain there. Each test then ticks the board to the
// wanted moment and takes both frames through Frame(). The data root and the picture setting
// belong to the whole process, so TearDown puts them back for tests that run without pictures.
class SpecialsCapture : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test body does not run, so board and track
        // stay null. TearDown still runs, but it touches only the shared objects.
        if (!device.Problem().empty()) GTEST_SKIP() << device.Problem();
        ResourceCache::BuiltIn().SetPicturesEnabled(true);
        ResourceCache::BuiltIn().SetSoundsEnabled(false);
        DataPath::Shared().SetRoot(GLORB_GAME_DIR);
        Random::Shared().Seed(5);
        board = new Board_Aqua(&game);
        game.mBoard = board;
        game.AddChild(board);
        board->BeginPlay();
        // Written after BeginPlay so that nothing set up there can bring the delay or the rush
        // back.
        board->MutableState().mStartDelay = 0;
        board->MutableState().mInitialRush = false;
        board->HideTitle();
        track = board->Tracks()[0].get();
        track->SetSpawningStopped(true);
    }
    void TearDown() override {
        DataPath::Shared().SetRoot("");
        ResourceCache::BuiltIn().SetPicturesEnabled(false);
        ResourceCache::BuiltIn().Release();
    }

    std::vector<uint8_t> Frame() {
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        board->Draw();
        std::vector<uint8_t> frame;
        // EXPECT, not ASSERT: the ASSERT macros return without a value, which a function returning
        // a frame cannot do.
        EXPECT_TRUE(gGraphics.ReadFrame(frame));
        return frame;
    }

    // Colour distance between two frames at a screen point.
    static int Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, float x, float y) {
        const int px = std::clamp(static_cast<int>(x), 0, 799), py = std::clamp(static_cast<int>(y), 0, 599);
        // Rows are stored bottom up, four bytes to a pixel. Screen point (400, 470) is row 129, so
        // its bytes start at (129 x 800 + 400) x 4 = 414400.
        const size_t at = (static_cast<size_t>(599 - py) * 800 + static_cast<size_t>(px)) * 4;
        int d = 0;
        // Only the three colour bytes count, so the result runs from 0 to 765.
        for (int c = 0; c < 3; ++c) d += std::abs(static_cast<int>(a[at + c]) - static_cast<int>(b[at + c]));
        return d;
    }

    // Mean over all pixels of the three colour bytes added up, also 0 to 765. A rise of 40 is
    // about 13 per channel across the whole screen.
    static double Brightness(const std::vector<uint8_t>& frame) {
        double sum = 0;
        for (size_t i = 0; i + 3 < frame.size(); i += 4) sum += frame[i] + frame[i + 1] + frame[i + 2];
        return sum / (frame.size() / 4);
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) board->Tick();
    }

    // Sets the aim and the launcher's own x together, so that it has no distance left to travel,
    // then ticks until it is ready, 100 ticks at most.
    void ReadyAt(float x) {
        board->SetAim(x, board->AimY());
        board->GetLauncher().mX = x;
        for (int i = 0; i < 100 && !board->GetLauncher().Ready(); ++i) Ticks(1);
    }

    // Declared before the game, so the graphics context is made first and destroyed after the
    // game.
    OffscreenGraphics device;
    Game game;
    Board_Aqua* board = nullptr;
    Track* track = nullptr;
};

TEST_F(SpecialsCapture, FallingBonusesAndTheAimGuide) {
    track->PlaceSegment(300, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}, 0.0f, false);
    ReadyAt(400.0f);
    const std::vector<uint8_t> plain = Frame();
    const Bonus::Kind kinds[] = {Bonus::kCoin, Bonus::kFire, Bonus::kBomb, Bonus::kSlow, Bonus::kBack, Bonus::kAim};
    for (int k = 0; k < 6; ++k) {
        // The six stand in a row from x = 110 to x = 690. No tick runs before the next frame, so
        // they are drawn exactly where the checks sample.
        Bonus* bonus = board->AddBonus(kinds[k], 110.0f + 116.0f * k, 330.0f);
        bonus->mAY = 0.0f;
        bonus->mRotation = 15.0f * k;
    }
    board->MutableState().mAimTimer = 1500;
    const std::vector<uint8_t> frame = Frame();
    OffscreenGraphics::SaveForReview("specials_bonuses.bmp", frame);
    for (int k = 0; k < 6; ++k) EXPECT_GT(Difference(plain, frame, 110.0f + 116.0f * k, 330.0f), 60) << "bonus " << k;
    EXPECT_GT(Difference(plain, frame, 400.0f, 470.0f), 20) << "the red guide above the launcher";
}

TEST_F(SpecialsCapture, FireballInFlightAndABombInTheLauncher) {
    track->PlaceSegment(50, {0, 1, 2}, 0.0f, false);  // the level goes on
    ReadyAt(300.0f);
    board->MutableState().mFireArmed = true;
    Ticks(1);
    ASSERT_TRUE(board->TryFire());
    // Armed only after the fireball has left, so the bomb goes to the ball that follows it.
    board->MutableState().mBombArmed = true;
    Ticks(25);
    ASSERT_EQ(board->Shots().size(), 1u);
    const Glorb* fire = board->Shots().front().get();
    // Copied now, because the shot and the launcher's ball are both taken away before the
    // comparison.
    const float fx = fire->mX, fy = fire->mY;
    const std::vector<uint8_t> frame = Frame();
    OffscreenGraphics::SaveForReview("specials_fireball.bmp", frame);
    ASSERT_TRUE(board->GetLauncher().Current()->mBomb);
    const float bx = board->GetLauncher().Current()->mX, by = board->GetLauncher().Current()->mY;
    board->ClearShots();
    board->GetLauncher().SetCurrent(nullptr);
    // Here the plain frame comes last. No tick lies between the two frames, so only the removed
    // balls differ.
    const std::vector<uint8_t> plain = Frame();
    EXPECT_GT(Difference(plain, frame, fx, fy), 60) << "the fireball";
    EXPECT_GT(Difference(plain, frame, bx, by), 60) << "the bomb";
}

TEST_F(SpecialsCapture, BombBlastFlashesTheScreen) {
    track->PlaceSegment(200, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}, 0.0f, false);
    Ticks(1);
    const std::vector<uint8_t> plain = Frame();
    board->Explode(300.0f, 400.0f);
    Ticks(12);
    ASSERT_TRUE(board->Exploding());
    const std::vector<uint8_t> frame = Frame();
    OffscreenGraphics::SaveForReview("specials_explosion.bmp", frame);
    EXPECT_GT(Brightness(frame), Brightness(plain) + 40.0) << "the flash lights the whole screen";
}

TEST_F(SpecialsCapture, LevelWonFuseBurnsTowardsTheCreature) {
    track->PlaceSegment(static_cast<float>(track->mLength) - 1000.0f, {}, 0.0f, true);
    Ticks(1);
    // A bonus still falling would hold the win back beyond the 20 ticks allowed below.
    for (int i = 0; i < board->Bonuses().Count(); ++i) board->Bonuses().Get(i)->Kill();  // its bonus
    board->ProgressFull();
    const std::vector<uint8_t> plain = Frame();
    for (int i = 0; i < 20 && !board->IsWon(); ++i) Ticks(1);
    ASSERT_TRUE(board->IsWon());
    ASSERT_FALSE(board->Eaters().empty());
    const Wick& wick = *board->Eaters()[0]->Fuses().at(0);
    // The fuse slides out for 200 ticks before it burns; 60 more leave it partly burnt.
    Ticks(200 + 60);
    ASSERT_TRUE(wick.mBurning);
    const std::vector<uint8_t> frame = Frame();
    OffscreenGraphics::SaveForReview("specials_fuse.bmp", frame);
    // Some unburnt pieces between the hole and the burning point show.
    int shown = 0;
    // Point 0 is at the hole and burning runs down towards it, so the points below mBurn are
    // unburnt. With mBurn at 214 the samples are 20, 40 and so on to 200, ten in all.
    for (int i = 20; i < static_cast<int>(wick.mBurn) - 5; i += 20)
        if (Difference(plain, frame, wick.mPoints[i].x, wick.mPoints[i].y) > 60) ++shown;
    EXPECT_GE(shown, 3);
    EXPECT_GT(Difference(plain, frame, wick.mPoints[0].x, wick.mPoints[0].y), 60) << "the bomb at the hole";
}

}  // namespace
