/*
 * Grows a ball picture until it covers the screen, has the host switch screens beneath it, then
 * shrinks it away. Update drives the size, Switch marks the turning point and Draw shows the
 * current size; the host is told of the start and the end.
 */
#include "screens/Transition.h"

#include <string>

#include "core/Random.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "screens/TransitionHost.h"

Transition::Transition(TransitionHost* host, int code) : mHost(host), mCode(code) {
    mName = "transition";
    SetFullScreen();
    if (mHost->TakeSkullTransition()) {
        mPicture = 7;
        ResourceCatalog::Shared().Play("Sounds\\glorbsoundskull", 1.0f);
    } else {
        // Random balls use pictures 0 to 6; 7 is kept for the skull.
        mPicture = Random::Shared().Int(7);
        ResourceCatalog::Shared().Play("Sounds\\glorbsound", 1.0f);
    }
    mHost->TransitionStarted(*this);
}

Transition::~Transition() { mHost->TransitionEnded(*this); }

void Transition::Update() {
    const uint32_t now = mHost->UpdateCount();
    // Takes at most one step per update count, however often it is called. mUpdated lets the first
    // call through whatever the count is.
    if (mUpdated && now == mLastUpdate) return;
    mUpdated = true;
    mLastUpdate = now;
    if (mGrowing) {
        mSize += kGrowStep;
        if (mSize > kFullSize) {
            mSize = kFullSize;
            Switch();
        }
        return;
    }
    mSize -= kShrinkStep;
    if (mSize <= 0.0f) {
        mSize = 0.0f;
        // The destructor reports the end too, so the host must accept it twice.
        mHost->TransitionEnded(*this);
        Kill();
    }
}

void Transition::Switch() {
    // Cleared before the host is called, so an Update made during the switch cannot start a second
    // one.
    mGrowing = false;
    mSwitched = true;
    // The new screen is drawn once, still covered, before anything moves on.
    if (mHost->SwitchCovered(*this, mCode)) RunUntilDrawn();
}

void Transition::Draw() {
    if (mSize <= 0.0f) return;
    // The loader keeps the eight ball pictures; before that they load here.
    Sprite* ball = &mHost->BallPicture(mPicture);
    // A width of 0 means the host's picture is not loaded yet. Picture 0 then comes from "gl10"
    // and picture 7 from "gl80".
    if (ball->Width() == 0)
        ball = ResourceCatalog::Shared().SpriteOrBlank("graphics\\Glorbs\\gl" + std::to_string(mPicture + 1) + "0");
    gGraphics.SetWhite();
    ball->DrawRotated(400.0f, 300.0f, 0.0f, mSize);
}
