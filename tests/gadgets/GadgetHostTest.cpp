/*
 * Checks what gadgets ask of their host by installing a recording one in place of an application.
 * State such as capture, focus and hover lands in plain fields, while requests such as cancelling
 * the pointer are written down in order. The probes write the events they receive into a log, so a
 * test drives a gadget directly and then compares both records. Modal loops run through the host's
 * Step, where a callback decides when they end. The last test runs with no host installed.
 */
#include "gadgets/GadgetHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gadgets/Gadget.h"
#include "gadgets/Oscillator.h"
#include "input/MouseButton.h"
#include "platform/CursorSet.h"
#include "support/GadgetProbe.h"

namespace {

// Keeps the pointer, focus and wheel state the way an application does and
// writes down the calls that are requests rather than state.
class RecordingGadgetHost : public GadgetHost {
public:
    float PointerX() const override { return mX; }
    float PointerY() const override { return mY; }
    bool PointerInside() const override { return true; }
    void ResendPointer() override { mCalls.push_back("resend"); }
    Gadget* Capture() const override { return mCapture; }
    void SetCapture(Gadget* gadget) override { mCapture = gadget; }
    void SetDragging(bool dragging) override { mDragging = dragging; }
    void SetHover(Gadget* gadget) override { mHover = gadget; }
    // Only the gadget that is hovered now can clear the hover, so one that goes away late does not
    // wipe out its successor's.
    void ClearHover(Gadget* gadget) override {
        if (mHover == gadget) mHover = nullptr;
    }
    // Only written down: it does not set mInCancel, which a test sets by hand when it needs a
    // cancel in progress.
    void CancelPointer() override { mCalls.push_back("cancel"); }
    void PostCancelPointer() override { mCalls.push_back("post cancel"); }
    bool InCancel() const override { return mInCancel; }
    void ReleaseButton(int x, int y, int button) override {
        mCalls.push_back("release " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(button));
    }
    void SetCursor(int cursor) override { mCursor = cursor; }
    void UpdateCursor() override { mCalls.push_back("update cursor"); }
    Gadget* Focus() const override { return mFocus; }
    void SetFocus(Gadget* gadget) override { mFocus = gadget; }
    Gadget* WheelTarget() const override { return mWheel; }
    void SetWheelTarget(Gadget* gadget) override { mWheel = gadget; }
    void ShowOnTop(Gadget* gadget) override { mOnTop.push_back(gadget); }
    void Step() override {
        // Counted before the callback runs, so the callback sees 1 on the first step and can end
        // the loop from within that step.
        ++mSteps;
        if (mOnStep) mOnStep(mSteps);
    }
    bool QuitRequested() const override { return mQuit; }
    uint32_t UpdateCount() const override { return mSteps; }
    void AddObject(Object* object) override { mObjects.push_back(object); }
    void RemoveObject(Object* object) override { std::erase(mObjects, object); }
    bool OpenURL(const std::string& address) override {
        mCalls.push_back("open " + address);
        return true;
    }

    float mX = 0, mY = 0;
    Gadget* mCapture = nullptr;
    Gadget* mHover = nullptr;
    Gadget* mFocus = nullptr;
    Gadget* mWheel = nullptr;
    bool mDragging = false;
    bool mInCancel = false;
    bool mQuit = false;
    // Stays -1 until a gadget sets a cursor.
    int mCursor = -1;
    uint32_t mSteps = 0;
    // May be empty. A test that enters a modal loop uses it to call EndModal or set mQuit, since
    // Step does nothing else that could end the loop.
    std::function<void(uint32_t)> mOnStep;
    std::vector<Gadget*> mOnTop;
    std::vector<Object*> mObjects;
    std::vector<std::string> mCalls;
};

// Installs the host for one test and takes it out again.
class GadgetHostTest : public ::testing::Test {
protected:
    void SetUp() override { SetGadgetHost(&mHost); }
    // Gadgets local to a test body are destroyed before this, while the host is still installed.
    // The press count is static and would otherwise carry a press that was never released, as in
    // the modal test, into the next test.
    void TearDown() override {
        SetGadgetHost(nullptr);
        Gadget::sPressCount = 0;
    }
    RecordingGadgetHost mHost;
    std::vector<std::string> mLog;
};

}  // namespace

TEST_F(GadgetHostTest, APressCapturesThePointerAndADragBeginsPastTheThreshold) {
    // Made on the heap so that the test can delete it halfway and look at what the host still
    // holds.
    auto* probe = new Probe(mLog, "p");
    probe->SetRect(Gadget::Rect{0, 0, 100, 100});
    probe->UsePointerCursor();
    probe->MouseDown(10, 10, kMouseLeft);
    EXPECT_EQ(mHost.mCapture, probe);
    probe->MouseDrag(12, 10);  // within the two-pixel threshold
    // 10 units from the press is past the threshold. The drag start is reported here, at 20,10,
    // and not at the press point; the earlier move to 12,10 leaves no entry at all.
    probe->MouseDrag(20, 10);
    EXPECT_EQ(mHost.mCursor, CursorSet::Pointer);
    probe->MouseUp(20, 10, kMouseLeft);
    // Releasing the button during a drag ends the drag first and reports the release after it.
    const std::vector<std::string> expected = {"p down 10,10 -1", "p dragstart 20,10", "p drag 20,10",
                                               "p dragend 20,10", "p up 20,10 -1"};
    EXPECT_EQ(mLog, expected);
    // A second gadget's press leaves the capture where it is.
    Probe other(mLog, "q");
    other.MouseDown(1, 1, kMouseLeft);
    // The capture also outlasts the first gadget's own MouseUp; in this test only its deletion
    // clears it.
    EXPECT_EQ(mHost.mCapture, probe);
    other.MouseUp(1, 1, kMouseLeft);
    // A gadget that goes away gives back everything it held.
    probe->TakeFocus();
    probe->TakeWheel();
    probe->MouseEnter();
    EXPECT_EQ(mHost.mFocus, probe);
    EXPECT_EQ(mHost.mWheel, probe);
    EXPECT_EQ(mHost.mHover, probe);
    delete probe;
    EXPECT_EQ(mHost.mCapture, nullptr);
    EXPECT_EQ(mHost.mFocus, nullptr);
    EXPECT_EQ(mHost.mWheel, nullptr);
    EXPECT_EQ(mHost.mHover, nullptr);
}

TEST_F(GadgetHostTest, ADragTheGadgetBeginsItselfStartsAtThePointer) {
    Probe probe(mLog, "p");
    mHost.mX = 30;
    mHost.mY = 40;
    // No press comes before this, so the position can only come from the host. EndDrag asks again,
    // which is why the end shows the new x of 35.
    probe.BeginDrag();
    EXPECT_EQ(mHost.mCapture, &probe);
    EXPECT_TRUE(mHost.mDragging);
    mHost.mX = 35;
    probe.EndDrag();
    EXPECT_FALSE(mHost.mDragging);
    const std::vector<std::string> expected = {"p dragstart 30,40", "p dragend 35,40"};
    EXPECT_EQ(mLog, expected);
}

TEST_F(GadgetHostTest, AModalLoopShowsTheGadgetOnTopAndStepsUntilItEnds) {
    Probe dialog(mLog, "dialog");
    Probe button(mLog, "button");
    button.MouseDown(1, 1, kMouseLeft);  // a press still held when the dialog opens
    mHost.mOnStep = [&](uint32_t step) {
        if (step == 3) dialog.EndModal(7);
    };
    // The value handed to EndModal in the third step comes back as the result.
    EXPECT_EQ(dialog.ShowModal(), 7);
    EXPECT_EQ(mHost.mSteps, 3u);
    ASSERT_EQ(mHost.mOnTop.size(), 1u);
    EXPECT_EQ(mHost.mOnTop[0], &dialog);
    // The other gadget's held press is released far outside the screen before the pointer is
    // cancelled, so the order of the two entries matters.
    const std::vector<std::string> calls = {"release -9999,-9999 -1", "cancel"};
    EXPECT_EQ(mHost.mCalls, calls);
    // Quitting ends a modal loop too.
    mHost.mSteps = 0;
    // Nothing calls EndModal this time; the quit flag set in step 2 has to stop the loop before a
    // third step.
    mHost.mOnStep = [&](uint32_t step) { mHost.mQuit = step == 2; };
    dialog.RunModal();
    EXPECT_EQ(mHost.mSteps, 2u);
}

TEST_F(GadgetHostTest, NotificationsDuringACancelAreDropped) {
    struct Listener : Gadget {
        void Notify(Object*) override { ++heard; }
        int heard = 0;
    } listener;
    // The gadget is its own listener. This first call shows that notifications do arrive outside a
    // cancel, so the unchanged count afterwards means something.
    listener.SendNotify(&listener);
    mHost.mInCancel = true;
    listener.SendNotify(&listener);
    EXPECT_EQ(listener.heard, 1);
}

TEST_F(GadgetHostTest, AnOscillatorListsItselfForItsLifetime) {
    {
        // The constructor and destructor do the listing, so the inner block is needed to see the
        // list empty again.
        Oscillator oscillator;
        ASSERT_EQ(mHost.mObjects.size(), 1u);
        EXPECT_EQ(mHost.mObjects[0], &oscillator);
    }
    EXPECT_TRUE(mHost.mObjects.empty());
}

// Uses no fixture, so no host is set. The drag goes 30 past the press but leaves no entry, because
// without a host there is no capture.
TEST(GadgetsWithoutAHost, CaptureNothingAndRunNoModalLoop) {
    ASSERT_EQ(CurrentGadgetHost(), nullptr);
    std::vector<std::string> log;
    Probe probe(log, "p");
    probe.MouseDown(10, 10, kMouseLeft);
    probe.MouseDrag(40, 10);
    probe.MouseUp(40, 10, kMouseLeft);
    probe.TakeFocus();
    // The result is stored even though no loop is running, and RunModal then returns it at once
    // without taking a step.
    probe.EndModal(4);
    EXPECT_EQ(probe.RunModal(), 4);
    const std::vector<std::string> expected = {"p down 10,10 -1", "p up 40,10 -1"};
    EXPECT_EQ(log, expected);
}
