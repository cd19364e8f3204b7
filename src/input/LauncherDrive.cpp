/*
 * Gathers key and stick input between updates and turns it into one aim movement per Step. A press
 * queues a tap that Step spends once; on top comes the ramped slide of a held key or, with no key
 * held, the stick's slide.
 */
#include "input/LauncherDrive.h"

#include <algorithm>
#include <cmath>

void LauncherDrive::Press(int dir) {
    if (dir < 0) {
        if (mLeft) return;
        mLeft = true;
    } else {
        if (mRight) return;
        mRight = true;
    }
    mLastPressed = dir < 0 ? -1 : 1;
    mHeldTicks = 0;
    mPending += kTapStep * static_cast<float>(mLastPressed);
}

void LauncherDrive::Release(int dir) {
    if (dir < 0) mLeft = false;
    else mRight = false;
    if (!mLeft && !mRight) mHeldTicks = 0;
}

void LauncherDrive::SetStick(float lean) {
    lean = std::clamp(lean, -1.0f, 1.0f);
    const float past = std::fabs(lean) - kDeadZone;
    // Rescaled so the slide starts from zero at the dead zone's edge: a lean of 0.625 gives 0.375
    // / 0.75 = 0.5.
    mStick = past <= 0.0f ? 0.0f : std::copysign(past / (1.0f - kDeadZone), lean);
}

void LauncherDrive::ReleaseAll() {
    mLeft = mRight = false;
    mHeldTicks = 0;
    mPending = 0.0f;
    mStick = 0.0f;
}

bool LauncherDrive::Active() const { return mLeft || mRight || mPending != 0.0f || mStick != 0.0f; }

int LauncherDrive::Direction() const {
    if (mLeft && mRight) return mLastPressed;
    if (mLeft) return -1;
    if (mRight) return 1;
    return 0;
}

float LauncherDrive::Step(float aim, float low, float high) {
    float move = mPending;
    mPending = 0.0f;
    if (const int dir = Direction(); dir != 0) {
        // The press itself moved the tap step; the slide builds up after it.
        ++mHeldTicks;
        // Ten updates into a hold the pace is 6.5 * 10 / 40 = 1.625 pixels.
        const float pace = kTopSpeed * std::min(1.0f, static_cast<float>(mHeldTicks) / kRampTicks);
        move += pace * static_cast<float>(dir);
    } else if (mStick != 0.0f) {
        move += kTopSpeed * mStick;
    }
    return std::clamp(aim + move, low, high);
}
