/*
 * Runs the gadget tree: updates, drawing, input, hit tests and modal loops. Pointer moves and
 * presses go down from parent to child, turned into the child's coordinates at each level, until a
 * gadget with no child under the pointer handles them in its On... method. Hover changes in two
 * steps: a move records sPendingHover, and ResolveHover later sends the leave and enter calls.
 * Capture, keyboard focus and wheel target live in the host, and those steps are skipped when
 * there is none.
 */
#include "gadgets/Gadget.h"

#include <cmath>

#include "gadgets/GadgetHost.h"
#include "gadgets/GadgetManager.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Sprite.h"
#include "input/MouseButton.h"
#include "platform/CursorSet.h"

int Gadget::sPressCount = 0;
Gadget* Gadget::sLastHover = nullptr;
const Gadget* Gadget::sKeyFocus = nullptr;
Gadget* Gadget::sPendingHover = nullptr;
int Gadget::sModalDepth = 0;

Gadget::Gadget() { mCursor = CursorSet::Arrow; }

// Clears the shared pointers first, then deletes the children, leaves the parent and tells the
// host last. The virtual calls made here run this class's versions, as the derived part is already
// gone.
Gadget::~Gadget() {
    if (sKeyFocus == this) sKeyFocus = nullptr;
    if (sLastHover == this) sLastHover = nullptr;
    if (sPendingHover == this) sPendingHover = nullptr;
    if (CurrentGadgetHost()) {
        ReleaseFocus();
        ReleaseWheel();
    }
    if (mChildren) {
        // Children still listed belong to this gadget.
        mChildren->Purge();
        // Each child is unlinked and loses its mParent before it is deleted; otherwise its own
        // destructor would reach back into this list while it is being emptied.
        while (mChildren->Count() > 0) {
            Gadget* child = mChildren->GetGadget(mChildren->Count() - 1);
            mChildren->Remove(child);
            child->mParent = nullptr;
            delete child;
        }
        delete mChildren;
        mChildren = nullptr;
    }
    if (mParent && mParent->mChildren) {
        if (mParent->mChildren->mHovered == this) mParent->mChildren->mHovered = nullptr;
        // A control that is a member of its screen goes before the screen's own
        // base part: take it out so the screen's manager never touches it again.
        mParent->mChildren->Remove(this);
    }
    mParent = nullptr;
    if (GadgetHost* host = CurrentGadgetHost()) host->GadgetDied(this);
}

// sLastHover is set before the calls and read again after MouseLeave: if that handler destroys the
// new target, the destructor has already nulled it.
void Gadget::ResolveHover() {
    if (sPendingHover == sLastHover) return;
    Gadget* old = sLastHover;
    sLastHover = sPendingHover;
    if (old) old->MouseLeave();
    if (sLastHover) sLastHover->MouseEnter();
}

void Gadget::UpdateAll() {
    if (!mInitialised) {
        Init();
        mInitialised = true;
    }
    // A delay of 3 skips three updates of this gadget and its children, and the fourth runs.
    // Skipped updates are not added to mUpdateCount.
    if (mUpdateDelay > 0) {
        --mUpdateDelay;
        return;
    }
    if (mChildren) mChildren->Update();
    Update();
    ++mUpdateCount;
}

void Gadget::UpdateAllFraction(float f) {
    if (!mInitialised) {
        Init();
        mInitialised = true;
    }
    if (mChildren) mChildren->UpdateFraction(f);
    UpdateFraction(f);
}

// The gadget draws below its children and its overlay above them. The modal check stands outside
// the hidden test, so RunUntilDrawn also ends for a hidden gadget.
void Gadget::DrawAll() {
    if (!mInitialised) {
        Init();
        mInitialised = true;
    }
    if (!mHidden) {
        gGraphics.SetColor(1, 1, 1, 1);
        Draw();
        if (mChildren) mChildren->Draw();
        DrawOverlay();
    }
    if (mEndModalOnDraw) EndModal(0);
}

// Falls back to plain rectangle hits, so the shape setters must call this first and choose their
// mode afterwards.
void Gadget::SetRect(const Rect& rect) {
    mRect = rect;
    mHitMode = kHitRect;
}

// A null or empty image gives a rectangle of zero size, which HitTest never hits.
void Gadget::SetImageShape(float x, float y, const Image* image) {
    const float w = image && !image->IsEmpty() ? static_cast<float>(image->Width()) : 0.0f;
    const float h = image && !image->IsEmpty() ? static_cast<float>(image->Height()) : 0.0f;
    SetRect(Rect{x, y, w, h});
    mHitMode = kHitImageAlpha;
    mHitImage = image;
}

void Gadget::SetSpriteShape(float x, float y, Sprite* sprite) {
    const float w = sprite ? static_cast<float>(sprite->Width()) : 0.0f;
    const float h = sprite ? static_cast<float>(sprite->Height()) : 0.0f;
    SetRect(Rect{x, y, w, h});
    mHitMode = kHitSpriteAlpha;
    mHitSprite = sprite;
}

void Gadget::SetFullScreen() {
    SetRect(Rect{0, 0, static_cast<float>(gGraphics.mLogicalWidth), static_cast<float>(gGraphics.mLogicalHeight)});
}

void Gadget::MouseMove(int x, int y) {
    if (mDisabled) return;
    if (mChildren) {
        // The pointer has passed from this gadget's own area onto a child, so its hover ends
        // before the child gets the move.
        if (mHovered && mChildren->FindAt(static_cast<float>(x), static_cast<float>(y))) {
            if (GadgetHost* host = CurrentGadgetHost()) host->ClearHover(this);
            mHovered = false;
            OnLeave();
        }
        Gadget* child = mChildren->FindAndHover(static_cast<float>(x), static_cast<float>(y));
        if (child) {
            // The child's corner is rounded to whole pixels: x = 130 over a child at 100.4 becomes
            // 30.
            child->MouseMove(x - static_cast<int>(std::lround(child->mRect.x)),
                             y - static_cast<int>(std::lround(child->mRect.y)));
            return;
        }
        // No child under the pointer: this gadget is the hover target itself.
        sPendingHover = this;
    }
    if (GadgetHost* host = CurrentGadgetHost()) host->SetCursor(mCursor);
    OnMouseMove(x, y);
}

void Gadget::MouseDown(int x, int y, int button) {
    // A disabled gadget also keeps the press from its children. A second left press during a drag
    // is ignored, so the drag's state stays as it is.
    if (mDisabled || (mDragging && button == kMouseLeft)) return;
    if (mChildren) {
        Gadget* child = mChildren->FindAndHover(static_cast<float>(x), static_cast<float>(y));
        if (child) {
            child->MouseDown(x - static_cast<int>(std::lround(child->mRect.x)),
                             y - static_cast<int>(std::lround(child->mRect.y)), button);
            return;
        }
    }
    // Counted once, by the gadget that takes the press, so that one release
    // settles it (counting at every level of the tree would leave presses
    // pending forever).
    ++sPressCount;
    GadgetHost* host = CurrentGadgetHost();
    // The first left press takes the capture and notes where it fell; MouseDrag measures its
    // threshold from that point. A capture already held is left alone.
    if (button == kMouseLeft && host && !host->Capture()) {
        host->SetCapture(this);
        mDragging = false;
        mPressX = static_cast<float>(x);
        mPressY = static_cast<float>(y);
    }
    OnMouseDown(x, y, button);
}

void Gadget::MouseDoubleClick(int x, int y, int button) {
    if (mDisabled) return;
    if (mChildren) {
        Gadget* child = mChildren->FindAndHover(static_cast<float>(x), static_cast<float>(y));
        if (child) {
            child->MouseDoubleClick(x - static_cast<int>(std::lround(child->mRect.x)),
                                    y - static_cast<int>(std::lround(child->mRect.y)), button);
            return;
        }
    }
    GadgetHost* host = CurrentGadgetHost();
    // Captures as a press does, so a drag can also start from the second click.
    if (button == kMouseLeft && host && !host->Capture()) {
        host->SetCapture(this);
        mDragging = false;
        mPressX = static_cast<float>(x);
        mPressY = static_cast<float>(y);
    }
    OnDoubleClick(x, y, button);
}

// Works on a disabled gadget too, so one disabled in mid-drag still gets its OnDragEnd. The count
// stops at zero because RunModal may have reset it since the press.
void Gadget::MouseUp(int x, int y, int button) {
    if (mDragging && button == kMouseLeft) {
        mDragging = false;
        OnDragEnd(x, y);
    }
    if (sPressCount > 0) --sPressCount;
    OnMouseUp(x, y, button);
}

void Gadget::MouseDrag(int x, int y) {
    GadgetHost* host = CurrentGadgetHost();
    if (mDisabled || !host || host->Capture() != this) return;
    if (!mDragging) {
        // With the default threshold of 2, a move by (1, 1) is 1.41 long and starts nothing, while
        // (2, 1) is 2.24 and starts the drag. Once dragging, the distance no longer matters.
        const float dx = x - mPressX, dy = y - mPressY;
        if (std::sqrt(dx * dx + dy * dy) <= static_cast<float>(mDragThreshold)) return;
    }
    // OnDragStart can refuse the drag by calling EndDrag, which sets this flag. mDragging then
    // stays false, and the cancel is posted so that it does not run inside this handler.
    mDragCancelled = false;
    if (!mDragging) OnDragStart(x, y);
    if (mDragCancelled) {
        host->PostCancelPointer();
        return;
    }
    mDragging = true;
    host->SetCursor(mCursor);
    OnDrag(x, y);
}

void Gadget::MouseEnter() {
    if (mDisabled) return;
    mHovered = true;
    if (GadgetHost* host = CurrentGadgetHost()) host->SetHover(this);
    OnEnter();
}

// Does not test mDisabled, so a gadget disabled while hovered still gets its OnLeave.
void Gadget::MouseLeave() {
    if (!mHovered) return;
    if (GadgetHost* host = CurrentGadgetHost()) host->ClearHover(this);
    mHovered = false;
    OnLeave();
}

void Gadget::TakeWheel() {
    GadgetHost* host = CurrentGadgetHost();
    if (!mDisabled && host) host->SetWheelTarget(this);
}

// Lets go only if this gadget is the holder; otherwise a gadget being destroyed would take the
// wheel from another.
void Gadget::ReleaseWheel() {
    GadgetHost* host = CurrentGadgetHost();
    if (host && host->WheelTarget() == this) host->SetWheelTarget(nullptr);
}

// Starts a drag with no press and no threshold, unless some gadget holds the capture. mDragging is
// already true when OnDragStart runs, so MouseDrag does not announce the start again.
void Gadget::BeginDrag() {
    GadgetHost* host = CurrentGadgetHost();
    if (!host || host->Capture()) return;
    host->SetCapture(this);
    host->SetDragging(true);
    mDragging = true;
    mPressX = host->PointerX();
    mPressY = host->PointerY();
    OnDragStart(static_cast<int>(mPressX), static_cast<int>(mPressY));
}

// Unlike BeginDrag, takes the capture even from another gadget and calls no OnDragStart; the next
// MouseDrag goes straight to OnDrag.
void Gadget::GrabDrag() {
    mDragging = true;
    GadgetHost* host = CurrentGadgetHost();
    if (!host) return;
    host->SetCapture(this);
    host->SetDragging(true);
}

void Gadget::EndDrag() {
    if (mDragging) {
        GadgetHost* host = CurrentGadgetHost();
        if (host) host->SetDragging(false);
        // Cleared before OnDragEnd, so an EndDrag called from that handler does not report the end
        // twice.
        mDragging = false;
        OnDragEnd(host ? static_cast<int>(host->PointerX()) : 0, host ? static_cast<int>(host->PointerY()) : 0);
    }
    mDragCancelled = true;
}

void Gadget::KeyDown(uint32_t key) {
    if (!mDisabled) OnKeyDown(key);
}

void Gadget::KeyUp(uint32_t key) {
    if (!mDisabled) OnKeyUp(key);
}

void Gadget::KeyChar(uint32_t ch) {
    if (!mDisabled) OnChar(ch);
}

void Gadget::TakeFocus() {
    GadgetHost* host = CurrentGadgetHost();
    if (!mDisabled && host) host->SetFocus(this);
}

void Gadget::ReleaseFocus() {
    GadgetHost* host = CurrentGadgetHost();
    if (host && host->Focus() == this) host->SetFocus(nullptr);
}

bool Gadget::HitTest(float x, float y) {
    // Right and bottom edges are outside: a gadget at x = 10 with width 100 takes 10 up to but not
    // including 110, so neighbours sharing an edge never both hit. The point is in the parent's
    // coordinates, like mRect.
    if (!(x >= mRect.x && x < mRect.x + mRect.width && y >= mRect.y && y < mRect.y + mRect.height)) return false;
    switch (mHitMode) {
        case kHitRect:
            return true;
        case kHitCircle: {
            // The circle sits at the middle of the rectangle and is cut off by it where the radius
            // reaches further.
            const float dx = x - (mRect.x + mRect.width / 2), dy = y - (mRect.y + mRect.height / 2);
            return std::sqrt(dx * dx + dy * dy) <= mHitRadius;
        }
        case kHitImageAlpha: {
            if (!mHitImage) return false;
            const uint32_t* pixel = mHitImage->PixelAt(static_cast<int>(x - mRect.x), static_cast<int>(y - mRect.y));
            // Alpha is the top byte. At the default threshold of 0.25, a value of 63 (0.247)
            // misses and 64 (0.251) hits.
            return pixel && static_cast<float>(*pixel >> 24) / 255.0f > mAlphaThreshold;
        }
        case kHitSpriteAlpha:
            return mHitSprite &&
                   mHitSprite->GetAlpha(static_cast<int>(x - mRect.x), static_cast<int>(y - mRect.y)) > mAlphaThreshold;
        default:
            return false;
    }
}

void Gadget::SendNotify(Gadget* sender) {
    GadgetHost* host = CurrentGadgetHost();
    if (host && host->InCancel()) return;
    Notify(sender);
}

// The manager is made with the first child. The parent then owns the child and deletes it if it is
// still listed when the parent goes.
void Gadget::AddChild(Gadget* child) {
    if (!child) return;
    if (!mChildren) mChildren = new GadgetManager();
    mChildren->Add(child);
    child->mParent = this;
}

// Deletes nothing: the child is the caller's again.
void Gadget::RemoveChild(Gadget* child) {
    if (!child || !mChildren) return;
    mChildren->Remove(child);
    if (child->mParent == this) child->mParent = nullptr;
}

// A button at (20, 10) in a dialog at (100, 50) gives (120, 60).
void Gadget::GetScreenPosition(float& x, float& y) const {
    x = y = 0;
    for (const Gadget* g = this; g; g = g->mParent) {
        x += g->mRect.x;
        y += g->mRect.y;
    }
}

// Blocks until EndModal, a kill or a request to quit. In the last two cases the result is whatever
// mModalResult already held.
int Gadget::RunModal() {
    GadgetHost* host = CurrentGadgetHost();
    if (!host) return mModalResult;
    // A press in progress when the dialog opens is abandoned, never a click.
    if (sPressCount > 0) host->ReleaseButton(-9999, -9999, kMouseLeft);
    sPressCount = 0;
    host->CancelPointer();
    mModalRunning = true;
    // Raised for the whole loop, which reads this gadget's fields after every Step and so needs it
    // not to be deleted meanwhile.
    ++sModalDepth;
    while (!mKilled && !host->QuitRequested() && mModalRunning) host->Step();
    --sModalDepth;
    return mModalResult;
}

// Only sets fields; the loop in RunModal ends once the Step in progress returns.
void Gadget::EndModal(int result) {
    mModalRunning = false;
    mModalResult = result;
}

int Gadget::ShowModal() {
    if (GadgetHost* host = CurrentGadgetHost()) host->ShowOnTop(this);
    return RunModal();
}

bool Gadget::AnimatingAll() {
    bool animating = Animating();
    // Asked even when this gadget animates: an answer covers the time since the last question, so
    // a skipped child would report an old change later.
    if (mChildren && mChildren->Animating()) animating = true;
    return animating;
}

void Gadget::MarkDirty() {
    if (GadgetHost* host = CurrentGadgetHost()) host->PictureChanged();
}

int Gadget::RunUntilDrawn() {
    // The loop ends with a drawn frame, so one must come even on a still screen,
    // and at once: updates inside this loop would run in the middle of the
    // update that opened it.
    if (GadgetHost* host = CurrentGadgetHost()) host->DrawBeforeNextUpdate();
    // DrawAll sees this flag and calls EndModal(0). It is cleared afterwards, or the next draw
    // would also end a later modal loop of this gadget.
    mEndModalOnDraw = true;
    int result = RunModal();
    mEndModalOnDraw = false;
    return result;
}

// These store the wanted shape; MouseMove and MouseDrag pass it to the host.
void Gadget::UseHandCursor() { mCursor = CursorSet::Hand; }
void Gadget::UseTextCursor() { mCursor = CursorSet::TextBeam; }
void Gadget::UseArrowCursor() { mCursor = CursorSet::Arrow; }
void Gadget::UsePointerCursor() { mCursor = CursorSet::Pointer; }
