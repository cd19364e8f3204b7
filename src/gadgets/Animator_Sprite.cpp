/*
 * Moves one sprite a step per update and kills the object once its life, scale or position runs
 * out of range; drawing uses whatever the last step left.
 */
#include "gadgets/Animator_Sprite.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "graphics/Matrix.h"
#include "graphics/Sprite.h"

Animator_Sprite::Animator_Sprite(Sprite* sprite) : mSprite(sprite) {
    mName = "animator_sprite";
    const float cx = static_cast<float>(gGraphics.mLogicalWidth) / 2;
    const float cy = static_cast<float>(gGraphics.mLogicalHeight) / 2;
    // On an 800 by 600 screen x runs from -9599 to 10399. The logical size is read once, here.
    mBounds = Rect(cx - 9999, cy - 9999, 19998, 19998);
}

Animator_Sprite::~Animator_Sprite() {
    if (mOwnsSprite) delete mSprite;
}

void Animator_Sprite::Update() {
    if (mDelay >= 1) {
        --mDelay;
        return;
    }
    mLife -= mFade;
    // Kill does not end the step; the rest of the update still runs.
    if (mLife <= 0) Kill();
    mAngle += mSpin;
    mScale += mGrowth;
    if (mScale <= 0) Kill();
    // Position takes the old velocity first: with velocity 2 and friction 0.5 the steps are 2, 1,
    // 0.5.
    mX += mVelocityX;
    mY += mVelocityY;
    mVelocityX = (mVelocityX + mAccelerationX) * mFrictionX;
    mVelocityY = (mVelocityY + mAccelerationY) * mFrictionY;
    mRed = std::clamp(mRed - mRedChange, 0.0f, 1.0f);
    mGreen = std::clamp(mGreen - mGreenChange, 0.0f, 1.0f);
    mBlue = std::clamp(mBlue - mBlueChange, 0.0f, 1.0f);
    if (!mBounds.Contains(mX, mY)) Kill();
}

void Animator_Sprite::Draw() {
    if (!mSprite) return;
    gGraphics.PushColor();
    gGraphics.SetColor(mRed, mGreen, mBlue, std::clamp(mLife, 0.0f, 1.0f));
    Matrix m;
    m.Scale(mScale, mScale, mScale);
    m.Rotate(mAngle);
    m.Translate(mX, mY);
    mSprite->Draw(m);
    gGraphics.PopColor();
}
