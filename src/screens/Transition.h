#pragma once

#include <cstdint>

#include "gadgets/Gadget.h"

class TransitionHost;

// The ball transition: a ball grows from nothing in the middle of the screen
// until it covers it, the screens are switched behind it (the switch code
// says how), and it shrinks away over the new screen. While it runs it takes
// every click, and no other transition can start.
class Transition : public Gadget {
public:
    static constexpr float kFullSize = 9.0f;
    static constexpr float kGrowStep = 0.25f;
    static constexpr float kShrinkStep = 0.2f;

    // Adds itself on top of the application's screens.
    Transition(TransitionHost* host, int code);
    ~Transition() override;

    void Update() override;
    void Draw() override;

    int Code() const { return mCode; }
    // Which "graphics\Glorbs\gl%d0" picture, 0 to 7 (7 is the skull).
    int Picture() const { return mPicture; }
    float Size() const { return mSize; }
    bool Growing() const { return mGrowing; }
    bool Switched() const { return mSwitched; }

private:
    void Switch();

    TransitionHost* mHost;
    int mCode;
    int mPicture = 0;
    float mSize = 0.0f;
    bool mGrowing = true;
    bool mSwitched = false;
    // Put back on top during its own update, it is met again by the same walk.
    uint32_t mLastUpdate = 0;
    bool mUpdated = false;
};
