#include "gadgets/GadgetManager.h"

#include <algorithm>

#include "framework/App.h"
#include "gadgets/Gadget.h"
#include "graphics/Graphics.h"

namespace {
// Registers a walk's position with its manager for the length of the walk.
class WalkCursor {
 public:
  WalkCursor(std::vector<size_t*>& cursors, size_t& position) : mCursors(cursors), mPosition(&position) {
    mCursors.push_back(mPosition);
  }
  ~WalkCursor() { mCursors.erase(std::find(mCursors.begin(), mCursors.end(), mPosition)); }

 private:
  std::vector<size_t*>& mCursors;
  size_t* mPosition;
};
}  // namespace

GadgetManager::~GadgetManager() {
  Purge();
  // What is still listed belongs to this manager (a gadget's children).
  std::vector<Gadget*> left;
  left.swap(mItems);
  for (Gadget* g : left) {
    if (g->mParent && g->mParent->Children() == this) g->mParent = nullptr;
    delete g;
  }
}

Gadget* GadgetManager::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return mItems[index];
}

int GadgetManager::IndexOf(const Gadget* gadget) const {
  auto it = std::find(mItems.begin(), mItems.end(), gadget);
  return it == mItems.end() ? -1 : static_cast<int>(it - mItems.begin());
}

void GadgetManager::TakeOut(std::vector<Gadget*>& list, Gadget* gadget) {
  auto it = std::find(list.begin(), list.end(), gadget);
  if (it == list.end()) return;
  const size_t index = static_cast<size_t>(it - list.begin());
  list.erase(it);
  if (&list != &mItems) return;
  for (size_t* position : mCursors)
    if (*position > index) --*position;
}

void GadgetManager::Update() {
  std::vector<Gadget*> dead;
  dead.swap(mGraveyard);
  for (Gadget* g : dead) delete g;

  size_t position = 0;
  WalkCursor cursor(mCursors, position);
  while (position < mItems.size()) {
    Gadget* g = mItems[position++];
    if (g->mPauseCount == 0 && !g->mKilled) g->UpdateAll();
    if (g->mKilled) {
      OnRemove(g);
      TakeOut(mItems, g);
      TakeOut(mSaved, g);
      if (std::find(mGraveyard.begin(), mGraveyard.end(), g) == mGraveyard.end()) mGraveyard.push_back(g);
    }
  }
}

void GadgetManager::UpdateFraction(float f) {
  size_t position = 0;
  WalkCursor cursor(mCursors, position);
  while (position < mItems.size()) {
    Gadget* g = mItems[position++];
    if (g->mPauseCount == 0 && !g->mKilled) g->UpdateAllFraction(f);
  }
}

void GadgetManager::Draw() {
  size_t position = 0;
  WalkCursor cursor(mCursors, position);
  while (position < mItems.size()) {
    Gadget* g = mItems[position++];
    if (g->mKilled) continue;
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

int GadgetManager::Add(Gadget* gadget) {
  if (!gadget) return -1;
  int index = IndexOf(gadget);
  if (index >= 0) return index;
  mItems.push_back(gadget);
  // Hover follows the new stacking at once.
  if (gApp && gApp->PointerInside() && FindAt(gApp->mMouseX, gApp->mMouseY) != mHovered)
    gApp->ResendMousePosition();
  return Count() - 1;
}

void GadgetManager::Remove(Gadget* gadget) {
  if (IndexOf(gadget) < 0) return;
  TakeOut(mItems, gadget);
  if (gApp && gadget == mHovered && gApp->PointerInside()) gApp->ResendMousePosition();
}

void GadgetManager::OnRemove(Gadget* gadget) {
  gadget->MouseLeave();
  gadget->mDisabled = true;
  if (gadget == mHovered) FindAndHover(-1000, -1000);
  if (Gadget::sLastHover == gadget) Gadget::sLastHover = nullptr;
  if (Gadget::sPendingHover == gadget) Gadget::sPendingHover = nullptr;
  if (GadgetManager* children = gadget->Children()) {
    for (int i = 0; i < children->Count(); ++i) children->OnRemove(children->Get(i));
  }
}

void GadgetManager::Purge() {
  RestrictTo(nullptr);
  for (size_t i = 0; i < mItems.size();) {
    Gadget* g = mItems[i];
    if (g->mKilled) {
      TakeOut(mItems, g);
      delete g;
    } else {
      ++i;
    }
  }
  std::vector<Gadget*> dead;
  dead.swap(mGraveyard);
  for (Gadget* g : dead) delete g;
}

Gadget* GadgetManager::FindAt(float x, float y) {
  for (size_t i = mItems.size(); i-- > 0;) {
    Gadget* g = mItems[i];
    if (!g->mKilled && !g->mHitTransparent && g->HitTest(x, y)) return g;
  }
  return nullptr;
}

Gadget* GadgetManager::FindAndHover(float x, float y) {
  Gadget* g = FindAt(x, y);
  mHovered = g;
  if (g) Gadget::sPendingHover = g;
  return g;
}

void GadgetManager::RestrictTo(Gadget* gadget) {
  if (mModalRestriction) {
    mItems = mSaved;
    mSaved.clear();
    mModalRestriction = false;
  }
  if (gadget && IndexOf(gadget) >= 0) {
    mSaved = mItems;
    mItems.assign(1, gadget);
    mModalRestriction = true;
  }
}

void GadgetManager::Clear() {
  Purge();
  std::vector<Gadget*> left;
  left.swap(mItems);
  for (Gadget* g : left) delete g;
}
