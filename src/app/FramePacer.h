#pragma once
#include <cstdint>

// Decides when the main loop draws. Updates keep their fixed 10 ms steps;
// frames follow them at most at the display's refresh rate, and only when
// the picture may differ from the one on screen. A forced frame (a capture,
// a modal loop waiting to be drawn, the catch-up limit) ignores the rate
// cap but still needs a changed picture or a request.
class FramePacer {
public:
    // The rate used when the display does not say.
    static constexpr int kDefaultRefreshHz = 60;

    // 0 or a negative rate means unknown.
    void SetRefreshRate(int hz);
    int RefreshRate() const { return mRefreshHz; }
    double IntervalMs() const { return 1000.0 / mRefreshHz; }

    // The picture may have changed since the last frame.
    void MarkChanged() { mChanged = true; }
    bool Changed() const { return mChanged || mForced; }
    // The next frame is wanted at once, changed or not (screen reads).
    void RequestFrame() { mForced = true; }
    bool Forced() const { return mForced; }

    // A frame is due now: something changed and the cap allows it, or one was
    // requested.
    bool ShouldDraw(uint32_t nowMs) const;
    // Milliseconds until the cap allows the next frame (0 when it does now).
    uint32_t MsUntilAllowed(uint32_t nowMs) const;
    // A frame was drawn at nowMs: the change is shown, and the next frame is
    // allowed one refresh interval after this one's slot. Slots are kept on a
    // steady grid so the average rate is the refresh rate even though frames
    // can only start between whole-millisecond updates; after a gap of more
    // than an interval the grid starts again from now.
    void FrameDrawn(uint32_t nowMs);
    // Forget the grid (after a pause of the loop): the next frame may come at once.
    void Reset() { mHaveSlot = false; }

private:
    // Signed milliseconds from the next slot to nowMs (positive: slot passed).
    double SincePermitted(uint32_t nowMs) const;

    int mRefreshHz = kDefaultRefreshHz;
    bool mChanged = true;
    bool mForced = false;
    bool mHaveSlot = false;
    uint32_t mBaseMs = 0;    // time of the grid's first slot
    double mNextOffset = 0;  // next slot, in ms after mBaseMs
};
