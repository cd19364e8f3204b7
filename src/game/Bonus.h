#pragma once

#include "core/Object.h"
#include "game/BonusStrips.h"

// A bonus falling from where a robot was cleared, until the launcher catches
// it or it drops out of the bottom of the screen. The kinds differ only in
// their picture and in what the board does when one is caught.
class Bonus : public Object {
public:
    enum Kind { kCoin = 0, kFire, kBomb, kSlow, kBack, kAim, kKindCount };
    static_assert(BonusStrips::kIconFrames == kKindCount - 1, "one icon for each kind besides the coin");

    // A coin takes the board's running coin index as its first frame, so the
    // coins of a burst do not spin in step.
    Bonus(Kind kind, float x, float y, int coinIndex = 1);

    void Update() override;
    void Draw() override;

    // Catch distance from the launcher: the scaled radius widened by 70.
    float CatchDistanceSq() const;

    static constexpr float kRadius = 22.0f;
    static constexpr float kGravity = 0.1f;
    static constexpr float kBottom = 700.0f;

    Kind mKind = kCoin;
    float mX = 0.0f, mY = 0.0f;
    float mVX = 0.0f, mVY = 0.0f;
    float mAX = 0.0f, mAY = kGravity;
    float mRotation = 0.0f, mRotationSpeed = 0.0f;
    float mScale = 1.0f, mScaleSpeed = 0.0f;
    float mRadius = kRadius;
    int mCoinIndex = 1;  // frame of the coin strip: 1 to the last, then 0
    int mSpinTicks = 0;
    bool mCaught = false;
};
