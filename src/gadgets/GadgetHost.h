#pragma once

#include <cstdint>
#include <string>

class Gadget;
class Object;

// What gadgets ask of the application that routes input to them: who holds
// the pointer, the keyboard focus and the wheel, the hover target, the
// cursor, the steps of a modal loop, the list of updated objects and a web
// browser. The application installs itself once (SetGadgetHost) for its
// lifetime. Without a host (logic tests, tools) gadgets still update, draw
// and hit-test, but capture nothing, change no cursor and run no modal loop:
// every caller asks CurrentGadgetHost() and skips that step on null.
//
// Main thread only.
class GadgetHost {
public:
    virtual ~GadgetHost();

    // --- Pointer -------------------------------------------------------------
    // The last pointer position, in game-screen coordinates.
    virtual float PointerX() const = 0;
    virtual float PointerY() const = 0;
    // The pointer lies in the drawing area.
    virtual bool PointerInside() const = 0;
    // Sends the last pointer position again, so the hover target follows
    // gadgets that appeared, moved or went away under a still pointer.
    virtual void ResendPointer() = 0;
    // The gadget every pointer event goes to from a press to its release;
    // null when none holds it.
    virtual Gadget* Capture() const = 0;
    virtual void SetCapture(Gadget* gadget) = 0;
    // While set, pointer moves reach the capture gadget as drags even with no
    // button held (a drag started by the gadget itself).
    virtual void SetDragging(bool dragging) = 0;
    // The gadget the pointer is over; ClearHover forgets it only when it is
    // that gadget.
    virtual void SetHover(Gadget* gadget) = 0;
    virtual void ClearHover(Gadget* gadget) = 0;
    // A gadget is being destroyed: nothing the host keeps (capture, hover,
    // the root list of gadgets) may still point at it afterwards, whoever
    // destroys it (its parent, or an owner such as a screen holding it as a
    // member). The default forgets capture and hover.
    virtual void GadgetDied(Gadget* gadget);
    // Ends the pointer gesture now, or at the next pass of the message pump.
    virtual void CancelPointer() = 0;
    virtual void PostCancelPointer() = 0;
    // A cancel is being delivered: notifications from gadgets are dropped.
    virtual bool InCancel() const = 0;
    // Delivers a release of the button at a position (-9999, -9999 lies
    // outside every gadget).
    virtual void ReleaseButton(int x, int y, int button) = 0;
    // The pointer's shape (a CursorSet value), and a new look at which shape
    // the gadget under the pointer wants.
    virtual void SetCursor(int cursor) = 0;
    virtual void UpdateCursor() = 0;

    // --- Keyboard and wheel ----------------------------------------------------
    // The gadget keys and typed text go to; null when none.
    virtual Gadget* Focus() const = 0;
    virtual void SetFocus(Gadget* gadget) = 0;
    // The gadget wheel turns go to wherever the pointer is; null when none.
    virtual Gadget* WheelTarget() const = 0;
    virtual void SetWheelTarget(Gadget* gadget) = 0;

    // --- Screens and modal loops --------------------------------------------
    // Puts a gadget on top of the application's screens; the application
    // deletes it once it is killed.
    virtual void ShowOnTop(Gadget* gadget) = 0;
    // One pass of the main loop (messages, updates due, a frame) for a modal
    // loop; the loop ends when the player asked to quit.
    virtual void Step() = 0;
    virtual bool QuitRequested() const = 0;
    // Updates run so far (animations that keep time with the game).
    virtual uint32_t UpdateCount() const = 0;

    // --- Frame pacing -----------------------------------------------------------
    // The picture on screen is out of date: a frame follows the next update.
    virtual void PictureChanged() {}
    // The next loop pass draws before any further update (a modal loop that
    // waits to be drawn must not run updates of its own).
    virtual void DrawBeforeNextUpdate() {}

    // --- Everything else -----------------------------------------------------
    // Objects updated and drawn with the screens (effects living on their own).
    virtual void AddObject(Object* object) = 0;
    virtual void RemoveObject(Object* object) = 0;
    // Opens a web address in the player's browser; false when that failed.
    virtual bool OpenURL(const std::string& address) = 0;
};

// The host in use; null when no application runs.
GadgetHost* CurrentGadgetHost();
// Installs a host; nullptr removes it.
void SetGadgetHost(GadgetHost* host);
