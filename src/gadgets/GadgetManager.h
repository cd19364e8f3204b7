#pragma once
#include <cstddef>
#include <vector>

class Gadget;

// Holds gadgets in drawing order (bottom first), updates and draws them,
// finds the one under a point from the top down, and deletes killed gadgets
// at a safe point so a gadget may be killed from inside its own handlers.
class GadgetManager {
 public:
  GadgetManager() = default;
  virtual ~GadgetManager();
  GadgetManager(const GadgetManager&) = delete;
  GadgetManager& operator=(const GadgetManager&) = delete;

  virtual void Update();
  virtual void UpdateFraction(float f);
  virtual void Draw();
  // Appends the gadget (the top) unless it is already listed; answers its index.
  virtual int Add(Gadget* gadget);
  // Takes the gadget out of the list without killing or deleting it.
  virtual void Remove(Gadget* gadget);
  virtual void Purge();
  virtual void OnRemove(Gadget* gadget);

  Gadget* FindAt(float x, float y);
  Gadget* FindAndHover(float x, float y);
  void RestrictTo(Gadget* gadget);
  // Deletes every gadget still listed (application shutdown).
  void Clear();

  int Count() const { return static_cast<int>(mItems.size()); }
  Gadget* Get(int index) const;
  int IndexOf(const Gadget* gadget) const;

  Gadget* mHovered = nullptr;
  bool mModalRestriction = false;

 private:
  void TakeOut(std::vector<Gadget*>& list, Gadget* gadget);

  std::vector<Gadget*> mItems;
  std::vector<Gadget*> mSaved;
  std::vector<Gadget*> mGraveyard;
  // Positions of the walks under way, moved when entries come and go, so a
  // walk survives handlers that add or remove gadgets (also nested walks).
  std::vector<std::size_t*> mCursors;
};
