#include "game/FireBall.h"

#include <cmath>

#include "gadgets/ResourceCache.h"
#include "graphics/Graphics.h"
#include "graphics/Matrix.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"

FireBall::FireBall(float rollPhase) {
    mSpecial = true;
    mColour = -1;
    mRollPhase = std::fmod(std::fabs(rollPhase), static_cast<float>(kFrames));
}

void FireBall::Update() {
    // Flames do not roll; only the fade runs.
    if (mFading) FadeStep();
    mPrevDistance = mDistance;
}

void FireBall::Draw() {
    SpriteStrip* strip = ResourceCatalog::Shared().GetStrip("graphics\\fireball", kFrames);
    // The flames flicker a third of a frame per drawing.
    mRollPhase += 0.33f;
    if (mRollPhase >= kFrames) mRollPhase -= kFrames;
    Sprite* frame = strip != nullptr ? strip->Frame(static_cast<int>(mRollPhase) % kFrames) : nullptr;
    if (frame == nullptr) return;
    // The picture's flames point to the top of the file; flipped, they
    // trail below the rising ball.
    float s = 1.35f * mScale;
    Matrix m;
    m.Scale(s, -s);
    m.Translate(mX, mY);
    gGraphics.SetColor(1.0f, 1.0f, 1.0f, DrawAlpha());
    frame->Draw(m);
    gGraphics.SetWhite();
}

void FireBall::DrawShadow() {}
