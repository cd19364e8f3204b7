#pragma once

#include "gadgets/Gadget.h"
#include "graphics/Image.h"

class Sound;
class SpriteStrip;

// A press-and-release control. It reports a click to its listener, plays a
// click sound on every accepted press and a hover sound when the pointer
// enters, and can draw itself from a strip of 3 or 4 frames (normal, hover,
// down, disabled). Screens that draw their buttons themselves use it for hit
// testing, sounds and the click only.
class Button : public Gadget {
public:
    Button();
    ~Button() override;

    void Draw() override;
    void OnMouseDown(int x, int y, int button) override;
    void OnDoubleClick(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnEnter() override;
    // A press and release in one: the click sound and the listener's notify.
    bool Activate() override;

    // The listener gets SendNotify(this) for every click; with addAsChild the
    // button also becomes its child.
    void SetListener(Gadget* listener, bool addAsChild);
    void SetClickSound(Sound* sound) { mClickSound = sound; }
    void SetHoverSound(Sound* sound) { mHoverSound = sound; }
    // The old strip goes unless it is shared; the new one is shared, and the
    // button takes the shape of its first frame at the current position.
    void SetStrip(SpriteStrip* strip);
    // The shape of the button's own hit image at (x, y).
    void SetImageShapeOwn(float x, float y);
    // A button drawn from its strip shows the key focus as its hover frame.
    bool ShowsOwnFocus() const override { return mStrip != nullptr; }
    // The strip frame the button shows now.
    int CurrentFrame() const;
    // Still: the picture is the strip frame at the button's place, so it
    // animates only when those changed since it was last asked.
    bool Animating() override;

    SpriteStrip* mStrip = nullptr;
    bool mStripShared = false;
    Image mOwnHitImage;
    Sound* mClickSound = nullptr;
    Sound* mHoverSound = nullptr;
    bool mPressedInside = false;
    bool mDown = false;
    bool mNotifyOnPress = false;
    Gadget* mListener = nullptr;

private:
    struct Look {
        int frame = -1;
        bool hidden = false;
        Rect rect;
        const SpriteStrip* strip = nullptr;
    };
    Look mShownLook;
};
