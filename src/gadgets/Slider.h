#pragma once

#include "gadgets/Gadget.h"
#include "graphics/Color.h"

class Sprite;

// A horizontal value control, 0 (left) to 1 (right), with a thumb that is
// dragged along the track. The listener hears of every drag step.
class Slider : public Gadget {
public:
    Slider();
    ~Slider() override;

    void Draw() override;
    void SetRect(const Rect& rect) override;
    void OnMouseMove(int x, int y) override;
    void OnDragEnd(int x, int y) override;
    void OnDragStart(int x, int y) override;
    void OnDrag(int x, int y) override;
    void OnLeave() override;
    // Left and right step the value by a tenth; the listener hears of it.
    bool Nudge(int dir) override;

    // Centre x of the thumb for the current value.
    float ThumbCentre() const;
    bool OnThumb(int x, int y) const;

    bool mInvisible = true;
    float mValue = 0;
    float mThumbWidth = 10;
    float mThumbHeight = 10;
    float mMargin = 0;
    Gadget* mListener = nullptr;
    Color mTrackColor{0, 0, 0, 1};
    Color mThumbColor{1, 1, 1, 1};
    Color mThumbHoverColor{1, 1, 0, 1};
    Color mThumbDragColor{0, 1, 0, 1};
    Sprite* mTrackSprite = nullptr;
    Sprite* mThumbSprite = nullptr;
    Sprite* mThumbSpriteLit = nullptr;
    // Drawn from the track's left end to the thumb's centre (the part of the
    // value that is "on"), clipped; none when null.
    Sprite* mFillSprite = nullptr;
    bool mLitWhileDragging = false;
    bool mSliderDragging = false;
    float mDragOffset = 0;
    bool mThumbHovered = false;
};
