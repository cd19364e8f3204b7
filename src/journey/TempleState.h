#pragma once

#include <array>
#include <cfloat>
#include <cstdint>

#include "journey/Counter.h"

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
    // Frames between a door's floor coming into view and the door opening.
    static constexpr int kOpeningDelay = 50;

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

    // The block's fields in file order (see SaveFields.h): the frame
    // counters are held to 0..Counter::kMax, fades, scrolls and the firework
    // angle to their ranges; a world outside 0..4, a slot outside 0..2 or a
    // float that is not finite fails the read.
    template <class Self, class Fields>
    static void Describe(Self& s, Fields& f) {
        f.Bool(s.mWon);
        f.Bool(s.mShaking);
        f.Bool(s.mReserved);
        f.Bool(s.mContinueDisabled);
        for (size_t i = 0; i < kDoors; ++i) {
            f.Bool(s.mDoorDisabled[i]);
            f.Bool(s.mDoorSealed[i]);
        }
        f.Bool(s.mWorld5Disabled);
        f.Bool(s.mWorld5Sealed);
        f.Bool(s.mOpeningPending);
        f.ClampedInt(s.mWinFrames, 0, Counter::kMax);
        f.ClampedInt(s.mFireworkCountdown, 0, Counter::kMax);
        f.ClampedInt(s.mOutlineCountdown, 0, Counter::kMax);
        f.ClampedInt(s.mOpeningDelay, 0, Counter::kMax);
        f.ClampedInt(s.mFrames, 0, Counter::kMax);
        f.Int(s.mWorld, 0, 4, "temple world");
        f.Int(s.mNextSlot, 0, 2, "next door slot");
        f.Float(s.mFireworkAngle, -FLT_MAX, FLT_MAX, "firework angle");
        f.ClampedFloat(s.mContinueFade, 0.0f, 1.0f);
        f.ClampedFloat(s.mScroll, -kScrollLimit, kScrollLimit);
        f.ClampedFloat(s.mScrollTarget, 0.0f, kScrollLimit);
    }

    void Write(IOBuffer& out) const;
    // Reads into this state; false (and the reader failed) when a field is
    // refused or the rules across fields do not hold (CheckRules). A firework
    // angle outside 0..360 starts again at 0.
    bool Read(CheckedReader& in);
    // What a temple must be to be played on: a won journey is in world 5; a
    // journey not won has its next door open or about to open (otherwise
    // there is nothing to click). False, with the reason in the reader.
    bool CheckRules(CheckedReader& in) const;
    // The temple's floors: the y of world w's floor (0..4) at scroll 0, and
    // the scroll that shows it.
    static float FloorY(int world);
    static float ScrollFor(int world);
    // Door order within a world: the middle door first, then the left, then
    // the right. The group number of a slot, and the slot after one.
    static int GroupOfSlot(int slot) { return slot == 1 ? 1 : slot == 0 ? 2 : 3; }
    static int NextSlot(int slot) { return slot == 1 ? 0 : slot == 0 ? 2 : 1; }
    // The door a player clicks to go on: 3 world + slot, 12 for world 5.
    int NextDoor() const { return mWorld >= 4 ? kDoors : mWorld * 3 + mNextSlot; }
    bool DoorOpen(int index) const {
        return index == kDoors ? !mWorld5Disabled : !mDoorDisabled[static_cast<size_t>(index)];
    }

    bool operator==(const TempleState&) const = default;
};
