#include "screens/Transition.h"

#include <string>

#include "app/GlorbBurstersApp.h"
#include "core/Random.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

Transition::Transition(GlorbBurstersApp* app, int code) : mApp(app), mCode(code) {
    mName = "transition";
    SetFullScreen();
    if (mApp->mSkullTransition) {
        mApp->mSkullTransition = false;
        mPicture = 7;
        ResourceCatalog::Shared().Play("Sounds\\glorbsoundskull", 1.0f);
    } else {
        mPicture = Random::Shared().Int(7);
        ResourceCatalog::Shared().Play("Sounds\\glorbsound", 1.0f);
    }
    mApp->mTransition = this;
    mApp->mGadgets.Add(this);
}

Transition::~Transition() {
    if (mApp->mTransition == this) mApp->mTransition = nullptr;
}

void Transition::Update() {
    const uint32_t now = mApp->mUpdateCount.load();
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
        if (mApp->mTransition == this) mApp->mTransition = nullptr;
        Kill();
    }
}

void Transition::Switch() {
    mGrowing = false;
    mSwitched = true;
    // The screens built by the switch must not be refused as if a transition
    // were still running.
    mApp->mTransition = nullptr;
    mApp->SwitchScreens(mCode);
    mApp->mTransition = this;
    // Back on top of whatever the switch put up.
    mApp->mGadgets.Remove(this);
    mApp->mGadgets.Add(this);
    mApp->ResetTimer();
    // The new screen is drawn once, still covered, before anything moves on.
    if (mApp->CanDrawNow()) RunUntilDrawn();
}

void Transition::Draw() {
    if (mSize <= 0.0f) return;
    // The loader keeps the eight ball pictures; before that they load here.
    Sprite* ball = &mApp->BallPicture(mPicture);
    if (ball->Width() == 0)
        ball = ResourceCatalog::Shared().SpriteOrBlank("graphics\\Glorbs\\gl" + std::to_string(mPicture + 1) + "0");
    gGraphics.SetWhite();
    ball->DrawRotated(400.0f, 300.0f, 0.0f, mSize);
}
