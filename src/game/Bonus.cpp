/*
 * Moves, spins and draws a falling bonus. Each Update adds acceleration to velocity and then
 * velocity to position, handles the side walls, and kills the bonus once it is below the bottom
 * limit. Draw picks a frame from the coin or icon strip and draws nothing if there is none.
 */
#include "game/Bonus.h"

#include <cmath>

#include "gadgets/ResourceCache.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"

namespace {

// The icon strip holds fire, bomb, back, slow and aim in this order.
int IconFrame(Bonus::Kind kind) {
    // The strip order differs from the enum: kSlow comes before kBack there, so kind - 1 would
    // swap those two icons.
    switch (kind) {
        case Bonus::kFire:
            return 0;
        case Bonus::kBomb:
            return 1;
        case Bonus::kBack:
            return 2;
        case Bonus::kSlow:
            return 3;
        case Bonus::kAim:
            return 4;
        default:
            return 0;
    }
}

constexpr int kCoinFrameTicks = 5;

}  // namespace

Bonus::Bonus(Kind kind, float x, float y, int coinIndex) : mKind(kind), mX(x), mY(y), mCoinIndex(coinIndex % BonusStrips::kCoinFrames) {
    mName = "bonus";
}

float Bonus::CatchDistanceSq() const {
    float r = mRadius * mScale;
    // The squares are added: at scale 1 this is 484 + 4900 = 5384, a reach of about 73 pixels.
    return r * r + 4900.0f;
}

void Bonus::Update() {
    mVX += mAX;
    mVY += mAY;
    mX += mVX;
    mY += mVY;
    mRotation += mRotationSpeed;
    mScale += mScaleSpeed;
    // Soft bounces off the side walls.
    float reach = std::fabs(mRadius * mScale);
    // Only outward motion is turned, so a bonus still overlapping the wall next tick is not
    // reversed again. A speed of -5 comes back as 2.
    if (mX - reach < 0.0f && mVX < 0.0f) mVX = std::fabs(mVX) * 0.4f;
    if (mX + reach > 800.0f && mVX > 0.0f) mVX = -std::fabs(mVX) * 0.4f;
    // Falling steadily, the pull eases off a little.
    if (mVY > 1.0f) mAY *= 0.995f;
    if (mKind == kCoin && ++mSpinTicks >= kCoinFrameTicks) {
        mSpinTicks = 0;
        mCoinIndex = mCoinIndex >= BonusStrips::kCoinFrames - 1 ? 0 : mCoinIndex + 1;
    }
    if (mY > kBottom) Kill();
}

void Bonus::Draw() {
    Sprite* frame = nullptr;
    if (mKind == kCoin) {
        if (SpriteStrip* strip = ResourceCatalog::Shared().GetStrip("graphics\\Coin", BonusStrips::kCoinFrames))
            frame = strip->Frame(mCoinIndex);
    } else if (SpriteStrip* strip = ResourceCatalog::Shared().GetStrip("Graphics\\BonusItems", BonusStrips::kIconFrames)) {
        frame = strip->Frame(IconFrame(mKind));
    }
    if (frame == nullptr) return;
    gGraphics.SetWhite();
    frame->DrawRotated(mX, mY, mRotation, mScale);
}
