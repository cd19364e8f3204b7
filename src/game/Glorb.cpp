#include "game/Glorb.h"

#include <algorithm>
#include <cmath>

#include "game/Track.h"

namespace {

// Difference to - from folded into -180..180, so a ball turns the short way.
float SignedAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

Glorb::Glorb() = default;
Glorb::~Glorb() = default;

float Glorb::RollFactor(float scale) {
    if (scale < 0.7f) return 1.75f;
    if (scale < 0.9f) return 1.5f;
    return 1.0f;
}

void Glorb::StartFadeOut() {
    if (mFading) return;
    mFading = true;
    mFadeSpeed = -0.05f;
    mAlpha = 1.0f;
}

void Glorb::FadeStep() {
    mAlpha = std::max(0.0f, mAlpha + mFadeSpeed);
    if (mAlpha > 1.0f) {
        mAlpha = 1.0f;
        mFading = false;
    }
}

void Glorb::Update() {
    if (mFading) FadeStep();
    if (mTrack != nullptr) {
        mRollPhase -= (mDistance - mPrevDistance) * RollFactor(mScale);
        if (mRollPhase < 0.0f) mRollPhase += 90.0f;
        if (mRollPhase >= 90.0f) mRollPhase -= 90.0f;
        float target = mTrack->AngleAt(mDistance);
        if (mEaseTicks == 0) {
            mAngle = target;
        } else if (mSpeed != 0.0f) {
            --mEaseTicks;
            mAngle += std::clamp(SignedAngle(mAngle, target) / 15.0f, -2.0f, 2.0f);
        }
    }
    mPrevDistance = mDistance;
}

void Glorb::Draw() {}
void Glorb::DrawShadow() {}
