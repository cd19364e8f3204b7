/*
 * Shows a scrolled part of larger content and places the bars that scroll it. Layout decides which
 * bars are needed whenever the rectangle or content size changes, and ScrollX and ScrollY turn the
 * bars' positions into an offset. Drawing subtracts that offset from the origin, while pointer
 * input adds it to get content coordinates. The bars live in their own manager, are asked first
 * about moves and presses, and are drawn without the offset.
 */
#include "gadgets/ScrollerGadget.h"

#include <algorithm>

#include "gadgets/GadgetHost.h"
#include "graphics/Graphics.h"

namespace {
// Unused parts are parked here with no size; the zero width or height is what the scroll offsets
// and the VerticalShown and HorizontalShown tests rely on.
const Gadget::Rect kAway{-9999, -9999, 0, 0};
}

ScrollerGadget::ScrollerGadget() {
    for (Gadget* part : std::initializer_list<Gadget*>{&mVerticalBar, &mHorizontalBar, &mCorner}) {
        part->SetRect(kAway);
        // Not children (they never scroll), but their screen position goes
        // through this gadget.
        part->mParent = this;
        mBars.Add(part);
    }
    mCorner.UseArrowCursor();
}

ScrollerGadget::~ScrollerGadget() {
    for (Gadget* part : std::initializer_list<Gadget*>{&mVerticalBar, &mHorizontalBar, &mCorner}) {
        // Takes the parts out of the manager while they still exist, since the members are
        // destroyed only after this body and the manager last of them.
        mBars.Remove(part);
        part->mParent = nullptr;
    }
}

void ScrollerGadget::SetRect(const Rect& rect) {
    Gadget::SetRect(rect);
    Layout();
}

void ScrollerGadget::SetContentSize(float width, float height) {
    mContentWidth = width;
    mContentHeight = height;
    Layout();
}

void ScrollerGadget::Layout() {
    // Parking a bar does not lose its position, so a bar that is shown again after a new layout
    // resumes where it was.
    mVerticalBar.SetRect(kAway);
    mHorizontalBar.SetRect(kAway);
    mCorner.SetRect(kAway);
    const float w = mRect.width, h = mRect.height, b = mBarSize;
    bool vertical = false, horizontal = false;
    // One bar takes room from the other direction, which may then need its bar too.
    for (int pass = 0; pass < 3; ++pass) {
        const float availableWidth = vertical ? w - b : w;
        const float availableHeight = horizontal ? h - b : h;
        vertical = mContentHeight > availableHeight;
        horizontal = mContentWidth > availableWidth;
    }
    if (vertical) mVerticalBar.SetRect(Rect{w - b, 0, b, horizontal ? h - b : h});
    if (horizontal) mHorizontalBar.SetRect(Rect{0, h - b, vertical ? w - b : w, b});
    if (vertical && horizontal) mCorner.SetRect(Rect{w - b, h - b, b, b});
}

float ScrollerGadget::ScrollX() const {
    // The range includes the strip covered by the other bar: content 190 wide in a width of 200
    // beside a bar of 25 scrolls by up to 15. Content that fits gives 0, whatever position the
    // parked bar still holds.
    return std::max(0.0f, mContentWidth - mRect.width + mVerticalBar.mRect.width) * mHorizontalBar.Position();
}

float ScrollerGadget::ScrollY() const {
    return std::max(0.0f, mContentHeight - mRect.height + mHorizontalBar.mRect.height) * mVerticalBar.Position();
}

void ScrollerGadget::UpdateAll() {
    // Read before the base call, so a change to the delay or the initialised flag during that call
    // does not alter whether the bars update this time.
    const bool delayed = mInitialised && mUpdateDelay > 0;
    Gadget::UpdateAll();
    if (!delayed) mBars.Update();
}

void ScrollerGadget::UpdateAllFraction(float f) {
    Gadget::UpdateAllFraction(f);
    mBars.UpdateFraction(f);
}

void ScrollerGadget::DrawAll() {
    // Initialisation happens on the first draw, even when the gadget is hidden.
    if (!mInitialised) {
        Init();
        mInitialised = true;
    }
    if (!mHidden) {
        const float sx = ScrollX(), sy = ScrollY();
        gGraphics.PushOrigin();
        gGraphics.mOrigin.x -= sx;
        gGraphics.mOrigin.y -= sy;
        gGraphics.SetColor(1, 1, 1, 1);
        Draw();
        if (Children()) Children()->Draw();
        DrawOverlay();
        // The offset ends here, so the bars and the corner stay fixed while the content moves
        // beneath them.
        gGraphics.PopOrigin();
        mBars.Draw();
        DrawCorner();
        gGraphics.SetColor(1, 1, 1, 1);
    }
    if (mEndModalOnDraw) EndModal(0);
}

void ScrollerGadget::DrawCorner() {
    if (mCorner.mRect.width <= 0) return;
    gGraphics.SetColor(0.75f, 0.75f, 0.75f, 1);
    gGraphics.FillRect(mCorner.mRect.x, mCorner.mRect.y, mBarSize, mBarSize);
}

void ScrollerGadget::MouseMove(int x, int y) {
    if (mDisabled) return;
    if (Gadget* part = mBars.FindAndHover(static_cast<float>(x), static_cast<float>(y))) {
        // When the pointer passes from the content onto a bar, the gadget gives up its own hover
        // first, so OnLeave runs before the bar sees the move.
        if (mHovered) {
            if (GadgetHost* host = CurrentGadgetHost()) host->ClearHover(this);
            mHovered = false;
            OnLeave();
        }
        part->MouseMove(x - static_cast<int>(part->mRect.x), y - static_cast<int>(part->mRect.y));
        return;
    }
    Gadget::MouseMove(x + static_cast<int>(ScrollX()), y + static_cast<int>(ScrollY()));
}

void ScrollerGadget::MouseDown(int x, int y, int button) {
    if (mDisabled || (mDragging && button == -1)) return;
    if (Gadget* part = mBars.FindAndHover(static_cast<float>(x), static_cast<float>(y))) {
        // Parts expect positions relative to their own corner: x = 180 over a bar placed at 175
        // becomes 5. No scroll offset is added, because the bars do not scroll.
        part->MouseDown(x - static_cast<int>(part->mRect.x), y - static_cast<int>(part->mRect.y), button);
        return;
    }
    Gadget::MouseDown(x + static_cast<int>(ScrollX()), y + static_cast<int>(ScrollY()), button);
}

void ScrollerGadget::MouseDoubleClick(int x, int y, int button) {
    if (mDisabled) return;
    if (Gadget* part = mBars.FindAndHover(static_cast<float>(x), static_cast<float>(y))) {
        part->MouseDoubleClick(x - static_cast<int>(part->mRect.x), y - static_cast<int>(part->mRect.y), button);
        return;
    }
    Gadget::MouseDoubleClick(x + static_cast<int>(ScrollX()), y + static_cast<int>(ScrollY()), button);
}

void ScrollerGadget::MouseUp(int x, int y, int button) {
    // Releases and drags do not look for a bar; they go to the base class in content coordinates,
    // even when the pointer is over one.
    Gadget::MouseUp(x + static_cast<int>(ScrollX()), y + static_cast<int>(ScrollY()), button);
}

void ScrollerGadget::MouseDrag(int x, int y) {
    Gadget::MouseDrag(x + static_cast<int>(ScrollX()), y + static_cast<int>(ScrollY()));
}
