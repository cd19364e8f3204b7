/*
 * Shapes, animates and draws the bomb ball with its lit fuse. The constructor bends the fuse once
 * into points relative to the bomb's top; Update and Draw scale those points and add them to the
 * current position, so smoke, fuse and spark follow the ball. Both also share the smoke timer,
 * which paces the puffs and animates the spark.
 */
#include "game/Bomb.h"

#include <cmath>
#include <string>

#include "gadgets/Animator_Sprite.h"
#include "gadgets/ResourceCache.h"
#include "game/QuickSpline.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

namespace {

// Half the bomb picture's height at scale 1, where the fuse leaves it.
constexpr float kFuseRoot = 26.0f;

}  // namespace

Bomb::Bomb(float rollPhase, float bendA, float bendB) {
    mBomb = true;
    mColour = -1;
    // Folds any finite phase into 0 up to, but not including, 20: -47 becomes 7.
    mRollPhase = std::fmod(std::fabs(rollPhase), 20.0f);
    QuickSpline spline;
    spline.AddPoint(0.0f, 0.0f);
    spline.AddPoint(bendA * 3.0f, -8.0f);
    spline.AddPoint(bendB * 3.0f, -15.0f);
    spline.Compute(false, false);
    spline.Resample(mFuse, 2.0f);
}

Bomb::~Bomb() { mSmoke.Clear(); }

float Bomb::FuseTopY() const { return mY - kFuseRoot * mScale; }

void Bomb::Update() {
    Glorb::Update();
    // A puff from the fuse's tip every few ticks, drifting up.
    if (++mSmokeTimer >= kSmokeTicks) {
        mSmokeTimer = 0;
        // Advances before use, so the pictures go Smoke2, Smoke3, Smoke1 and round again.
        mSmokeImage = (mSmokeImage + 1) % 3;
        Sprite* sprite = ResourceCatalog::Shared().GetSprite("graphics\\Smoke" + std::to_string(1 + mSmokeImage));
        if (sprite != nullptr && !mFuse.empty()) {
            auto* puff = new Animator_Sprite(sprite);
            puff->mX = mX + mFuse.back().x * mScale;
            puff->mY = FuseTopY() + mFuse.back().y * mScale;
            puff->mVelocityY = -0.6f;
            puff->mScale = 0.25f * mScale;
            puff->mGrowth = 0.008f;
            puff->mLife = 0.7f;
            puff->mFade = 0.025f;
            mSmoke.Add(puff);
        }
    }
    mSmoke.Update();
}

void Bomb::Draw() {
    const float alpha = DrawAlpha();
    mSmoke.Draw();
    gGraphics.SetColor(1.0f, 1.0f, 1.0f, alpha);
    if (Sprite* body = ResourceCatalog::Shared().GetSprite("graphics\\Bomb")) body->DrawRotated(mX, mY, 0.0f, mScale);
    if (Sprite* piece = ResourceCatalog::Shared().GetSprite("graphics\\WickSegment"))
        for (const TrackPoint& p : mFuse)
            piece->DrawRotated(mX + p.x * mScale, FuseTopY() + p.y * mScale, 0.0f, mScale);
    if (Sprite* spark = ResourceCatalog::Shared().GetSprite("graphics\\Spark")) {
        if (!mFuse.empty()) {
            // The timer shows 0 to 9 here, so the size cycles through 0.8, 0.9 and 1.0 while the
            // angle steps by 36 from 0 to 324.
            float flicker = 0.8f + 0.1f * static_cast<float>(mSmokeTimer % 3);
            spark->DrawRotated(mX + mFuse.back().x * mScale, FuseTopY() + mFuse.back().y * mScale, mSmokeTimer * 36.0f,
                               mScale * flicker);
        }
    }
    // Resets the shared colour, or this ball's alpha would carry over to later drawing.
    gGraphics.SetWhite();
}

void Bomb::DrawShadow() {
    Sprite* body = ResourceCatalog::Shared().GetSprite("graphics\\Bomb");
    if (body != nullptr) DrawShadowOf(body, 0.0f, mScale * 1.07f);
}
