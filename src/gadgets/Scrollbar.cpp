/*
 * Turns button presses and thumb drags into one position from 0 to 1. SetRect derives the track
 * length and the step sizes from the bar's size; presses, repeats and drags then go through
 * SetPosition, which fits the page areas around the thumb. A press arrives in Notify, which steps
 * once and starts the countdown that Update runs down before it repeats the step. Drawing reads
 * the same geometry, so SetRect has to come first.
 */
#include "gadgets/Scrollbar.h"

#include <algorithm>

#include "gadgets/GadgetHost.h"
#include "graphics/Graphics.h"

namespace {
constexpr int kLeftButton = -1;
}

Scrollbar::Scrollbar() {
    for (Button* b : {&mBackArrow, &mForwardArrow, &mBackPage, &mForwardPage}) {
        b->mNotifyOnPress = true;
        b->SetListener(this, true);
    }
    mBackPage.UseArrowCursor();
    mForwardPage.UseArrowCursor();
}

Scrollbar::~Scrollbar() = default;

float Scrollbar::BackArrowLength() const { return mHorizontal ? mBackArrow.mRect.width : mBackArrow.mRect.height; }
float Scrollbar::ForwardArrowLength() const {
    return mHorizontal ? mForwardArrow.mRect.width : mForwardArrow.mRect.height;
}

void Scrollbar::SetRect(const Rect& rect) {
    Gadget::SetRect(rect);
    mHorizontal = rect.height < rect.width;
    mVertical = rect.height > rect.width;
    const float s = std::min(rect.width, rect.height);
    mBackArrow.SetRect(Rect{0, 0, s, s});
    mForwardArrow.SetRect(mHorizontal ? Rect{rect.width - s, 0, s, s} : Rect{0, rect.height - s, s, s});
    const float along = mHorizontal ? rect.width : rect.height;
    // The track is the distance the thumb's near corner can travel, not the visible gap. A 300 by
    // 20 bar with a thumb of 100 has 300 - 20 - 20 - 100 = 160. If mThumbLength is changed later,
    // this and both steps stay stale until SetRect runs again.
    mTrackLength = along - BackArrowLength() - ForwardArrowLength() - mThumbLength;
    // One arrow step moves the thumb by one unit and one page step by its own length: with a track
    // of 160 these are 1/160 and 100/160 = 0.625. The test avoids dividing by zero.
    mArrowStep = mTrackLength != 0 ? 1.0f / mTrackLength : 0.0f;
    mPageStep = mArrowStep * mThumbLength;
    // The position itself is kept; this call only rebuilds the page areas, so it must follow the
    // new track length.
    SetPosition(mPosition);
}

float Scrollbar::ThumbStart() const { return mTrackLength * mPosition + BackArrowLength(); }

void Scrollbar::SetPosition(float position) {
    mPosition = std::clamp(position, 0.0f, 1.0f);
    const float t = ThumbStart();
    const float back = BackArrowLength();
    const float forwardStart = t + mThumbLength;
    const float forwardEnd = (mHorizontal ? mRect.width : mRect.height) - ForwardArrowLength();
    const float thick = mHorizontal ? mRect.height : mRect.width;
    if (mHorizontal) {
        // With a track of 160, arrows of 20 and position 0.25, the thumb starts at 160 * 0.25 + 20
        // = 60, so the back page covers 20 to 60 and the forward page 160 to 280.
        mBackPage.SetRect(Rect{back, 0, std::max(0.0f, t - back), thick});
        mForwardPage.SetRect(Rect{forwardStart, 0, std::max(0.0f, forwardEnd - forwardStart), thick});
    } else if (mVertical) {
        mBackPage.SetRect(Rect{0, back, thick, std::max(0.0f, t - back)});
        mForwardPage.SetRect(Rect{0, forwardStart, thick, std::max(0.0f, forwardEnd - forwardStart)});
    } else {
        mBackPage.SetRect(Rect{});
        mForwardPage.SetRect(Rect{});
    }
}

void Scrollbar::Step(const Button* part) {
    if (part == &mBackArrow) SetPosition(mPosition - mArrowStep);
    else if (part == &mForwardArrow) SetPosition(mPosition + mArrowStep);
    else if (part == &mBackPage) SetPosition(mPosition - mPageStep);
    else if (part == &mForwardPage) SetPosition(mPosition + mPageStep);
}

void Scrollbar::Notify(Object* sender) {
    // The cast is unchecked, so the sender has to be a Button. Step only compares its address with
    // the four parts and ignores a button that is none of them.
    Step(static_cast<const Button*>(sender));
    // The page areas moved under the pointer.
    if (GadgetHost* host = CurrentGadgetHost()) {
        host->ResendPointer();
        host->UpdateCursor();
    }
    mRepeatCountdown = kRepeatDelay;
}

void Scrollbar::Update() {
    if (mRepeatCountdown > 0) --mRepeatCountdown;
    // Once it reaches zero the countdown stays there, so a held part steps in every update until
    // the next press sets it again.
    if (mRepeatCountdown != 0) return;
    bool stepped = false;
    for (const Button* arrow : {&mBackArrow, &mForwardArrow}) {
        if (arrow->mDown) {
            Step(arrow);
            stepped = true;
        }
    }
    for (const Button* page : {&mBackPage, &mForwardPage}) {
        // A page area must also be under the pointer, because each step moves the thumb towards
        // it; without this test the thumb would run on past the pointer.
        if (page->mDown && page->mHovered) {
            Step(page);
            stepped = true;
        }
    }
    GadgetHost* host = CurrentGadgetHost();
    if (stepped && host) host->ResendPointer();
}

void Scrollbar::OnMouseDown(int, int, int button) {
    if (button == kLeftButton) mThumbPressed = true;
}

void Scrollbar::OnMouseUp(int, int, int button) {
    if (button == kLeftButton) mThumbPressed = false;
}

void Scrollbar::OnDragStart(int x, int y) {
    const float t = ThumbStart();
    // Keeps the distance from the thumb's corner to the pointer, so the thumb does not jump when
    // grabbed. Pressed at 70 with the thumb at 60, the offset is 10; dragging to 110 on a track of
    // 160 gives (110 - 10 - 20) / 160 = 0.5.
    mDragOffsetX = static_cast<float>(x) - (mHorizontal ? t : 0.0f);
    mDragOffsetY = static_cast<float>(y) - (mHorizontal ? 0.0f : t);
    mThumbPressed = true;
}

void Scrollbar::OnDrag(int x, int y) {
    // Without travel the division below has no meaning, so the position stays as it is.
    if (mTrackLength <= 0) return;
    if (mHorizontal) SetPosition((static_cast<float>(x) - mDragOffsetX - BackArrowLength()) / mTrackLength);
    else if (mVertical) SetPosition((static_cast<float>(y) - mDragOffsetY - BackArrowLength()) / mTrackLength);
}

void Scrollbar::OnDragEnd(int, int) { mThumbPressed = false; }

void Scrollbar::DrawBox(float x, float y, float w, float h, bool pressed) {
    if (pressed) {
        gGraphics.SetColor(0.85f, 0.85f, 0.85f, 1);
        gGraphics.FillRect(x, y, w, h);
        gGraphics.SetColor(0.5f, 0.5f, 0.5f, 1);
        gGraphics.FillRect(x, y, w, 1);
        gGraphics.FillRect(x, y, 1, h);
        gGraphics.SetColor(0.7f, 0.7f, 0.7f, 1);
        gGraphics.FillRect(x + 1, y + 1, w - 2, 1);
        gGraphics.FillRect(x + 1, y + 1, 1, h - 2);
        return;
    }
    gGraphics.SetColor(0.75f, 0.75f, 0.75f, 1);
    gGraphics.FillRect(x, y, w, h);
    gGraphics.SetColor(1, 1, 1, 1);
    gGraphics.FillRect(x, y, w, 1);
    gGraphics.FillRect(x, y, 1, h);
    gGraphics.SetColor(0.5f, 0.5f, 0.5f, 1);
    gGraphics.FillRect(x, y + h - 1, w, 1);
    gGraphics.FillRect(x + w - 1, y, 1, h);
}

void Scrollbar::DrawTrack() {
    gGraphics.SetColor(0.76f, 0.76f, 0.76f, 1);
    gGraphics.FillRect(0, 0, mRect.width, mRect.height);
}

void Scrollbar::DrawPart(const Button& part) {
    const Rect& r = part.mRect;
    // Page areas show the plain track unless held, when a translucent dark tint is laid over it.
    if (&part == &mBackPage || &part == &mForwardPage) {
        if (part.mDown) {
            gGraphics.SetColor(0.25f, 0.25f, 0.25f, 0.25f);
            gGraphics.FillRect(r.x, r.y, r.width, r.height);
        }
        return;
    }
    DrawBox(r.x, r.y, r.width, r.height, part.mDown);
}

void Scrollbar::DrawThumb() {
    if (mHorizontal) DrawBox(ThumbStart(), 0, mThumbLength, mRect.height, mThumbPressed);
    else if (mVertical) DrawBox(0, ThumbStart(), mRect.width, mThumbLength, mThumbPressed);
}

void Scrollbar::Draw() {
    DrawTrack();
    DrawThumb();
    for (const Button* part : {&mBackPage, &mForwardPage, &mBackArrow, &mForwardArrow}) DrawPart(*part);
    // Leaves the shared graphics colour white, so that the last box's grey does not carry over
    // into later drawing.
    gGraphics.SetColor(1, 1, 1, 1);
}
