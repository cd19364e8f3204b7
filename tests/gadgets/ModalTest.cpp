// Modal loops: walks of the gadget lists that a nested loop re-enters, kills
// and restrictions inside them, and the message box answered by a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "GadgetTestSupport.h"
#include "gadgets/GadgetManager.h"
#include "gadgets/InfoBox.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/Sprite.h"
#include "support/TempFolder.h"

namespace {

using Log = std::vector<std::string>;

class Counter : public Gadget {
public:
    Counter(Log& log, std::string label, bool* deleted = nullptr)
        : mLog(log), mLabel(std::move(label)), mDeleted(deleted) {}
    ~Counter() override {
        if (mDeleted) *mDeleted = true;
    }
    void Update() override { mLog.push_back(mLabel); }
    Log& mLog;
    std::string mLabel;
    bool* mDeleted;
};

// A dialog that kills a victim in its first update and answers in its third.
class Dialog : public Counter {
public:
    using Counter::Counter;
    void Update() override {
        Counter::Update();
        if (mUpdateCount == 0 && mVictim) mVictim->Kill();
        if (mUpdateCount == 2) EndModal(7);
    }
    Gadget* mVictim = nullptr;
};

// Kills itself, then waits for a dialog from inside its own update.
class Opener : public Counter {
public:
    using Counter::Counter;
    void Update() override {
        if (mUpdateCount > 0) return;
        Kill();
        auto* dialog = new Dialog(mLog, "D");
        dialog->mVictim = mVictim;
        mResult = dialog->ShowModal();
        dialog->Kill();
        mDeletedDuringLoop = *mDeleted;
        mLog.push_back("M back");
    }
    Gadget* mVictim = nullptr;
    int mResult = 0;
    bool mDeletedDuringLoop = true;
};

TEST(Modal, NestedLoopKeepsTheOuterWalkAndKilledGadgetsValid) {
    TestApp app;
    Log log;
    bool openerDeleted = false, victimDeleted = false;
    auto* a = new Counter(log, "A");
    auto* m = new Opener(log, "M", &openerDeleted);
    auto* b = new Counter(log, "B", &victimDeleted);
    auto* c = new Counter(log, "C");
    m->mVictim = b;
    for (Gadget* g :
         {static_cast<Gadget*>(a), static_cast<Gadget*>(m), static_cast<Gadget*>(b), static_cast<Gadget*>(c)})
        app.mGadgets.Add(g);

    app.Tick();
    EXPECT_EQ(m->mResult, 7);
    EXPECT_FALSE(m->mDeletedDuringLoop) << "the opener was killed before its loop but is still valid in it";
    EXPECT_FALSE(victimDeleted) << "nothing buried is deleted while a loop runs";
    // Inside the loop: A, C and the dialog run; B until the dialog kills it.
    // After it, the outer walk goes on after M: B is gone, C runs once more.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "A");
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"M back", "C"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "B"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "D"), 3);

    app.Tick();
    EXPECT_TRUE(openerDeleted);
    EXPECT_TRUE(victimDeleted);
    EXPECT_EQ(app.mGadgets.Count(), 2);
    a->Kill();
    c->Kill();
    app.Tick();
    app.Tick();
}

// Restricts its manager to itself in its first update and lifts it in the second.
class Restrictor : public Counter {
public:
    Restrictor(Log& log, GadgetManager& manager) : Counter(log, "X"), mManager(manager) {}
    void Update() override {
        Counter::Update();
        if (mUpdateCount == 0) mManager.RestrictTo(this);
        if (mUpdateCount == 1) mManager.RestrictTo(nullptr);
    }
    GadgetManager& mManager;
};

TEST(Modal, RestrictionDuringAWalkNeitherRepeatsNorSkips) {
    GadgetManager manager;
    Log log;
    Counter a(log, "A"), b(log, "B");
    Restrictor x(log, manager);
    manager.Add(&a);
    manager.Add(&x);
    manager.Add(&b);
    Log frames;
    for (int i = 0; i < 3; ++i) {
        log.clear();
        manager.Update();
        std::string line;
        for (const std::string& s : log) line += s;
        frames.push_back(line);
    }
    EXPECT_EQ(frames, (Log{"AX", "XB", "AXB"}));
    // Gadgets added while restricted stay on top after the restriction.
    Counter late(log, "L");
    manager.RestrictTo(&a);
    manager.Add(&late);
    manager.RestrictTo(nullptr);
    ASSERT_EQ(manager.Count(), 4);
    EXPECT_EQ(manager.GetGadget(3), &late);
    for (Gadget* g :
         {static_cast<Gadget*>(&a), static_cast<Gadget*>(&x), static_cast<Gadget*>(&b), static_cast<Gadget*>(&late)})
        manager.Remove(g);
}

// The dialog itself waits for a click on one of its buttons: keys and text
// do not answer it, and it is gone once it has answered.
TEST(Modal, MessageBoxAnsweredByAScriptedClick) {
    const std::string old = std::filesystem::current_path().string();
    if (!EnterGameFolder()) GTEST_SKIP() << "no generated game data";
    TempFolder folder;
    struct Case {
        const char* kind;
        bool second;  // click NO
        int result;
    };
    for (const Case& c : {Case{"YESNO", false, 1}, Case{"yesNo", true, 0}, Case{"OK", false, 1}}) {
        TestApp app;
        const Sprite* shape = ResourceCatalog::Shared().GetSprite("Graphics\\DialogBox\\OK1");
        ASSERT_NE(shape, nullptr);
        ASSERT_GT(shape->Width(), 0);
        const bool yesNo = std::string(c.kind) != "OK";
        const int left = !yesNo ? 358 : c.second ? 443 : 273;
        const int x = left + shape->Width() / 2, y = 50 + 429 + shape->Height() / 2;
        const std::string script = folder / "box.txt";
        std::ofstream(script) << "3 move 400 300\n5 key Return\n6 text y\n20 click " << x << " " << y << "\n";
        app.SetOptions(App::ParseOptions({"--script", script}));
        InfoBox* box = new InfoBox(yesNo);
        box->SetText("WOULD YOU LIKE TO CONTINUE YOUR GAME AT THE DOOR WHERE YOU LEFT OFF?");
        EXPECT_EQ(box->ShowModal(), c.result) << c.kind;
        box->Kill();
        EXPECT_GE(app.mUpdateCount, 20u) << "keys do not answer the box";
        app.Tick();
        app.Tick();
        EXPECT_EQ(app.mGadgets.Count(), 0) << "the box is killed and deleted";
    }
    std::filesystem::current_path(old);
}

// In an automated run (a script, a tick limit, no display) the game's own
// question never waits: it is answered OK, or No for a yes/no question, on
// the spot and leaves nothing on screen.
TEST(Modal, MessageBoxInAnAutomatedRunNeverWaits) {
    const std::string old = std::filesystem::current_path().string();
    if (!EnterGameFolder()) GTEST_SKIP() << "no generated game data";
    TempFolder folder;
    const std::string script = folder / "none.txt";
    std::ofstream(script) << "# nothing\n";
    for (const auto& [kind, result] : {std::pair{"YESNO", 0}, std::pair{"OK", 1}}) {
        TestApp app;
        app.SetOptions(App::ParseOptions({"--script", script}));
        const uint32_t before = app.mUpdateCount;
        EXPECT_EQ(app.ShowMessageBox("Are you sure?", "CONTINUE?", kind), result) << kind;
        EXPECT_EQ(app.mUpdateCount, before) << kind;
        EXPECT_EQ(app.mGadgets.Count(), 0) << kind;
    }
    std::filesystem::current_path(old);
}

}  // namespace
