#pragma once
#include <cstdint>
#include <vector>

#include "input/PlayerAction.h"

class Gadget;
class GadgetManager;

// Walks the screens with keys or a pad. The layer on top (FindLayer) is
// either a screen that lists a focus order (Gadget::FocusOrder) or a gadget
// that plays (Gadget::TakesPlayActions). On a screen the focus moves in its
// order with up/down (and left/right where the focused gadget does not use
// them), Accept activates the focused gadget, Back takes the screen's way
// back. A screen that comes up starts on its DefaultFocus.
//
// The highlight shows only once keys or a pad were used, and goes when the
// pointer moves: a mouse player never sees it. The first key shows where the
// focus stands; only when the mouse was never used does Accept (or Back) act
// at once, so a player without a mouse walks in with one press per screen.
//
// Holds no gadget beyond a call: it remembers the layer and focus by
// address and id and finds them again in the tree each time, so killed
// gadgets are never touched. Main thread only.
class FocusNavigator {
public:
    // From the top of the list down, each gadget's children (last added on
    // top) before itself: the first visible gadget that lists a focus order
    // or takes play actions. Null when there is none.
    static Gadget* FindLayer(GadgetManager& root);

    // A menu action on a layer that lists a focus order; true when it was used.
    bool Act(Gadget* layer, PlayerAction action);
    // The focused gadget of the layer now (its default when the layer is new
    // or the focused gadget left it). Null when the layer lists nothing.
    Gadget* Focused(Gadget* layer);
    // The glow around the focused gadget, in screen coordinates, while shown.
    void DrawHighlight(Gadget* layer);

    // Tells the gadgets which one has the key focus (Gadget::sKeyFocus), so
    // those that show it in their own look can.
    void Publish(Gadget* layer);
    bool Showing() const { return mShowing; }
    void Show() { mShowing = true; }
    // The pointer moved: the highlight goes until the next key, and that key
    // only shows where the focus stands (nothing unseen is chosen by a
    // stray Return after the mouse was in use).
    void Hide() {
        mShowing = false;
        mAfterPointer = true;
    }

private:
    void Sync(Gadget* layer, const std::vector<Gadget*>& order);
    bool Move(const std::vector<Gadget*>& order, int step);

    const Gadget* mLayer = nullptr;
    int32_t mLayerId = -1;
    const Gadget* mFocus = nullptr;
    bool mMoved = false;  // the player moved the focus on this layer
    bool mShowing = false;
    bool mAfterPointer = false;
};
