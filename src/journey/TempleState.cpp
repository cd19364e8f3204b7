/*
 * Saves, restores and checks the temple's state, and maps each world to its floor height and
 * scroll. Read fills a spare state, so a refusal leaves this one alone.
 */
#include "journey/TempleState.h"

#include <algorithm>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "journey/SaveFields.h"

namespace {

constexpr float kFloorY[5] = {423, 76, -269, -609, -987};

}  // namespace

float TempleState::FloorY(int world) { return kFloorY[std::clamp(world, 0, 4)]; }

// World 1 gives 350 - 76 = 274; world 0 would give -73 and is held at 0.
float TempleState::ScrollFor(int world) { return std::max(0.0f, 350.0f - FloorY(world)); }

void TempleState::Write(IOBuffer& out) const {
    SaveWriter w(out, 1);
    Describe(*this, w);
}

bool TempleState::Read(CheckedReader& in) {
    TempleState s;
    SaveReader r(in, 1);
    Describe(s, r);
    if (s.mFireworkAngle < 0.0f || s.mFireworkAngle > 360.0f) s.mFireworkAngle = 0.0f;
    if (!in.Ok() || !s.CheckRules(in)) return false;
    *this = s;
    return true;
}

bool TempleState::CheckRules(CheckedReader& in) const {
    if (mWon && mWorld != 4) in.Fail("a won journey outside world 5");
    else if (!mWon && !mOpeningPending && !DoorOpen(NextDoor())) in.Fail("the temple has no door to go on");
    return in.Ok();
}
