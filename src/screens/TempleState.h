#pragma once

#include <array>
#include <cstdint>

class CheckedReader;
class IOBuffer;

// What the temple screen keeps of a journey: which doors are open or still
// sealed, where the journey has got to (world and next door slot), the
// scroll, and the winning sequence's counters. It is the temple's block of
// the saved journey, written and read back in one fixed order.
struct TempleState {
    static constexpr int kDoors = 12;  // worlds 1 to 4, slots 0 to 2
    // The scroll at which the fifth floor is in view, where a journey starts.
    static constexpr float kTopScroll = 1337.0f;
    // Scrolls beyond this show nothing of the temple; a save is kept within it.
    static constexpr float kScrollLimit = 10000.0f;

    bool mWon = false;
    bool mShaking = false;
    bool mReserved = false;
    bool mContinueDisabled = true;
    std::array<bool, kDoors> mDoorDisabled;
    std::array<bool, kDoors> mDoorSealed;
    bool mWorld5Disabled = true;
    bool mWorld5Sealed = true;
    bool mOpeningPending = true;
    int32_t mWinFrames = 0;
    int32_t mFireworkCountdown = 0;
    int32_t mOutlineCountdown = 0;
    int32_t mOpeningDelay = 50;
    int32_t mFrames = 0;
    int32_t mWorld = 0;
    int32_t mNextSlot = 1;
    float mFireworkAngle = 0.0f;
    float mContinueFade = 0.0f;
    float mScroll = kTopScroll;
    float mScrollTarget = 0.0f;

    TempleState() {
        mDoorDisabled.fill(true);
        mDoorSealed.fill(true);
    }

    void Write(IOBuffer& out) const;
    // Reads into this state; false (and the reader failed) when a value is
    // impossible: a world outside 0..4, a slot outside 0..2, a float that is
    // not finite. Fades and angles are kept in their ranges.
    bool Read(CheckedReader& in);

    bool operator==(const TempleState&) const = default;
};
