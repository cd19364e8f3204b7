/*
 * Moves a ball's looks along with its travel. Update compares the distance with that of the
 * previous tick to roll the ball, then turns it towards the track's direction. Draw and DrawShadow
 * pick the strip frame from the roll phase and rotate it by the angle, so both depend on what
 * Update left behind. Fading runs beside this and changes the opacity.
 */
#include "game/Glorb.h"

#include <algorithm>
#include <cmath>

#include "gadgets/ResourceCatalog.h"
#include "game/Track.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"

namespace {

// Difference to - from folded into -180..180, so a ball turns the short way.
float SignedAngle(float from, float to) {
    // From 350 to 10 the raw difference is -340, which folds to a turn of +20.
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
    // A second call must not set the opacity back to full halfway through a fade.
    if (mFading) return;
    mFading = true;
    mFadeSpeed = -0.05f;
    mAlpha = 1.0f;
}

void Glorb::FadeStep() {
    // At -0.05 a tick the fade takes about 20 ticks. mFading stays set at zero, which keeps
    // DrawAlpha at 0.
    mAlpha = std::max(0.0f, mAlpha + mFadeSpeed);
    if (mAlpha > 1.0f) {
        mAlpha = 1.0f;
        mFading = false;
    }
}

void Glorb::Update() {
    if (mFading) FadeStep();
    if (mTrack != nullptr) {
        // Forward travel lowers the phase. One wrap each way is enough as long as a tick's roll
        // stays under 90 frames.
        mRollPhase -= (mDistance - mPrevDistance) * RollFactor(mScale);
        if (mRollPhase < 0.0f) mRollPhase += 90.0f;
        // Also catches a tiny negative phase that rounds to exactly 90 when 90 is added.
        if (mRollPhase >= 90.0f) mRollPhase -= 90.0f;
        float target = mTrack->AngleAt(mDistance);
        if (mEaseTicks == 0) {
            mAngle = target;
        } else if (mSpeed != 0.0f) {
            // The countdown runs while the ball moves, so a ball at rest keeps its angle.
            --mEaseTicks;
            // Turns a fifteenth of the remaining angle, at most 2 degrees: 15 degrees off gives 1,
            // 60 off gives 2 rather than 4.
            mAngle += std::clamp(SignedAngle(mAngle, target) / 15.0f, -2.0f, 2.0f);
        }
    }
    mPrevDistance = mDistance;
}

int Glorb::FrameIndex() const {
    // Update keeps the phase in range, but code elsewhere can write the field, so values outside
    // it map to an end frame.
    if (mRollPhase < 0.0f) return 89;
    if (mRollPhase >= 90.0f) return 0;
    return static_cast<int>(mRollPhase);
}

float Glorb::DrawAlpha() const { return mFading ? mAlpha : 1.0f; }

void Glorb::Draw() {
    SpriteStrip* strip = ResourceCatalog::Shared().ColourStrip(mColour);
    Sprite* frame = strip != nullptr ? strip->Frame(FrameIndex()) : nullptr;
    if (frame == nullptr) return;
    gGraphics.SetColor(1.0f, 1.0f, 1.0f, DrawAlpha());
    frame->DrawRotated(mX, mY, mAngle - 90.0f, mScale);
    gGraphics.SetWhite();
}

void Glorb::DrawShadow() {
    SpriteStrip* strip = ResourceCatalog::Shared().ColourStrip(mColour);
    Sprite* frame = strip != nullptr ? strip->Frame(FrameIndex()) : nullptr;
    if (frame == nullptr) return;
    DrawShadowOf(frame, mAngle - 90.0f, mScale * 1.07f);
}

void Glorb::DrawShadowOf(Sprite* frame, float degrees, float scale) const {
    // A dark rim a little larger than the ball, in the picture's own shape.
    gGraphics.SetSolidColor(true);
    gGraphics.SetColor(0.25f, 0.25f, 0.25f, mFading ? mAlpha : 0.85f);
    frame->DrawRotated(mX, mY, degrees, scale);
    // Solid colour is shared drawing state, so it is switched off again before the ball itself is
    // drawn.
    gGraphics.SetSolidColor(false);
    gGraphics.SetWhite();
}
