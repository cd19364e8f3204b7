#pragma once

#include "core/Object.h"
#include "graphics/Rect.h"

class Sprite;

// One sprite that moves, accelerates, slows, spins, grows or shrinks, changes
// colour and fades; it kills itself when it has faded, shrunk away or left
// its bounds. The creator sets the fields it needs and adds it to a manager.
class Animator_Sprite : public Object {
public:
    explicit Animator_Sprite(Sprite* sprite);
    ~Animator_Sprite() override;

    void Update() override;
    void Draw() override;

    Sprite* mSprite = nullptr;
    bool mOwnsSprite = false;
    float mX = 0, mY = 0;
    float mVelocityX = 0, mVelocityY = 0;
    float mAccelerationX = 0, mAccelerationY = 0;
    float mFrictionX = 1, mFrictionY = 1;
    // Drawn as alpha (clamped to 0..1); above 1 keeps full alpha for longer.
    float mLife = 1;
    float mFade = 0;
    float mAngle = 0;
    float mSpin = 0;
    float mScale = 1;
    float mGrowth = 0;
    float mRed = 1, mGreen = 1, mBlue = 1;
    float mRedChange = 0, mGreenChange = 0, mBlueChange = 0;
    // A large area around the screen; leaving it ends the particle.
    Rect mBounds;
    // While above 0 an update only counts it down (the particle still draws).
    int mDelay = 0;
};
