#include "game/Pusher.h"

#include <algorithm>
#include <cmath>

#include "game/Track.h"

Pusher::Pusher(std::shared_ptr<WaveRecord> wave) : mWave(std::move(wave)) {
    mIsPusher = true;
    if (mWave) mStoredSpeed = mWave->Speed;
}

void Pusher::Update() {
    if (mFading) FadeStep();
    if (mTrack != nullptr) {
        float d = std::fmod(mTrack->AngleAt(mDistance) - mAngle, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        // Only the forward turn is capped: the robot swings back at once.
        mAngle += std::min(d / 22.0f, 2.0f);
    }
    mPrevDistance = mDistance;
    if (mCountdown > 0) --mCountdown;
}

void Pusher::Draw() {}
void Pusher::DrawShadow() {}
