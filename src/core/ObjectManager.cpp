/*
 * Each step empties one kill list, updates the live objects and moves the killed ones into the
 * list just emptied. The lists alternate with the parity of the step count, so what goes in at
 * step 4 is deleted at step 6. The manager only reads the shared counter, so whoever supplies it
 * must raise it once per step.
 */
#include "core/ObjectManager.h"

#include <vector>

namespace {
std::atomic<const std::atomic<uint32_t>*> gUpdateCount{nullptr};

// Empties the list first, then deletes: a destructor that calls Remove on
// its manager finds nothing left to change.
void DeleteAll(ListOf<Object>& list) {
    std::vector<Object*> doomed;
    for (int i = 0; i < list.Count(); ++i) doomed.push_back(list.Get(i));
    list.Clear();
    for (Object* object : doomed) delete object;
}

// Objects() lets callers append directly, so an object may be listed twice. Taking out each
// occurrence keeps the walk from meeting it again and putting it on the kill list twice, which
// would delete it twice.
void RemoveEvery(ListOf<Object>& list, Object* object) {
    for (int i = list.IndexOf(object); i >= 0; i = list.IndexOf(object)) list.RemoveAt(i);
}

// Builds the depth order of the live objects: ascending (1) or descending (-1);
// equal depths keep list order. Any other direction keeps list order.
std::vector<Object*> DepthOrder(ListOf<Object>& objects, int direction) {
    std::vector<Object*> order;
    for (int i = 0; i < objects.Count(); ++i) {
        Object* object = objects.Get(i);
        if (object->IsKilled()) continue;
        auto at = order.end();
        if (direction == 1 || direction == -1) {
            for (auto it = order.begin(); it != order.end(); ++it) {
                // The comparison is strict, so an equal depth goes behind those already placed.
                if ((direction == 1 && (*it)->mDepth > object->mDepth) ||
                    (direction == -1 && (*it)->mDepth < object->mDepth)) {
                    at = it;
                    break;
                }
            }
        }
        order.insert(at, object);
    }
    return order;
}
}  // namespace

void ObjectManager::SetUpdateCountSource(const std::atomic<uint32_t>* counter) {
    // The pointer is kept and read at later steps, so the counter must outlive its use here.
    gUpdateCount.store(counter, std::memory_order_release);
}

int ObjectManager::CurrentKillList() const {
    const std::atomic<uint32_t>* counter = gUpdateCount.load(std::memory_order_acquire);
    uint32_t count = counter ? counter->load(std::memory_order_relaxed) : mOwnUpdates;
    return static_cast<int>(count % 2);
}

void ObjectManager::Clear() {
    DeleteAll(mKillLists[0]);
    DeleteAll(mKillLists[1]);
    DeleteAll(mObjects);
}

template <typename Step>
void ObjectManager::RunUpdate(Step step) {
    // Chosen before the count goes up, since without a shared counter the increment would flip it.
    int k = CurrentKillList();
    ++mOwnUpdates;
    DeleteAll(mKillLists[k]);
    for (ListOf<Object>::Walk walk(mObjects); Object* object = walk.Next();) {
        if (object->mPauseCount == 0 && !object->IsKilled()) step(object);
        // Tested again because the step may have killed the object; it is read here, so its step
        // must not delete it. One killed by a later object waits for the next walk.
        if (object->IsKilled()) {
            RemoveEvery(mObjects, object);
            mKillLists[k].Append(object);
        }
    }
}

void ObjectManager::Update() {
    RunUpdate([](Object* object) { object->Update(); });
}

void ObjectManager::UpdateFraction(float fraction) {
    RunUpdate([fraction](Object* object) { object->UpdateFraction(fraction); });
}

void ObjectManager::Draw() {
    for (ListOf<Object>::Walk walk(mObjects); Object* object = walk.Next();)
        if (!object->IsKilled()) object->Draw();
}

void ObjectManager::DrawSorted() {
    // The order is a snapshot: objects added while drawing are not drawn, and one killed by an
    // earlier Draw is skipped.
    for (Object* object : DepthOrder(mObjects, 1))
        if (!object->IsKilled()) object->Draw();
}

void ObjectManager::Sort(int direction) {
    std::vector<Object*> order = DepthOrder(mObjects, direction);
    int k = CurrentKillList();
    for (int i = 0; i < mObjects.Count(); ++i) {
        Object* object = mObjects.Get(i);
        if (object->IsKilled() && !mKillLists[k].Contains(object)) mKillLists[k].Append(object);
    }
    mObjects.Clear();
    for (Object* object : order) mObjects.Append(object);
}

void ObjectManager::NotifyAll(Object* value) {
    for (ListOf<Object>::Walk walk(mObjects); Object* object = walk.Next();)
        if (!object->IsKilled()) object->Notify(value);
}

int ObjectManager::Add(Object* object) {
    int index = mObjects.IndexOf(object);
    if (index >= 0) return index;
    return mObjects.Append(object);
}

void ObjectManager::KillById(int32_t id) {
    // Objects made without an id source share id 0, so KillById(0) kills all of those held here.
    for (ListOf<Object>::Walk walk(mObjects); Object* object = walk.Next();)
        if (object->Id() == id) object->Kill();
}

void ObjectManager::Remove(Object* object) {
    mObjects.Remove(object);
    // Taking it off the kill lists as well keeps a caller's own delete from being followed by a
    // second one.
    mKillLists[0].Remove(object);
    mKillLists[1].Remove(object);
}
