// The root gadget list: killing, stacking, hit edges, nested modal loops,
// and what the list tells the frame pacing.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "app/App.h"
#include "gadgets/Gadget.h"
#include "gadgets/GadgetManager.h"
#include "platform/FakeClock.h"

namespace {

// Runs on a fake clock, so the tests decide how much time passes between steps.
class TickApp : public App {
public:
    TickApp() {
        SetClock(&mFake);
        // Comes after SetClock so that the timer starts from the fake clock's time.
        ResetTimer();
    }
    // Runs steps until one more update has happened.
    void Tick() {
        const uint32_t target = mUpdateCount + 1;
        // One step of 10 ms need not bring an update, so it repeats until one has happened. A
        // nested modal loop can push the count past the target, which the less-than test allows
        // for.
        while (mUpdateCount < target) {
            mFake.Advance(10);
            Step();
        }
    }
    FakeClock mFake;
};

// Records the application's update number at each of its updates, which shows both how often and
// in which update it ran.
class Counter : public Gadget {
public:
    // The flag belongs to the test and must outlive the gadget; it lets the test see the deletion
    // without touching the deleted object.
    explicit Counter(bool* deleted = nullptr) : mDeleted(deleted) {}
    ~Counter() override {
        if (mDeleted) *mDeleted = true;
    }
    void Update() override {
        mSeen.push_back(gApp->mUpdateCount);
        if (mKillSelf) Kill();
    }
    bool* mDeleted;
    bool mKillSelf = false;
    std::vector<uint32_t> mSeen;
};

TEST(GadgetManager, GadgetKilledInItsUpdateIsDeletedAtTheNextUpdate) {
    TickApp app;
    bool deleted = false;
    // On the heap because the manager deletes it after the kill.
    Counter* dying = new Counter(&deleted);
    dying->mKillSelf = true;
    Counter after;
    app.mGadgets.Add(dying);
    app.mGadgets.Add(&after);
    app.Tick();
    EXPECT_EQ(dying->mSeen.size(), 1u);
    EXPECT_EQ(after.mSeen.size(), 1u) << "the next gadget still runs in the same walk";
    EXPECT_FALSE(deleted) << "still safe to touch until the next update";
    EXPECT_EQ(app.mGadgets.IndexOf(dying), -1);
    EXPECT_TRUE(dying->mDisabled);
    app.Tick();
    EXPECT_TRUE(deleted);
    app.mGadgets.Remove(&after);
}

TEST(GadgetManager, GadgetDestroyedByItsOwnerLeavesTheRootList) {
    TickApp app;
    Counter below;
    app.mGadgets.Add(&below);
    {
        Counter member;
        member.SetRect(Gadget::Rect{0, 0, 50, 50});
        app.mGadgets.Add(&member);
        // Makes the gadget hovered as well as listed, so its destructor has two references to
        // clear.
        app.mGadgets.FindAndHover(10, 10);
        ASSERT_EQ(app.mGadgets.mHovered, &member);
    }
    EXPECT_EQ(app.mGadgets.Count(), 1);
    EXPECT_EQ(app.mGadgets.Get(0), &below);
    EXPECT_EQ(app.mGadgets.mHovered, nullptr);
    // Later walks (update, draw, purge) only meet the living.
    app.Tick();
    app.mGadgets.Purge();
    EXPECT_EQ(below.mSeen.size(), 1u);
    app.mGadgets.Remove(&below);
}

// A gadget whose picture never changes by itself.
class Still : public Gadget {
public:
    bool Animating() override {
        ++mAsked;
        return false;
    }
    int mAsked = 0;
};

TEST(GadgetManager, TreeChangesMarkThePictureOutOfDate) {
    TickApp app;
    // Tells the pacing that the picture is up to date, so that each change below starts from a
    // clean state.
    auto drawn = [&app] { app.Pacer().FrameDrawn(app.mFake.NowMs()); };
    auto* dying = new Still();
    Still kept;
    // The order matters: each entry works on the list the one before it left, and the kill comes
    // last because the gadget is deleted afterwards.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"added", [&] { app.mGadgets.Add(dying); }},
        {"added on top", [&] { app.mGadgets.Add(&kept); }},
        {"removed", [&] { app.mGadgets.Remove(&kept); }},
        {"killed",
         [&] {
             dying->Kill();
             app.mGadgets.Update();
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        drawn();
        // Without this check a mark left over from an earlier change could pass for the effect of
        // this one.
        ASSERT_FALSE(app.Pacer().Changed());
        c.apply();
        EXPECT_TRUE(app.Pacer().Changed());
    }
    app.mGadgets.Update();  // deletes the killed one
}

TEST(GadgetManager, AnimatingAsksEveryGadgetAndTheirChildren) {
    TickApp app;
    Gadget moving;  // gadgets animate unless they say otherwise
    Still first, last, child;
    Still parent;
    // The child is not in the root list, and the parent's own answer does not ask it, so the
    // manager's walk has to go down to it.
    parent.AddChild(&child);
    for (Gadget* g : std::initializer_list<Gadget*>{&first, &moving, &parent, &last}) app.mGadgets.Add(g);
    EXPECT_TRUE(app.mGadgets.Animating());
    EXPECT_EQ(last.mAsked, 1) << "an animating gadget before it does not stop the walk";
    EXPECT_EQ(child.mAsked, 1);

    // With the moving gadget gone each remaining answer is false, and so is the result.
    app.mGadgets.Remove(&moving);
    EXPECT_FALSE(app.mGadgets.Animating());
    parent.RemoveChild(&child);
    for (Gadget* g : std::initializer_list<Gadget*>{&first, &parent, &last}) app.mGadgets.Remove(g);
}

TEST(GadgetManager, AddingTwiceKeepsThePlaceAndEdgesFollowTheHalfOpenRule) {
    TickApp app;
    Counter a, b;
    a.SetRect(Gadget::Rect{10, 10, 20, 20});
    b.SetRect(Gadget::Rect{10, 10, 20, 20});
    EXPECT_EQ(app.mGadgets.Add(&a), 0);
    EXPECT_EQ(app.mGadgets.Add(&b), 1);
    EXPECT_EQ(app.mGadgets.Add(&a), 0) << "already listed: not moved to the top";
    EXPECT_EQ(app.mGadgets.Count(), 2);
    EXPECT_EQ(app.mGadgets.FindAt(10, 10), &b) << "the top gadget wins";
    // The rectangle starts at 10 and is 20 wide, so it covers 10 up to but not including 30.
    EXPECT_EQ(app.mGadgets.FindAt(29.9f, 29.9f), &b);
    EXPECT_EQ(app.mGadgets.FindAt(30, 15), nullptr) << "right edge is outside";
    EXPECT_EQ(app.mGadgets.FindAt(15, 30), nullptr) << "bottom edge is outside";
    // The upper gadget still covers the point but lets the hit through to the one below.
    b.mHitTransparent = true;
    EXPECT_EQ(app.mGadgets.FindAt(10, 10), &a);
    app.mGadgets.Remove(&a);
    app.mGadgets.Remove(&b);
}

// A gadget whose update runs a nested modal loop (a dialog drawn once) must
// not cut short the outer walk over the root list.
class Dialog : public Gadget {};

class Opener : public Counter {
public:
    void Update() override {
        Counter::Update();
        // The nested loop updates the root list, this gadget included, while ShowModal is still
        // running. The flag is set before that call so the second entry does not open another
        // dialog.
        if (mOpened) return;
        mOpened = true;
        // Stored before ShowModal because ModalEnder finds the dialog through this field while the
        // loop runs.
        mDialog = new Dialog();
        mDialog->SetFullScreen();
        mDialog->ShowModal();  // runs until EndModal below
        mReturnedAt = gApp->mUpdateCount;
        mDialog->Kill();
    }
    bool mOpened = false;
    uint32_t mReturnedAt = 0;
    Dialog* mDialog = nullptr;
};

class ModalEnder : public Counter {
public:
    void Update() override {
        Counter::Update();
        // Counts only once a dialog exists and ends the loop on the second nested update. The test
        // is for exactly 2 because mDialog keeps its value after the dialog is killed: later
        // updates go on counting but no longer touch it.
        if (mOpener && mOpener->mDialog && ++mInner == 2) mOpener->mDialog->EndModal(1);
    }
    Opener* mOpener = nullptr;
    int mInner = 0;
};

TEST(GadgetManager, NestedModalLoopLeavesTheOuterWalkWhole) {
    TickApp app;
    Opener opener;
    ModalEnder after;
    after.mOpener = &opener;
    app.mGadgets.Add(&opener);
    app.mGadgets.Add(&after);
    app.Tick();
    // The opener comes first in the list, so its first entry is the update in which the outer walk
    // began.
    const uint32_t outer = opener.mSeen.front();
    const uint32_t back = opener.mReturnedAt;
    ASSERT_GT(back, outer) << "the nested loop ran updates of its own";
    // Updated once in each nested tick, then once more by the outer walk.
    std::vector<uint32_t> expected;
    // If the outer update is 5 and the loop ends in 7, the gadget after the opener sees 6, 7 and
    // then 7 again: it had not yet run in 5, and the outer walk reaches it after the dialog has
    // closed.
    for (uint32_t tick = outer + 1; tick <= back; ++tick) expected.push_back(tick);
    expected.push_back(back);
    EXPECT_EQ(after.mSeen, expected);
    // Gives the manager further updates in which to delete the killed dialog, leaving the opener
    // and the ender.
    app.Tick();
    app.Tick();
    EXPECT_EQ(app.mGadgets.Count(), 2) << "the killed dialog is gone";
    app.mGadgets.Remove(&opener);
    app.mGadgets.Remove(&after);
}

}  // namespace
