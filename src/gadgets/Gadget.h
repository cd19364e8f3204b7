#pragma once
#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "graphics/Rect.h"
#include "input/PlayerAction.h"

class GadgetManager;
class Image;
class Sprite;

// Base of every screen, dialog and control: a rectangle in its parent's
// coordinates, optional children, and the input handlers the application
// routes pointer, wheel and key events to.
class Gadget : public Object {
public:
    using Rect = ::Rect;
    // A fixed type: any stored number is a value (an unknown one never hits).
    enum HitMode : int { kHitRect = 0, kHitCircle = 1, kHitImageAlpha = 2, kHitSpriteAlpha = 3 };

    Gadget();
    ~Gadget() override;

    // The gadget operations, after those of Object.
    virtual void Init() {}
    virtual void UpdateAll();
    virtual void UpdateAllFraction(float f);
    virtual void DrawAll();
    virtual void DrawOverlay() {}
    virtual void SetRect(const Rect& rect);
    virtual void MouseMove(int x, int y);
    virtual void MouseDown(int x, int y, int button);
    virtual void MouseDoubleClick(int x, int y, int button);
    virtual void MouseUp(int x, int y, int button);
    virtual void MouseDrag(int x, int y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void TakeWheel();
    virtual void ReleaseWheel();
    virtual void MouseWheel(int delta) { OnWheel(delta); }
    virtual void LockHover() { mHoverLock = true; }
    virtual void OnMouseMove(int, int) {}
    virtual void OnMouseDown(int, int, int) {}
    virtual void OnDoubleClick(int, int, int) {}
    virtual void OnMouseUp(int, int, int) {}
    virtual void OnWheel(int) {}
    virtual void OnDragEnd(int, int) {}
    virtual void OnDragStart(int, int) {}
    virtual void OnDrag(int, int) {}
    virtual void OnEnter() {}
    virtual void OnLeave() {}
    virtual void BeginDrag();
    virtual void GrabDrag();
    virtual void EndDrag();
    virtual void KeyDown(uint32_t key);
    virtual void KeyUp(uint32_t key);
    virtual void KeyChar(uint32_t ch);
    virtual void TakeFocus();
    virtual void ReleaseFocus();
    virtual void OnKeyDown(uint32_t) {}
    virtual void OnKeyUp(uint32_t) {}
    virtual void OnChar(uint32_t) {}
    // True while the gadget wants typed text (the application keeps the
    // platform's text input on only while such a gadget has the focus).
    virtual bool TakesText() const { return false; }
    // --- Keys and pads (FocusNavigator) ------------------------------------
    // A screen walked with keys or a pad lists the gadgets its focus visits,
    // in screen order; a gadget that lists none is no such screen.
    virtual void FocusOrder(std::vector<Gadget*>&) {}
    // Where the focus stands when the screen comes up: its natural next
    // step. Null: the first gadget in the order.
    virtual Gadget* DefaultFocus() { return nullptr; }
    // The screen's way back (Escape, B); false when it has none.
    virtual bool GoBack() { return false; }
    // Accept on this gadget while it has the focus: what a click would do.
    // False when it means nothing here.
    virtual bool Activate() { return false; }
    // Left or right on the focused gadget (-1, 1): a slider moves. False
    // when it means nothing to it, and the focus moves instead.
    virtual bool Nudge(int) { return false; }
    // A gadget that takes play actions (the board) is a layer of its own:
    // while nothing that lists a focus order lies over it, keys and pads play.
    virtual bool TakesPlayActions() const { return false; }
    virtual void OnAction(PlayerAction, bool) {}
    // The pad's stick lean along x (-1 to 1), raw; the gadget applies the dead zone.
    virtual void OnSlideLean(float) {}
    // A gadget that shows the key focus in its own look (a picture button
    // lifts as under the pointer) gets no glow drawn round it.
    virtual bool ShowsOwnFocus() const { return false; }
    // The gadget the keys' focus highlight is on now; null while the mouse is in use.
    bool KeyFocused() const { return sKeyFocus == this; }
    static const Gadget* sKeyFocus;
    virtual bool HitTest(float x, float y);
    // Asked once after every update: true when the gadget's picture may have
    // changed since it was last asked other than through input or a change
    // to the gadget tree (both of which redraw by themselves). Gadgets
    // animate unless they know better; a still gadget answers false and calls
    // MarkDirty when something else changes what it draws.
    virtual bool Animating() { return true; }
    // The gadget or one of its children animates (every one is asked).
    bool AnimatingAll();
    // The picture is out of date: the next update draws a frame.
    static void MarkDirty();
    virtual void SendNotify(Gadget* sender);

    void AddChild(Gadget* child);
    void RemoveChild(Gadget* child);
    // Top-left corner in screen coordinates.
    void GetScreenPosition(float& x, float& y) const;
    int RunModal();
    void EndModal(int result);
    int ShowModal();
    int RunUntilDrawn();
    void SetFullScreen();
    // Rectangle of the picture's size at (x, y); only pixels with alpha above
    // the threshold hit. The picture must outlive the shape.
    void SetImageShape(float x, float y, const Image* image);
    void SetSpriteShape(float x, float y, Sprite* sprite);
    void UseHandCursor();
    void UseTextCursor();
    void UseArrowCursor();
    void UsePointerCursor();
    GadgetManager* Children() const { return mChildren; }

    bool mInitialised = false;
    bool mClip = true;
    bool mHovered = false;
    bool mDragging = false;
    bool mDragCancelled = false;
    int mDragThreshold = 2;
    float mPressX = 0, mPressY = 0;
    bool mHoverLock = false;
    bool mHitTransparent = false;
    int mCursor = 0;
    Gadget* mParent = nullptr;
    HitMode mHitMode = kHitRect;
    const Image* mHitImage = nullptr;
    Sprite* mHitSprite = nullptr;
    float mAlphaThreshold = 0.25f;
    float mHitRadius = 0;
    bool mDisabled = false;
    bool mModalRunning = false;
    int mModalResult = 0;
    bool mEndModalOnDraw = false;
    int mUpdateDelay = 0;
    bool mHidden = false;
    int mUpdateCount = 0;
    Rect mRect;

    // Toolkit-wide state: presses delivered and not yet released, and the hover
    // targets the application resolves after each pointer move.
    static int sPressCount;
    static Gadget* sLastHover;
    static Gadget* sPendingHover;
    // Modal loops running now. Killed gadgets are only deleted outside every
    // modal loop: a handler further down the stack may still be using one.
    static int sModalDepth;
    // Gives the last hover target MouseLeave and the pending one MouseEnter.
    static void ResolveHover();

private:
    GadgetManager* mChildren = nullptr;
};
