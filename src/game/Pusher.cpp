/*
 * Animates and draws the robot that sits behind a wave. Update eases its heading towards the track
 * direction and turns its strip by the distance moved since the last tick; Draw and DrawShadow
 * then pick the strip frame from that state and paint nothing when the frame is missing.
 */
#include "game/Pusher.h"

#include <algorithm>
#include <cmath>

#include "gadgets/ResourceCatalog.h"
#include "game/Track.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"

Pusher::Pusher(std::shared_ptr<WaveRecord> wave) : mWave(std::move(wave)) {
    mIsPusher = true;
    if (mWave) mStoredSpeed = mWave->Speed;
}

void Pusher::Update() {
    if (mFading) FadeStep();
    if (mTrack != nullptr) {
        // Wrapping takes the short way round: track 350 and robot 10 give 340, then -20, a step of
        // about -0.9 degrees.
        float d = std::fmod(mTrack->AngleAt(mDistance) - mAngle, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        // Only the forward turn is capped: the robot swings back at once.
        mAngle += std::min(d / 22.0f, 2.0f);
        // Its strip turns with the distance travelled, like a ball's.
        mRollPhase -= (mDistance - mPrevDistance) * RollFactor(mScale);
        // One wrap is enough while a tick turns less than 90.
        if (mRollPhase < 0.0f) mRollPhase += 90.0f;
        if (mRollPhase >= 90.0f) mRollPhase -= 90.0f;
    }
    mPrevDistance = mDistance;
    if (mCountdown > 0) --mCountdown;
}

namespace {

Sprite* RobotFrame(const Pusher& robot) {
    SpriteStrip* strip = ResourceCatalog::Shared().GetStrip("graphics\\Robot", 90);
    return strip != nullptr ? strip->Frame(robot.FrameIndex()) : nullptr;
}

}  // namespace

void Pusher::Draw() {
    Sprite* frame = RobotFrame(*this);
    if (frame == nullptr) return;
    gGraphics.SetColor(1.0f, 1.0f, 1.0f, DrawAlpha());
    frame->DrawRotated(mX, mY, mAngle, mScale + 0.15f);
    gGraphics.SetWhite();
}

void Pusher::DrawShadow() {
    if (Sprite* frame = RobotFrame(*this)) DrawShadowOf(frame, mAngle, mScale + 0.23f);
}
