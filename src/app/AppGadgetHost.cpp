/*
 * Passes what gadgets ask for on to the application object. It keeps no state of its own: the
 * capture, focus, hover and wheel targets are raw pointers in App, so gadgets and App work on the
 * same values. GadgetDied does more than forward: it drops pointers to a gadget that is going
 * away.
 */
#include "app/AppGadgetHost.h"

#include "app/App.h"
#include "gadgets/Gadget.h"

float AppGadgetHost::PointerX() const { return mApp.mMouseX; }

float AppGadgetHost::PointerY() const { return mApp.mMouseY; }

bool AppGadgetHost::PointerInside() const { return mApp.PointerInside(); }

void AppGadgetHost::ResendPointer() { mApp.ResendMousePosition(); }

Gadget* AppGadgetHost::Capture() const { return mApp.mCaptureGadget; }

void AppGadgetHost::SetCapture(Gadget* gadget) { mApp.mCaptureGadget = gadget; }

void AppGadgetHost::SetDragging(bool dragging) { mApp.mDragFlag = dragging; }

void AppGadgetHost::SetHover(Gadget* gadget) { mApp.SetHoverGadget(gadget); }

void AppGadgetHost::ClearHover(Gadget* gadget) { mApp.ClearHoverGadget(gadget); }

void AppGadgetHost::GadgetDied(Gadget* gadget) {
    // A gadget on the root list that its owner destroys itself (a member of a
    // screen, a gadget on a caller's stack) leaves the list too, so a later
    // update, draw or purge never reads it.
    mApp.mGadgets.Remove(gadget);
    // The root manager holds a hover pointer of its own beside App's mHoverGadget, so each needs
    // its own clearing. The test leaves the hover of another gadget alone.
    if (mApp.mGadgets.mHovered == gadget) mApp.mGadgets.mHovered = nullptr;
    if (mApp.mCaptureGadget == gadget) mApp.mCaptureGadget = nullptr;
    mApp.ClearHoverGadget(gadget);
}

void AppGadgetHost::CancelPointer() { mApp.CancelMouse(); }

// CancelPointer runs CancelMouse before it returns; this one leaves it to the next message pump.
void AppGadgetHost::PostCancelPointer() { mApp.PostCancelMouse(); }

bool AppGadgetHost::InCancel() const { return mApp.InCancel(); }

void AppGadgetHost::ReleaseButton(int x, int y, int button) { mApp.MouseUp(x, y, button); }

void AppGadgetHost::SetCursor(int cursor) { mApp.SetCursor(cursor); }

void AppGadgetHost::UpdateCursor() { mApp.UpdateCursor(); }

Gadget* AppGadgetHost::Focus() const { return mApp.mFocusGadget; }

void AppGadgetHost::SetFocus(Gadget* gadget) { mApp.mFocusGadget = gadget; }

Gadget* AppGadgetHost::WheelTarget() const { return mApp.mWheelGadget; }

void AppGadgetHost::SetWheelTarget(Gadget* gadget) { mApp.mWheelGadget = gadget; }

void AppGadgetHost::ShowOnTop(Gadget* gadget) { mApp.mGadgets.Add(gadget); }

// Lets a modal gadget keep the application's loop going from inside its own call.
void AppGadgetHost::Step() { mApp.Step(); }

bool AppGadgetHost::QuitRequested() const { return mApp.mQuit.load(); }

uint32_t AppGadgetHost::UpdateCount() const { return mApp.mUpdateCount.load(); }

void AppGadgetHost::AddObject(Object* object) { mApp.mObjects.Add(object); }

void AppGadgetHost::RemoveObject(Object* object) { mApp.mObjects.Remove(object); }

bool AppGadgetHost::OpenURL(const std::string& address) { return mApp.OpenURL(address); }
void AppGadgetHost::PictureChanged() { mApp.MarkDirty(); }
// Only sets a flag; the drawing itself is left to the loop's next pass.
void AppGadgetHost::DrawBeforeNextUpdate() { mApp.DrawBeforeNextUpdate(); }
