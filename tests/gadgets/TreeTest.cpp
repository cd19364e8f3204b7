// The tree itself: Init once, update order and delay, drawing with clipping
// and origins, the wheel, and the modal loop that ends on a drawn frame.
#include <gtest/gtest.h>

#include "GadgetTestSupport.h"
#include "gadgets/GadgetManager.h"
#include "graphics/Graphics.h"

namespace {

using Log = std::vector<std::string>;

// Writes a labelled line into a shared log for each call it receives, so one list shows the order
// across several gadgets. The log is held by reference and must outlive the recorder. Draw also
// copies the clip and origin in force at that moment, because they are restored before the test
// can look.
class Recorder : public Gadget {
public:
    Recorder(Log& log, std::string label) : mLog(log), mLabel(std::move(label)) {}
    void Init() override { mLog.push_back(mLabel + " init"); }
    void Update() override { mLog.push_back(mLabel + " update"); }
    void Draw() override {
        mLog.push_back(mLabel + " draw");
        mClipSeen = gGraphics.mClipRect;
        mOriginX = gGraphics.mOrigin.x;
        mOriginY = gGraphics.mOrigin.y;
    }
    void DrawOverlay() override { mLog.push_back(mLabel + " overlay"); }
    void OnWheel(int d) override { mLog.push_back(mLabel + " wheel " + std::to_string(d)); }
    Log& mLog;
    std::string mLabel;
    Rect mClipSeen;
    float mOriginX = 0, mOriginY = 0;
};

TEST(Tree, InitOnceChildrenFirstAndUpdateDelay) {
    Log log;
    GadgetManager root;
    Recorder parent(log, "P");
    Recorder child(log, "C");
    parent.AddChild(&child);
    root.Add(&parent);
    parent.mUpdateDelay = 2;
    // A delay of 2 on the parent uses up the first two passes for the child as well, so three
    // passes give a single update of each, the child before the parent.
    for (int i = 0; i < 3; ++i) root.Update();
    EXPECT_EQ(log, (Log{"P init", "C init", "C update", "P update"}));
    EXPECT_EQ(parent.mUpdateCount, 1);
    EXPECT_EQ(child.mParent, &parent);

    // Paused gadgets are drawn but not updated.
    log.clear();
    parent.Pause();
    root.Update();
    root.Draw();
    EXPECT_EQ(log, (Log{"P draw", "C draw", "C overlay", "P overlay"}));
    parent.Resume();
    // One Resume too many must leave the count at 0, not take it to -1.
    parent.Resume();
    EXPECT_EQ(parent.mPauseCount, 0);
    // The recorders were declared after root and are destroyed before it, so the parent is taken
    // out while everything still exists.
    root.Remove(&parent);
}

TEST(Tree, ChildrenAreClippedToTheirParent) {
    Log log;
    GadgetManager root;
    Recorder parent(log, "P");
    Recorder clipped(log, "clipped");
    Recorder free(log, "free");
    Recorder hidden(log, "hidden");
    parent.SetRect(Gadget::Rect{100, 100, 200, 100});
    clipped.SetRect(Gadget::Rect{150, 50, 100, 100});  // past the parent's right and bottom edges
    free.SetRect(Gadget::Rect{-20, 10, 30, 30});
    free.mClip = false;
    hidden.mHidden = true;
    parent.AddChild(&clipped);
    parent.AddChild(&free);
    parent.AddChild(&hidden);
    root.Add(&parent);
    gGraphics.mOrigin = Graphics::Point{};
    root.Draw();
    // The parent's origin is added to the child's: 100 + 150 = 250 and 100 + 50 = 150. The child
    // would reach to (350, 250), but the parent ends at (300, 200), which leaves 50 x 50.
    EXPECT_EQ(clipped.mClipSeen, (Rect{250, 150, 50, 50}));
    EXPECT_EQ(clipped.mOriginX, 250.0f);
    EXPECT_EQ(clipped.mOriginY, 150.0f);
    EXPECT_EQ(free.mClipSeen, (Rect{100, 100, 200, 100})) << "unclipped, but still inside a clipping parent";
    EXPECT_EQ(parent.mClipSeen, (Rect{100, 100, 200, 100}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "hidden draw"), 0);
    EXPECT_EQ(gGraphics.mOrigin.x, 0.0f) << "origins are restored";
    float sx = 0, sy = 0;
    clipped.GetScreenPosition(sx, sy);
    EXPECT_EQ(sx, 250.0f);
    EXPECT_EQ(sy, 150.0f);
    root.Remove(&parent);
}

TEST(Tree, WheelGoesToTheWheelGadgetEvenWhenDisabled) {
    TestApp app;
    Log log;
    Recorder g(log, "g");
    g.mDisabled = true;
    g.TakeWheel();
    EXPECT_EQ(app.mWheelGadget, nullptr) << "a disabled gadget cannot take the wheel";
    g.mDisabled = false;
    g.TakeWheel();
    g.mDisabled = true;
    // The wheel amount travels in the upper 16 bits. As unsigned, -120 is 0xFFFFFF88; shifted it
    // becomes 0xFF880000, whose upper half read as a signed 16-bit number is -120 again.
    app.Send(Msg::MouseWheel, 0, 0, static_cast<uint32_t>(-120) << 16);
    app.Tick();
    EXPECT_EQ(log, (Log{"g wheel -120"}));
    g.ReleaseWheel();
    EXPECT_EQ(app.mWheelGadget, nullptr);
}

TEST(Tree, RunUntilDrawnEndsAfterOneDrawnFrame) {
    TestApp app;
    Log log;
    // Allocated with new because Kill at the end leaves the deletion to the application, which a
    // local could not survive.
    auto* g = new Recorder(log, "g");
    app.mGadgets.Add(g);
    EXPECT_EQ(g->RunUntilDrawn(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "g draw"), 1);
    // The stop request and the modal depth must both be back at rest. The depth is static, so a
    // leftover would carry over into later tests.
    EXPECT_FALSE(g->mEndModalOnDraw);
    EXPECT_EQ(Gadget::sModalDepth, 0);
    g->Kill();
}

}  // namespace
