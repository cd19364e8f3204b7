/*
 * Runs a stack of gadgets through updates, drawing and hit tests, and puts off deleting the killed
 * ones. Update moves a killed gadget from mObjects to mGraveyard, and a later Update outside modal
 * loops, or Purge, deletes it. While RestrictTo limits the stack to one gadget, mSaved keeps the
 * full order for the way back, so a removal has to reach both lists. Add and Remove may resend the
 * pointer so that hover matches the changed stack.
 */
#include "gadgets/GadgetManager.h"

#include <algorithm>
#include <vector>

#include "gadgets/Gadget.h"
#include "gadgets/GadgetHost.h"
#include "graphics/Graphics.h"

namespace {
// The pointers are copied and the list is emptied before the first delete, so a destructor that
// reaches back to the graveyard finds none of the gadgets being deleted.
void DeleteGraveyard(ListOf<Gadget>& graveyard) {
    std::vector<Gadget*> dead;
    for (int i = 0; i < graveyard.Count(); ++i) dead.push_back(graveyard.Get(i));
    graveyard.Clear();
    for (Gadget* g : dead) delete g;
}
}  // namespace

GadgetManager::~GadgetManager() { Purge(); }

Gadget* GadgetManager::GetGadget(int index) const { return static_cast<Gadget*>(mObjects.Get(index)); }

void GadgetManager::Update() {
    // Inside a modal loop the handler that opened it (or one further down the
    // stack) may still be running on a gadget buried here: wait for the loop.
    if (Gadget::sModalDepth == 0) DeleteGraveyard(mGraveyard);
    for (ListOf<Object>::Walk walk(mObjects); Object* object = walk.Next();) {
        Gadget* g = static_cast<Gadget*>(object);
        if (g->mPauseCount == 0 && !g->mKilled) g->UpdateAll();
        if (g->mKilled) {
            OnRemove(g);
            mObjects.Remove(g);
            // Otherwise lifting a restriction would put the dead gadget back into mObjects. The
            // graveyard check below keeps one gadget from being deleted twice.
            mSaved.Remove(g);
            if (!mGraveyard.Contains(g)) mGraveyard.Append(g);
        }
    }
}

void GadgetManager::UpdateFraction(float f) {
    for (ListOf<Object>::Walk walk(mObjects); Object* object = walk.Next();) {
        Gadget* g = static_cast<Gadget*>(object);
        if (g->mPauseCount == 0 && !g->mKilled) g->UpdateAllFraction(f);
    }
}

void GadgetManager::Draw() {
    for (ListOf<Object>::Walk walk(mObjects); Object* object = walk.Next();) {
        Gadget* g = static_cast<Gadget*>(object);
        if (g->mKilled) continue;
        // The clip is in the same coordinates as mRect, so it is set before the origin moves. A
        // clipped gadget at x -10, 50 wide, in a clipping parent 30 wide gets left 0 and right
        // min(40, 30) = 30.
        Gadget::Rect r = g->mClip ? g->mRect : Gadget::Rect{-10000, -10000, 20000, 20000};
        if (g->mParent && g->mParent->mClip) {
            const float left = std::max(r.x, 0.0f), top = std::max(r.y, 0.0f);
            const float right = std::min(r.x + r.width, g->mParent->mRect.width);
            const float bottom = std::min(r.y + r.height, g->mParent->mRect.height);
            r = Gadget::Rect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
        }
        gGraphics.SetClipRect(r.x, r.y, r.width, r.height);
        gGraphics.PushOrigin();
        gGraphics.mOrigin.x += g->mRect.x;
        gGraphics.mOrigin.y += g->mRect.y;
        gGraphics.PushColor();
        g->DrawAll();
        gGraphics.PopColor();
        gGraphics.PopOrigin();
        if (g->mClip) gGraphics.ResetClipRect();
    }
}

int GadgetManager::Add(Object* gadget) {
    if (!gadget) return -1;
    int index = mObjects.IndexOf(gadget);
    if (index >= 0) return index;
    index = mObjects.Append(gadget);
    Gadget::MarkDirty();
    // Hover follows the new stacking at once.
    GadgetHost* host = CurrentGadgetHost();
    if (host && host->PointerInside() && FindAt(host->PointerX(), host->PointerY()) != mHovered) host->ResendPointer();
    return index;
}

void GadgetManager::Remove(Object* gadget) {
    // Comes before the listed check because during a restriction the gadget may be in mSaved
    // alone.
    mSaved.Remove(gadget);
    if (mObjects.IndexOf(gadget) < 0) return;
    mObjects.Remove(gadget);
    Gadget::MarkDirty();
    GadgetHost* host = CurrentGadgetHost();
    if (host && gadget == mHovered && host->PointerInside()) host->ResendPointer();
}

void GadgetManager::OnRemove(Gadget* gadget) {
    Gadget::MarkDirty();
    gadget->MouseLeave();
    gadget->mDisabled = true;
    // Searches far off the screen, which leaves mHovered null unless a gadget claims that point.
    // The shared hover pointers are cleared next so they don't outlive the gadget.
    if (gadget == mHovered) FindAndHover(-1000, -1000);
    if (Gadget::sLastHover == gadget) Gadget::sLastHover = nullptr;
    if (Gadget::sPendingHover == gadget) Gadget::sPendingHover = nullptr;
    if (GadgetManager* children = gadget->Children()) {
        for (int i = 0; i < children->Count(); ++i) children->OnRemove(children->GetGadget(i));
    }
}

void GadgetManager::Purge() {
    // Lifts the restriction first, so killed gadgets held only in mSaved are listed again and
    // found below. Gadgets that are not killed stay listed and are not deleted.
    RestrictTo(nullptr);
    std::vector<Gadget*> killed;
    for (int i = 0; i < mObjects.Count(); ++i)
        if (mObjects.Get(i)->mKilled) killed.push_back(GetGadget(i));
    for (Gadget* g : killed) {
        mObjects.Remove(g);
        delete g;
    }
    DeleteGraveyard(mGraveyard);
}

bool GadgetManager::Animating() {
    bool animating = false;
    for (int i = 0; i < mObjects.Count(); ++i) {
        Gadget* g = GetGadget(i);
        if (!g->mKilled && g->AnimatingAll()) animating = true;
    }
    return animating;
}

Gadget* GadgetManager::FindAt(float x, float y) {
    for (int i = mObjects.Count(); i-- > 0;) {
        Gadget* g = GetGadget(i);
        if (!g->mKilled && !g->mHitTransparent && g->HitTest(x, y)) return g;
    }
    return nullptr;
}

Gadget* GadgetManager::FindAndHover(float x, float y) {
    Gadget* g = FindAt(x, y);
    mHovered = g;
    // A miss clears mHovered but leaves sPendingHover as it was.
    if (g) Gadget::sPendingHover = g;
    return g;
}

void GadgetManager::RestrictTo(Gadget* gadget) {
    Gadget::MarkDirty();
    // The list is changed entry by entry, never cleared, so that walks running
    // over it (an update that opened a modal loop) keep their places.
    if (mModalRestriction) {
        // Gadgets added while restricted stay on top of the restored list.
        std::vector<Gadget*> added;
        for (int i = 0; i < mObjects.Count(); ++i)
            if (!mSaved.Contains(mObjects.Get(i))) added.push_back(GetGadget(i));
        for (Gadget* g : added) mObjects.Remove(g);
        // Going upwards, each missing gadget goes in at its old index. With A B C restricted to B
        // and D added, D is taken out, A goes in at 0, B is found in place, C goes in at 2, and D
        // is appended: A B C D.
        for (int i = 0; i < mSaved.Count(); ++i) {
            Gadget* g = mSaved.Get(i);
            const int at = mObjects.IndexOf(g);
            if (at < 0) mObjects.Insert(g, i);
        }
        for (Gadget* g : added) mObjects.Append(g);
        mSaved.Clear();
        mModalRestriction = false;
    }
    if (gadget && mObjects.IndexOf(gadget) >= 0) {
        mSaved.Clear();
        for (int i = 0; i < mObjects.Count(); ++i) mSaved.Append(GetGadget(i));
        // Runs from the back so that a removal doesn't shift the indices still to be visited.
        for (int i = mObjects.Count(); i-- > 0;)
            if (mObjects.Get(i) != gadget) mObjects.RemoveAt(i);
        mModalRestriction = true;
    }
}
