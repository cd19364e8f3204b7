/*
 * Keeps a key or pad focus on one layer at a time and turns menu actions into focus moves, nudges,
 * activations and steps back. Act and Focused build the list of usable gadgets afresh and pass it
 * through Sync, which settles the remembered focus before it is used. Publish then copies the
 * focus to Gadget::sKeyFocus, and DrawHighlight calls it before drawing the glow. The remembered
 * addresses are only compared until they turn up in a fresh list.
 */
#include "gadgets/FocusNavigator.h"

#include <algorithm>

#include "gadgets/Gadget.h"
#include "gadgets/GadgetManager.h"
#include "graphics/Graphics.h"

namespace {
bool Usable(const Gadget* g) { return g != nullptr && !g->mKilled && !g->mHidden && !g->mDisabled; }

// Filtered on every call, so a gadget killed, hidden or disabled since the last one drops out of
// the walk.
std::vector<Gadget*> OrderOf(Gadget* layer) {
    std::vector<Gadget*> order;
    layer->FocusOrder(order);
    order.erase(std::remove_if(order.begin(), order.end(), [](Gadget* g) { return !Usable(g); }), order.end());
    return order;
}

// A killed or hidden gadget rules out everything below it. The focus order is taken unfiltered, so
// a screen whose listed gadgets are all disabled still counts as the layer and its GoBack stays
// reachable.
Gadget* Search(Gadget* g) {
    if (g == nullptr || g->mKilled || g->mHidden) return nullptr;
    if (GadgetManager* children = g->Children()) {
        for (int i = children->Count() - 1; i >= 0; --i)
            if (Gadget* found = Search(children->GetGadget(i))) return found;
    }
    if (g->TakesPlayActions()) return g;
    std::vector<Gadget*> order;
    g->FocusOrder(order);
    return order.empty() ? nullptr : g;
}
}  // namespace

Gadget* FocusNavigator::FindLayer(GadgetManager& root) {
    for (int i = root.Count() - 1; i >= 0; --i)
        if (Gadget* found = Search(root.GetGadget(i))) return found;
    return nullptr;
}

// A new screen may be allocated at the address of a deleted one, so the id must match as well. A
// different layer clears mMoved, which lets its own default take the focus.
void FocusNavigator::Sync(Gadget* layer, const std::vector<Gadget*>& order) {
    const bool sameLayer = layer == mLayer && layer->Id() == mLayerId;
    const bool stillThere = std::find(order.begin(), order.end(), mFocus) != order.end();
    if (!sameLayer) mMoved = false;
    mLayer = layer;
    mLayerId = layer->Id();
    // Until the player moves it, the focus follows the screen's next step
    // (the temple's open door changes as doors open).
    if (sameLayer && stillThere && mMoved) return;
    // Choices in turn: the default if it is usable and listed, the old focus if still listed, the
    // first in the order, or null for an empty order.
    Gadget* start = layer->DefaultFocus();
    if (!Usable(start) || std::find(order.begin(), order.end(), start) == order.end())
        start = stillThere ? const_cast<Gadget*>(mFocus) : (order.empty() ? nullptr : order.front());
    if (start != mFocus) Gadget::MarkDirty();
    mFocus = start;
}

Gadget* FocusNavigator::Focused(Gadget* layer) {
    if (layer == nullptr) return nullptr;
    const std::vector<Gadget*> order = OrderOf(layer);
    Sync(layer, order);
    // Hands out the pointer found in the fresh list, never the remembered one, which may point at
    // a deleted gadget.
    for (Gadget* g : order)
        if (g == mFocus) return g;
    return nullptr;
}

bool FocusNavigator::Move(const std::vector<Gadget*>& order, int step) {
    if (order.empty()) return false;
    auto it = std::find(order.begin(), order.end(), mFocus);
    const int n = static_cast<int>(order.size());
    const int at = it == order.end() ? 0 : static_cast<int>(it - order.begin());
    // The remainder of a negative number is negative in C++, hence the added n: with 5 gadgets, a
    // step of -1 from 0 gives (-1 + 5) % 5 = 4, the last one.
    mFocus = order[static_cast<size_t>(((at + step) % n + n) % n)];
    mMoved = true;
    Gadget::MarkDirty();
    return true;
}

bool FocusNavigator::Act(Gadget* layer, PlayerAction action) {
    if (layer == nullptr || layer->TakesPlayActions()) return false;
    const std::vector<Gadget*> order = OrderOf(layer);
    Sync(layer, order);
    // The first key only shows where the focus stands (see the header).
    const bool wasShowing = mShowing;
    mShowing = true;
    const bool choice = action == PlayerAction::kAccept || action == PlayerAction::kBack;
    // At the start Accept acts at once while Down only lights the focus. After Hide, the first
    // Accept only lights it and the second acts, because wasShowing is then true.
    if (!wasShowing && (mAfterPointer || !choice)) {
        Gadget::MarkDirty();
        return true;
    }
    Gadget* focus = Focused(layer);
    switch (action) {
        case PlayerAction::kUp:
            return Move(order, -1);
        case PlayerAction::kDown:
            return Move(order, 1);
        case PlayerAction::kLeft:
        case PlayerAction::kRight: {
            const int dir = action == PlayerAction::kLeft ? -1 : 1;
            // A nudge counts as a move by the player, so Sync stops pulling the focus back to the
            // screen's default.
            if (focus != nullptr && focus->Nudge(dir)) {
                mMoved = true;
                return true;
            }
            return Move(order, dir);
        }
        case PlayerAction::kAccept:
            return focus != nullptr && focus->Activate();
        case PlayerAction::kBack:
            return layer->GoBack();
        default:
            return false;
    }
}

void FocusNavigator::Publish(Gadget* layer) {
    const Gadget* lit = mShowing && layer != nullptr && !layer->TakesPlayActions() ? Focused(layer) : nullptr;
    if (lit != Gadget::sKeyFocus) Gadget::MarkDirty();
    Gadget::sKeyFocus = lit;
}

void FocusNavigator::DrawHighlight(Gadget* layer) {
    // Published before the early returns, so that sKeyFocus is also cleared when nothing is lit,
    // and set for gadgets that show the focus themselves.
    Publish(layer);
    if (!mShowing || layer == nullptr || layer->TakesPlayActions()) return;
    Gadget* focus = Focused(layer);
    if (focus == nullptr || focus->ShowsOwnFocus()) return;
    float x = 0, y = 0;
    focus->GetScreenPosition(x, y);
    const float w = focus->mRect.width, h = focus->mRect.height;
    // A warm glow: rings fading outwards, the innermost brightest.
    const float alphas[] = {0.95f, 0.55f, 0.3f, 0.12f};
    for (int ring = 0; ring < 4; ++ring) {
        // d runs 2, 4, 6, 8 and each ring is 2 thick, so the rings touch without overlapping: the
        // first covers 0 to 2 outside the gadget, the last 6 to 8.
        const float d = 2.0f + static_cast<float>(ring) * 2.0f;
        gGraphics.SetColor(1.0f, 0.84f, 0.35f, alphas[ring]);
        gGraphics.FillRect(x - d, y - d, w + 2 * d, 2);
        gGraphics.FillRect(x - d, y + h + d - 2, w + 2 * d, 2);
        // The side bars start 2 lower and are 4 shorter than the ring, since corners painted twice
        // with a translucent colour would stand out.
        gGraphics.FillRect(x - d, y - d + 2, 2, h + 2 * d - 4);
        gGraphics.FillRect(x + w + d - 2, y - d + 2, 2, h + 2 * d - 4);
    }
    gGraphics.SetWhite();
}
