/*
 * Turns mouse events into one notification to the listener, on release for plain buttons and on
 * press when mNotifyOnPress is set. The press records mDown and mPressedInside, the release checks
 * them, and CurrentFrame derives the picture from the same state. Activate skips that state and
 * notifies directly.
 */
#include "gadgets/Button.h"

#include "audio/Sound.h"
#include "gadgets/GadgetHost.h"
#include "graphics/SpriteStrip.h"
#include "input/MouseButton.h"

Button::Button() {
    mName = "button";
    UseHandCursor();
}

Button::~Button() {
    // An unshared strip belongs to the button; SetStrip marks its strip as shared, so that one is
    // left alone.
    if (!mStripShared) delete mStrip;
    mStrip = nullptr;
}

void Button::SetListener(Gadget* listener, bool addAsChild) {
    mListener = listener;
    if (listener && addAsChild) listener->AddChild(this);
}

void Button::SetStrip(SpriteStrip* strip) {
    if (mStrip != strip && !mStripShared) delete mStrip;
    mStrip = strip;
    mStripShared = true;
    if (mStrip && mStrip->Count() > 0) SetSpriteShape(mRect.x, mRect.y, mStrip->Frame(0));
}

void Button::SetImageShapeOwn(float x, float y) { SetImageShape(x, y, &mOwnHitImage); }

void Button::OnMouseDown(int, int, int button) {
    if (button != kMouseLeft) return;
    mPressedInside = false;
    if (mDown) return;
    if (mClickSound) mClickSound->Play(1.0f);
    mDown = true;
    mPressedInside = true;
    if (mNotifyOnPress && mListener) mListener->SendNotify(this);
}

void Button::OnDoubleClick(int x, int y, int button) {
    // Toggles react to both clicks of a double click; plain buttons to one.
    if (mNotifyOnPress) OnMouseDown(x, y, button);
}

void Button::OnMouseUp(int, int, int button) {
    if (button != kMouseLeft) return;
    // mDown is cleared before any early return, so a release that is no click still lifts the
    // button.
    const bool wasDown = mDown;
    mDown = false;
    // A release whose press began elsewhere is no click.
    if (!mPressedInside) return;
    if (mHovered && mListener && !mNotifyOnPress && wasDown && CurrentGadgetHost()) mListener->SendNotify(this);
}

bool Button::Activate() {
    if (mDisabled || mHidden || !mListener) return false;
    if (mClickSound) mClickSound->Play(1.0f);
    mListener->SendNotify(this);
    return true;
}

void Button::OnEnter() {
    if (mHoverSound) mHoverSound->Play(1.0f);
}

int Button::CurrentFrame() const {
    // Only a four-frame strip has a disabled picture. With three frames a disabled button falls
    // through to the choices below.
    if (mDisabled && mStrip && mStrip->Count() == 4) return 3;
    if (mDown && mHovered) return 2;
    if (mHovered || KeyFocused()) return 1;
    return 0;
}

// Asking stores the current look, so a second call without a change answers false. The first call
// answers true because the stored frame starts at -1.
bool Button::Animating() {
    const Look now{CurrentFrame(), mHidden, mRect, mStrip};
    const bool changed = now.frame != mShownLook.frame || now.hidden != mShownLook.hidden ||
                         now.strip != mShownLook.strip || now.rect.x != mShownLook.rect.x ||
                         now.rect.y != mShownLook.rect.y || now.rect.width != mShownLook.rect.width ||
                         now.rect.height != mShownLook.rect.height;
    mShownLook = now;
    return changed;
}

void Button::Draw() {
    if (!mStrip) return;
    if (Sprite* frame = mStrip->Frame(CurrentFrame())) frame->DrawAt(0, 0);
}
