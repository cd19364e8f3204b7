/*
 * Saves the temple's state as a plain run of values and reads it back. The stream carries no field
 * names, so Write and Read must name the same fields in the same order and with the same types; a
 * change to one needs the same change in the other.
 */
#include "screens/TempleState.h"

#include <algorithm>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"

void TempleState::Write(IOBuffer& out) const {
    out.WriteBool(mWon);
    out.WriteBool(mShaking);
    out.WriteBool(mReserved);
    out.WriteBool(mContinueDisabled);
    // The two flags alternate door by door, rather than one whole array after the other.
    for (int i = 0; i < kDoors; ++i) {
        out.WriteBool(mDoorDisabled[static_cast<size_t>(i)]);
        out.WriteBool(mDoorSealed[static_cast<size_t>(i)]);
    }
    out.WriteBool(mWorld5Disabled);
    out.WriteBool(mWorld5Sealed);
    out.WriteBool(mOpeningPending);
    out.WriteInt(mWinFrames);
    out.WriteInt(mFireworkCountdown);
    out.WriteInt(mOutlineCountdown);
    out.WriteInt(mOpeningDelay);
    out.WriteInt(mFrames);
    out.WriteInt(mWorld);
    out.WriteInt(mNextSlot);
    out.WriteFloat(mFireworkAngle);
    out.WriteFloat(mContinueFade);
    out.WriteFloat(mScroll);
    out.WriteFloat(mScrollTarget);
}

bool TempleState::Read(CheckedReader& in) {
    // Everything is read into a local copy, so a failed read leaves the current state untouched.
    TempleState s;
    s.mWon = in.Bool();
    s.mShaking = in.Bool();
    s.mReserved = in.Bool();
    s.mContinueDisabled = in.Bool();
    for (int i = 0; i < kDoors; ++i) {
        s.mDoorDisabled[static_cast<size_t>(i)] = in.Bool();
        s.mDoorSealed[static_cast<size_t>(i)] = in.Bool();
    }
    s.mWorld5Disabled = in.Bool();
    s.mWorld5Sealed = in.Bool();
    s.mOpeningPending = in.Bool();
    // Negative counters become 0 instead of failing the read; mFrames below is taken as it comes.
    s.mWinFrames = std::max(0, in.Int());
    s.mFireworkCountdown = std::max(0, in.Int());
    s.mOutlineCountdown = std::max(0, in.Int());
    s.mOpeningDelay = std::max(0, in.Int());
    s.mFrames = in.Int();
    s.mWorld = in.IntIn(0, 4, "temple world");
    s.mNextSlot = in.IntIn(0, 2, "next door slot");
    s.mFireworkAngle = in.Float();
    s.mContinueFade = std::clamp(in.Float(), 0.0f, 1.0f);
    // The scroll may be negative but its target may not: a stored -20 stays as the scroll and
    // becomes 0 as the target.
    s.mScroll = std::clamp(in.Float(), -kScrollLimit, kScrollLimit);
    s.mScrollTarget = std::clamp(in.Float(), 0.0f, kScrollLimit);
    // An angle out of range is reset, not wrapped: 400 becomes 0, not 40.
    if (s.mFireworkAngle < 0.0f || s.mFireworkAngle > 360.0f) s.mFireworkAngle = 0.0f;
    if (!in.Ok()) return false;
    *this = s;
    return true;
}
