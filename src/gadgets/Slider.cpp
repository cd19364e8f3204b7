/*
 * Maps a value from 0 to 1 to a thumb on a horizontal track and back again. ThumbCentre gives the
 * place for a value, and drawing and hit testing both use it; OnDrag applies the inverse. A drag
 * counts only if OnDragStart found the pointer on the thumb, and drag steps and nudges both report
 * to the listener.
 */
#include "gadgets/Slider.h"

#include <algorithm>

#include "gadgets/GadgetHost.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

Slider::Slider() = default;
Slider::~Slider() = default;

void Slider::SetRect(const Rect& rect) { Gadget::SetRect(rect); }

float Slider::ThumbCentre() const {
    // The margin and half the thumb are kept free at both ends. With width 200, thumb 10 and
    // margin 5 the travel is 180, so a value of 0.5 puts the centre at 90 + 5 + 5 = 100.
    return (mRect.width - mThumbWidth - 2 * mMargin) * mValue + mThumbWidth / 2 + mMargin;
}

bool Slider::OnThumb(int x, int y) const {
    const Rect thumb(ThumbCentre() - mThumbWidth / 2, 0, mThumbWidth, mRect.height);
    return thumb.Contains(static_cast<float>(x), static_cast<float>(y));
}

void Slider::OnMouseMove(int x, int y) {
    mThumbHovered = OnThumb(x, y);
    if (mThumbHovered) UsePointerCursor();
    else UseArrowCursor();
    // The cursor can change while the pointer stays inside this gadget, so the host is told on
    // every move.
    if (GadgetHost* host = CurrentGadgetHost()) host->SetCursor(mCursor);
}

void Slider::OnDragStart(int x, int y) {
    // Only the thumb is dragged; a press on the track beside it does nothing.
    if (!OnThumb(x, y)) return;
    mSliderDragging = true;
    mDragOffset = ThumbCentre() - static_cast<float>(x);
}

void Slider::OnDrag(int x, int) {
    if (!mSliderDragging) return;
    const float travel = mRect.width - mThumbWidth - 2 * mMargin;
    // Without travel there is no position to take; the value stays.
    if (travel > 0) {
        // Inverse of ThumbCentre. With a travel of 180, grabbing at 97 a thumb centred on 100
        // stores an offset of 3; at x = 133 the value is (3 + 133 - 10) / 180 = 0.7.
        const float v = ((mDragOffset + static_cast<float>(x)) - (mThumbWidth / 2 + mMargin)) / travel;
        mValue = std::clamp(v, 0.0f, 1.0f);
    }
    if (mListener) mListener->SendNotify(this);
}

void Slider::OnDragEnd(int, int) { mSliderDragging = false; }

bool Slider::Nudge(int dir) {
    if (mDisabled) return false;
    mValue = std::clamp(mValue + 0.1f * static_cast<float>(dir), 0.0f, 1.0f);
    // The listener is told even when the value was already at its end and did not change.
    if (mListener) mListener->SendNotify(this);
    MarkDirty();
    return true;
}

void Slider::OnLeave() { mThumbHovered = false; }

void Slider::Draw() {
    // The flag starts out true, so a slider draws nothing until its creator clears it, though it
    // still reacts to the pointer.
    if (mInvisible) return;
    gGraphics.ResetClipRect();
    if (mTrackColor.a != 0) {
        gGraphics.SetColor(mTrackColor.r, mTrackColor.g, mTrackColor.b, mTrackColor.a);
        gGraphics.FillRect(0, 0, mRect.width, mRect.height);
        gGraphics.SetColor(1, 1, 1, 1);
    }
    if (mTrackSprite) mTrackSprite->DrawAt(0, 0);
    const float c = ThumbCentre();
    if (mFillSprite) {
        gGraphics.PushClipRect();
        gGraphics.SetClipRect(0, 0, c, mRect.height);
        mFillSprite->DrawAt(0, (mRect.height - static_cast<float>(mFillSprite->Height())) / 2);
        gGraphics.PopClipRect();
    }
    if (mThumbSprite) {
        Sprite* sprite = mThumbSprite;
        // Hovering lights the thumb on its own; dragging does so only with mLitWhileDragging,
        // which matters when the pointer leaves the thumb during a drag.
        if (mThumbSpriteLit && ((mSliderDragging && mLitWhileDragging) || mThumbHovered)) sprite = mThumbSpriteLit;
        sprite->DrawCentered(c, mRect.height / 2);
        return;
    }
    const Color& colour = mSliderDragging ? mThumbDragColor : mThumbHovered ? mThumbHoverColor : mThumbColor;
    gGraphics.SetColor(colour.r, colour.g, colour.b, colour.a);
    gGraphics.FillRect(c - mThumbWidth / 2, mRect.height / 2 - mThumbHeight / 2, mThumbWidth, mThumbHeight);
}
