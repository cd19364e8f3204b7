#pragma once

#include "core/List.h"
#include "core/ObjectManager.h"

class Gadget;

// Holds gadgets in drawing order (bottom first), updates and draws them,
// finds the one under a point from the top down, and deletes killed gadgets
// at a safe point so a gadget may be killed from inside its own handlers.
// Walks survive gadgets being added or removed by the handlers they call,
// nested modal loops included.
class GadgetManager : public ObjectManager {
public:
    GadgetManager() = default;
    ~GadgetManager() override;

    void Update() override;
    void UpdateFraction(float f) override;
    void Draw() override;
    // Appends the gadget (the top) unless it is already listed; answers its index.
    int Add(Object* gadget) override;
    // Takes the gadget out of the list without killing or deleting it.
    void Remove(Object* gadget) override;
    virtual void Purge();
    virtual void OnRemove(Gadget* gadget);

    // Some listed gadget (or a child of one) animates; every one is asked.
    bool Animating();
    Gadget* FindAt(float x, float y);
    Gadget* FindAndHover(float x, float y);
    void RestrictTo(Gadget* gadget);

    Gadget* GetGadget(int index) const;
    int IndexOf(const Object* gadget) const { return mObjects.IndexOf(gadget); }

    Gadget* mHovered = nullptr;
    bool mModalRestriction = false;

private:
    ListOf<Gadget> mSaved;
    ListOf<Gadget> mGraveyard;
};
