#include "app/FramePacer.h"

#include <cmath>

void FramePacer::SetRefreshRate(int hz) {
    const int rate = hz > 0 ? hz : kDefaultRefreshHz;
    if (rate == mRefreshHz) return;
    mRefreshHz = rate;
    mHaveSlot = false;
}

double FramePacer::SincePermitted(uint32_t nowMs) const {
    // Unsigned difference first: the clock may wrap.
    const double since = static_cast<double>(static_cast<int32_t>(nowMs - mBaseMs));
    return since - mNextOffset;
}

bool FramePacer::ShouldDraw(uint32_t nowMs) const {
    if (mForced) return true;
    if (!mChanged) return false;
    return MsUntilAllowed(nowMs) == 0;
}

uint32_t FramePacer::MsUntilAllowed(uint32_t nowMs) const {
    if (!mHaveSlot) return 0;
    const double wait = -SincePermitted(nowMs);
    if (wait <= 0) return 0;
    return static_cast<uint32_t>(std::ceil(wait));
}

void FramePacer::FrameDrawn(uint32_t nowMs) {
    mChanged = false;
    mForced = false;
    const double interval = IntervalMs();
    if (mHaveSlot) {
        const double since = SincePermitted(nowMs);
        // On the grid, or late by less than an interval: keep the grid, so a
        // frame that had to wait for an update boundary does not push every
        // later one back. Early frames (forced) move the next slot on as well.
        if (since < interval) {
            mNextOffset += interval;
            if (mNextOffset - static_cast<double>(static_cast<int32_t>(nowMs - mBaseMs)) > interval)
                mNextOffset = static_cast<double>(static_cast<int32_t>(nowMs - mBaseMs)) + interval;
            if (mNextOffset > 1e6) {
                // Keep the offsets small so the doubles stay exact.
                const uint32_t whole = static_cast<uint32_t>(mNextOffset);
                mBaseMs += whole;
                mNextOffset -= whole;
            }
            return;
        }
    }
    mHaveSlot = true;
    mBaseMs = nowMs;
    mNextOffset = interval;
}
