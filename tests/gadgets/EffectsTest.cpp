// The effects: particles, fireworks, floating captions and the oscillator.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/App.h"
#include "core/ObjectManager.h"
#include "core/Random.h"
#include "gadgets/Animator_Sprite.h"
#include "gadgets/Firework_Particle.h"
#include "gadgets/Oscillator.h"
#include "gadgets/ResourceCatalog.h"
#include "gadgets/TextFloater.h"
#include "graphics/Sprite.h"
#include "platform/DataPath.h"
#include "support/GameRunFolder.h"

namespace {

// Runs updates until the manager is empty; answers how many it took.
int RunUntilEmpty(ObjectManager& manager, int limit) {
    // The count starts at 1, so the answer includes the update that emptied the list.
    for (int i = 1; i <= limit; ++i) {
        manager.Update();
        if (manager.Count() == 0) return i;
    }
    // No real count can be -1, so a caller comparing with an expected number fails when the limit
    // runs out.
    return -1;
}

TEST(Effects, ParticleMovesFadesAndEnds) {
    Animator_Sprite p(nullptr);
    p.mX = 100;
    p.mY = 100;
    p.mVelocityX = 2;
    p.mAccelerationY = 1;
    p.mFrictionX = 0.5f;
    p.mSpin = 3;
    p.mRedChange = 0.6f;
    p.mDelay = 2;
    p.Update();
    p.Update();
    EXPECT_EQ(p.mX, 100.0f) << "a delayed particle waits in place";
    EXPECT_EQ(p.mAngle, 0.0f);
    // The delay is used up, and this update moves before it changes speed. x goes 100 + 2 = 102
    // and only then does friction halve the speed to 1; y stays at 100 because its speed was still
    // 0 when the acceleration was added.
    p.Update();
    EXPECT_EQ(p.mX, 102.0f);
    EXPECT_EQ(p.mVelocityX, 1.0f);
    EXPECT_EQ(p.mY, 100.0f);
    EXPECT_EQ(p.mVelocityY, 1.0f);
    EXPECT_EQ(p.mAngle, 3.0f);
    EXPECT_FLOAT_EQ(p.mRed, 0.4f);
    // A second step of -0.6 from 0.4 would give -0.2, so this update reaches the clamp. A colour
    // that has run out does not end the particle.
    p.Update();
    EXPECT_EQ(p.mRed, 0.0f) << "colours stay in 0..1";
    EXPECT_FALSE(p.mKilled);
    // The area is centred on 400, 300 and reaches 9999 each way: -9599 + 9999 = 400 and -9699 +
    // 9999 = 300.
    EXPECT_EQ(p.mBounds, (Rect{-9599, -9699, 19998, 19998}));
}

TEST(Effects, ParticlesRemoveThemselves) {
    struct Case {
        const char* what;
        float life, fade, growth, velocity;
        int updates;  // until the manager has deleted it
    };
    // Life above 1 keeps full alpha: 1.5 at 0.1 a step ends on the 15th update.
    const Case cases[] = {
        {"faded", 1.5f, 0.1f, 0, 0, 15}, {"shrunk", 1, 0, -0.25f, 0, 4}, {"left the area", 1, 0, 0, 5000, 3}};
    // Four growth steps of -0.25 use up a scale of 1. At 5000 an update from y 0 the particle is
    // at 10000 after two, still above the area's bottom edge at -9699 + 19998 = 10299, and at
    // 15000 after three.
    for (const Case& c : cases) {
        ObjectManager manager;
        auto* p = new Animator_Sprite(nullptr);
        p->mLife = c.life;
        p->mFade = c.fade;
        p->mGrowth = c.growth;
        p->mVelocityY = c.velocity;
        manager.Add(p);
        // The manager takes a killed object out at once and deletes it later.
        EXPECT_EQ(RunUntilEmpty(manager, 1000), c.updates) << c.what;
        manager.Clear();
    }
}

TEST(Effects, FireworkTrailAndBurst) {
    Firework_Particle f(nullptr);
    f.mLife = 1.3f;
    f.mFade = 0.1f;
    f.mVelocityX = 1;
    f.mTrailGreenChange = 0.02f;
    for (int i = 0; i < 4; ++i) f.Update();
    EXPECT_EQ(f.mTrail.Count(), 0);
    // Life is now 1.3 - 5 * 0.1 = 0.8. The copy is made and also updated once within this same
    // call, which is why it has already lost one fade step below.
    f.Update();
    ASSERT_EQ(f.mTrail.Count(), 1) << "a copy every fifth update";
    const auto* copy = static_cast<const Animator_Sprite*>(f.mTrail.Get(0));
    EXPECT_FLOAT_EQ(copy->mLife, 0.8f - 0.01f) << "its life, at most 1, then its own fade of 0.01";
    EXPECT_EQ(copy->mVelocityX, 0.0f);
    EXPECT_EQ(copy->mGreenChange, 0.02f);
    // After ten updates the particle still has a life of about 0.3 and the first copy about 0.74,
    // so neither copy has left the trail yet.
    for (int i = 0; i < 5; ++i) f.Update();
    EXPECT_EQ(f.mTrail.Count(), 2);
}

TEST(Effects, OscillatorFlipsEveryPeriod) {
    for (int period : {1, 3, 25}) {
        Oscillator o;
        o.mPeriod = period;
        std::string pattern;
        for (int i = 0; i < 2 * period; ++i) {
            o.Update();
            pattern += o.mOn ? '1' : '0';
        }
        // Period 3 gives 001110: off for two updates, on at the third, off again at the sixth.
        // Period 1 gives 10, since it flips at each update.
        EXPECT_EQ(pattern, std::string(period - 1, '0') + std::string(period, '1') + "0") << period;
    }
}

class OscillatorApp : public App {};

TEST(Effects, OscillatorRegistersWithTheApplication) {
    OscillatorApp app;
    {
        // Nothing here adds the oscillator to the list: its constructor and destructor do that
        // through the running application. The inner block makes it go away while the application
        // still exists.
        Oscillator o;
        o.mPeriod = 2;
        EXPECT_EQ(app.mObjects.Count(), 1);
        app.mObjects.Update();
        app.mObjects.Update();
        EXPECT_TRUE(o.mOn);
    }
    EXPECT_EQ(app.mObjects.Count(), 0);
}

// Captions need the game's fonts, bursts its speck picture.
class WithGameData : public ::testing::Test {
protected:
    // The old folder is saved first because TearDown runs even when SetUp skips the test, and it
    // needs a folder to return to.
    void SetUp() override {
        mOld = std::filesystem::current_path().string();
        std::error_code error;
        // The form with an error code does not throw, so a folder that can't be entered leads to a
        // skip instead of a failure.
        std::filesystem::current_path(mRun.Folder().Path(), error);
        DataPath::Shared().ClearCache();
        if (error || !std::filesystem::exists("Fonts")) GTEST_SKIP() << "no generated game data";
        TextFloater::SetLayer(&mLayer);
    }
    // The layer is detached before it is emptied, and the working folder is restored before mRun,
    // a member, is destroyed.
    void TearDown() override {
        TextFloater::SetLayer(nullptr);
        mLayer.Clear();
        std::filesystem::current_path(mOld);
    }
    // The caption puts itself in the layer set by SetLayer, so the tests never add the result to
    // mLayer themselves.
    TextFloater* Make(const std::string& text, float x, float y, bool avoid = false) {
        return new TextFloater(text, x, y, avoid, false, 1, 1, 1, 1, 0, 0, 0);
    }
    GameRunFolder mRun;
    ObjectManager mLayer;
    std::string mOld;
};

TEST_F(WithGameData, FireworkBurstThreeRingsOf15) {
    // A fixed seed makes the burst the same on each run.
    Random looks(1234);
    ObjectManager manager;
    FireworkBurst(manager, 400, 300, looks);
    ASSERT_EQ(manager.Count(), 45);
    for (int i = 0; i < manager.Count(); ++i) {
        const auto* p = static_cast<const Firework_Particle*>(manager.Get(i));
        const float dx = p->mX - 400, dy = p->mY - 300;
        const float d = std::sqrt(dx * dx + dy * dy);
        EXPECT_GE(d, 4.99f);
        EXPECT_LE(d, 9.01f);
        EXPECT_GE(p->mScale, 0.55f);
        EXPECT_LE(p->mScale, 0.9f);
        EXPECT_EQ(p->mRed, 1.0f);
        EXPECT_EQ(p->mLife, 1.3f);
        const float speed = std::sqrt(p->mVelocityX * p->mVelocityX + p->mVelocityY * p->mVelocityY);
        // Particles arrive ring by ring, so the index gives the ring: 0 to 14 is ring 0, 15 to 29
        // ring 1. Each ring is 1 faster than the one inside it, and the limits leave 0.01 for
        // rounding.
        const int ring = i / 15;
        EXPECT_GE(speed, 1.64f + ring) << i;
        EXPECT_LE(speed, 2.66f + ring) << i;
    }
    // Every particle fades out (at most 1.3 / 0.0075 updates), trail and all.
    const int took = RunUntilEmpty(manager, 400);
    // The slowest fade takes 1.3 / 0.0075 = 173.3, so 174 updates, just under the upper limit. A
    // -1 for never emptying fails here.
    EXPECT_GT(took, 140);
    EXPECT_LT(took, 180);
    manager.Clear();
}

TEST_F(WithGameData, PlacementNearTheEdges) {
    TextFloater* low = Make("500", 10, 600);
    EXPECT_EQ(low->mStartX, 20.0f);
    EXPECT_EQ(low->mStartY, 560.0f);
    EXPECT_EQ(low->mTargetY, 520.0f) << "rests 40 higher";
    TextFloater* high = Make("500", 400, 100);
    EXPECT_EQ(high->mTargetY, 140.0f) << "near the top it rests 40 lower";
    // The left edge of the resting picture lands on x 20.
    EXPECT_FLOAT_EQ(low->mTargetX - low->mPictureWidth / 2.0f, 20.0f);
    EXPECT_EQ(low->mPictureWidth % 2, 1);
    EXPECT_EQ(mLayer.Count(), 2);

    TextFloater* empty = Make("", 400, 300);
    EXPECT_EQ(empty->mPictureWidth, 13);
    EXPECT_EQ(empty->mSprite->Width(), 13);
}

TEST_F(WithGameData, LifetimeGrowHoldFade) {
    TextFloater* c = Make("GAP BONUS + 50", 400, 300);
    int grown = 0, updates = 0;
    // The limit keeps a caption that never ends from hanging the test.
    while (mLayer.Count() > 0 && updates < 1000) {
        mLayer.Update();
        ++updates;
        if (!c->mGrowing && grown == 0) grown = updates;
    }
    EXPECT_EQ(grown, 31);
    // 31 growing, 160 holding and 41 fading; the manager lets go of it in the
    // update that follows its last one.
    EXPECT_EQ(updates, 232);
}

TEST_F(WithGameData, AvoidanceFindsTheNearestFreePlace) {
    // The resting place is chosen in the constructor, so the rectangles can be compared without
    // any update.
    TextFloater* first = Make("X5", 400, 300, true);
    TextFloater* second = Make("X5", 400, 300, true);
    const Rect a = first->mRect, b = second->mRect;
    EXPECT_FALSE(a.Intersects(b));
    // On the 25-unit grid, as near the release point as the first allows.
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(std::fmod(std::fabs(b.y - a.y), 25.0f), 0.0f);
    // The first free grid step is less than 25 beyond the height: a caption 40 high would move by
    // 50, not 75.
    EXPECT_LE(std::fabs(b.y - a.y), a.height + 25);

    // A caption about to fade (hold 20 or less) no longer pushes others away.
    first->mHold = 20;
    // Both must stop pushing, or the third caption could not get the first one's place back.
    second->mHold = 20;
    TextFloater* third = Make("X5", 400, 300, true);
    EXPECT_EQ(third->mRect, a);

    // Nowhere free: it rests on top of the others.
    for (int i = 0; i < mLayer.Count(); ++i) static_cast<TextFloater*>(mLayer.Get(i))->mHold = 160;
    TextFloater* wide = Make(std::string(100, 'W'), 400, 300, true);
    TextFloater* blocked = Make(std::string(100, 'W'), 400, 300, true);
    ASSERT_GT(wide->mRect.width, 760) << "too wide for any place inside the area";
    EXPECT_EQ(blocked->mRect, wide->mRect);
}

}  // namespace
