#pragma once

#include <atomic>
#include <cstdint>

#include "core/List.h"
#include "core/Object.h"

// An ordered set of objects, updated and drawn in list order. From Add on
// the manager owns an object: a killed object leaves the list at the next
// Update and is deleted at the start of the second Update after that.
// Code that deletes an object itself must Remove it first.
class ObjectManager {
public:
    ObjectManager() = default;
    // Destroys the lists only; call Clear to delete the objects.
    virtual ~ObjectManager() = default;
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // Deletes every object: kill list 0, kill list 1, then the live ones.
    virtual void Clear();
    // Deletes the objects killed two steps ago, then updates every live,
    // unpaused object in order; killed ones move to the current kill list.
    // Objects added during the walk are updated in the same walk.
    virtual void Update();
    // As Update, calling UpdateFraction(fraction).
    virtual void UpdateFraction(float fraction);
    // Draws every object that is not killed, in list order.
    virtual void Draw();
    // Reorders by depth: 1 ascending, -1 descending (equal depths keep their
    // order); other directions keep the order. Killed objects go to the
    // current kill list.
    virtual void Sort(int direction);
    // Draws live objects from the smallest depth to the greatest, without
    // changing the list.
    virtual void DrawSorted();
    // Notify(value) on every object that is not killed.
    virtual void NotifyAll(Object* value);
    // Appends the object (or answers its index when already present).
    virtual int Add(Object* object);
    // Kills every object with this id.
    virtual void KillById(int32_t id);
    // Takes one occurrence out of the list and each kill list; no delete.
    virtual void Remove(Object* object);

    int Count() const { return mObjects.Count(); }
    Object* Get(int index) const { return mObjects.Get(index); }
    ListOf<Object>& Objects() { return mObjects; }

    // The application's update-step counter; the current kill list is its
    // value mod 2. Without one, each manager counts its own updates.
    static void SetUpdateCountSource(const std::atomic<uint32_t>* counter);

protected:
    int CurrentKillList() const;
    template <typename Step>
    void RunUpdate(Step step);

    ListOf<Object> mObjects;
    ListOf<Object> mKillLists[2];
    uint32_t mOwnUpdates = 0;
};
