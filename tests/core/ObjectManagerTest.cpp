/*
 * Checks how a manager updates, draws, sorts and finally deletes its objects, above all when they
 * change the list during an update. Killing only marks an object; the next update or sort takes it
 * off the list, and it is deleted later, so pointers held elsewhere stay valid for a while. Probes
 * write each event to a shared log, which outlives them and is what the tests inspect.
 */
#include "core/ObjectManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Records what happens to test objects, in order.
std::vector<std::string> gEvents;

class Probe : public Object {
public:
    explicit Probe(std::string label, float depth = 0) : mLabel(std::move(label)) { mDepth = depth; }
    ~Probe() override { gEvents.push_back("delete " + mLabel); }
    void Update() override {
        ++mUpdates;
        gEvents.push_back("update " + mLabel);
        // The hook runs after the count and the log entry, so an object that kills itself or
        // starts a nested update has already been recorded.
        if (mOnUpdate) mOnUpdate();
    }
    void Draw() override { gEvents.push_back("draw " + mLabel); }
    void Notify(Object*) override { gEvents.push_back("notify " + mLabel); }
    std::string mLabel;
    int mUpdates = 0;
    std::function<void()> mOnUpdate;
};

class ObjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
    void TearDown() override { manager.Clear(); }
    // Searches the log rather than the object, so it can be asked after the probe is gone.
    bool Deleted(const std::string& label) {
        for (const std::string& e : gEvents)
            if (e == "delete " + label) return true;
        return false;
    }
    ObjectManager manager;
};
}  // namespace

TEST_F(ObjectManagerTest, SelfKilledObjectIsDeletedTwoUpdatesLater) {
    auto* a = new Probe("a");
    auto* b = new Probe("b");
    manager.Add(a);
    manager.Add(b);
    a->mOnUpdate = [a] { a->Kill(); };
    manager.Update();  // a kills itself; b is still updated
    EXPECT_EQ(b->mUpdates, 1);
    // The object leaves the list in the same update that killed it, but its memory lasts through
    // the next one.
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_FALSE(Deleted("a"));
    manager.Update();
    EXPECT_FALSE(Deleted("a"));  // still a valid pointer
    EXPECT_EQ(a->mUpdates, 1);
    manager.Update();
    EXPECT_TRUE(Deleted("a"));
}

TEST_F(ObjectManagerTest, KillTimingFollowsTheApplicationUpdateCount) {
    std::atomic<uint32_t> updateCount{0};
    // With a shared counter, the delay follows its value: killed at count 0, kept at 1, deleted at
    // 2. The source is static and points to a local here, so it must be reset before the test
    // returns.
    ObjectManager::SetUpdateCountSource(&updateCount);
    auto* a = new Probe("a");
    manager.Add(a);
    a->Kill();
    manager.Update();  // count 0: into kill list 0
    updateCount = 1;
    manager.Update();
    EXPECT_FALSE(Deleted("a"));
    updateCount = 2;
    manager.Update();
    EXPECT_TRUE(Deleted("a"));
    ObjectManager::SetUpdateCountSource(nullptr);
}

TEST_F(ObjectManagerTest, ObjectsAddedDuringTheWalkAreUpdatedInIt) {
    auto* a = new Probe("a");
    manager.Add(a);
    a->mOnUpdate = [this, a] {
        a->mOnUpdate = nullptr;
        manager.Add(new Probe("new"));
    };
    manager.Update();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"update a", "update new"}));
}

TEST_F(ObjectManagerTest, KilledByAnotherAndPausedObjects) {
    auto* a = new Probe("a");
    auto* b = new Probe("b");
    auto* c = new Probe("c");
    manager.Add(a);
    manager.Add(b);
    manager.Add(c);
    a->mOnUpdate = [b] { b->Kill(); };  // b killed before the walk reaches it
    // Pauses are counted: two pauses and one resume leave one, so c still misses its update.
    c->Pause();
    c->Pause();
    c->Resume();
    manager.Update();
    EXPECT_EQ(b->mUpdates, 0);
    EXPECT_EQ(c->mUpdates, 0);
    EXPECT_EQ(manager.Count(), 2);
    gEvents.clear();
    manager.Draw();  // paused objects still draw
    EXPECT_EQ(gEvents, (std::vector<std::string>{"draw a", "draw c"}));
    c->Kill();  // killed while paused: still removed
    manager.Update();
    EXPECT_EQ(manager.Count(), 1);
    // The second update runs the hook again and calls Kill on b, which works because b is off the
    // list but not yet deleted.
    EXPECT_EQ(a->mUpdates, 2);
}

TEST_F(ObjectManagerTest, KilledObjectsAreSkippedByDrawAndNotify) {
    auto* a = new Probe("a");
    auto* b = new Probe("b");
    manager.Add(a);
    manager.Add(b);
    // A second Add of the same object is refused with 0, so it can't be visited twice.
    EXPECT_EQ(manager.Add(a), 0);
    a->Kill();
    manager.KillById(987654);  // no such id: nothing
    manager.Draw();
    manager.NotifyAll(nullptr);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"draw b", "notify b"}));
}

TEST_F(ObjectManagerTest, DepthOrderKeepsListOrderForEqualDepths) {
    manager.Add(new Probe("p2", 2));
    manager.Add(new Probe("p1a", 1));
    manager.Add(new Probe("p3", 3));
    manager.Add(new Probe("p1b", 1));
    auto* dead = new Probe("dead", 0);
    manager.Add(dead);
    dead->Kill();
    manager.DrawSorted();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"draw p1a", "draw p1b", "draw p2", "draw p3"}));
    EXPECT_EQ(manager.Count(), 5);  // DrawSorted leaves the list alone

    // Descending order reverses the depths but not the ties: p1a still comes before p1b. Sorting
    // also takes out the killed object, leaving four of the five.
    manager.Sort(-1);
    std::vector<std::string> order;
    for (int i = 0; i < manager.Count(); ++i) order.push_back(static_cast<Probe*>(manager.Get(i))->mLabel);
    EXPECT_EQ(order, (std::vector<std::string>{"p3", "p2", "p1a", "p1b"}));
    manager.Update();
    manager.Update();
    EXPECT_TRUE(Deleted("dead"));  // Sort put it on the kill list
}

TEST_F(ObjectManagerTest, NestedUpdateFromAModalLoopDoesNotCutTheOuterWalkShort) {
    auto* menu = new Probe("menu");
    auto* after = new Probe("after");
    manager.Add(menu);
    manager.Add(after);
    bool inModal = false;
    menu->mOnUpdate = [&] {
        // The nested update visits menu again, so without this guard its hook would call Update
        // without end.
        if (inModal) return;
        inModal = true;
        manager.Update();  // one step of a modal loop
        inModal = false;
    };
    manager.Update();
    // Each activation visits it once: the nested step and the outer walk.
    EXPECT_EQ(after->mUpdates, 2);
}

TEST_F(ObjectManagerTest, RemoveTakesOutWithoutDeleting) {
    Probe own("own");
    manager.Add(&own);
    own.Kill();
    manager.Update();
    // The probe lives on the stack, so the manager must not delete it. After the update it waits
    // on the kill list, and Remove has to take it off there as well.
    manager.Remove(&own);  // e.g. from its own destructor
    manager.Update();
    manager.Update();
    EXPECT_FALSE(Deleted("own"));
    manager.Clear();
    EXPECT_FALSE(Deleted("own"));
}

TEST(ObjectTest, IdsComeFromTheApplicationCounter) {
    EXPECT_EQ(Object().Id(), 0);
    std::atomic<int32_t> next{5};
    Object::SetIdSource(&next);
    Object a, b;
    // The source points to a local counter, so it is cleared before that goes out of scope. Both
    // ids were taken at construction and stay 5 and 6.
    Object::SetIdSource(nullptr);
    EXPECT_EQ(a.Id(), 5);
    EXPECT_EQ(b.Id(), 6);
    EXPECT_STREQ(a.Name(), "null object");
    a.Resume();
    EXPECT_EQ(a.PauseCount(), 0);
}
