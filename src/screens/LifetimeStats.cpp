#include "screens/LifetimeStats.h"

#include <algorithm>

#include "core/IOBuffer.h"

void LifetimeStats::Load(const std::string& path) {
    IOBuffer file;
    file.LoadFile(String(path.c_str()));
    // Past the end the buffer answers 0, which is what a missing slot holds.
    for (int32_t& slot : mSlots) slot = file.ReadInt();
}

bool LifetimeStats::Save(const std::string& path) const {
    IOBuffer file;
    for (int32_t slot : mSlots) file.WriteInt(slot);
    return file.SaveFile(String(path.c_str()));
}

void LifetimeStats::Add(Stat stat, int32_t amount) {
    const int slot = static_cast<int>(stat);
    if (slot < 0 || slot >= kSlotCount) return;
    int32_t& v = mSlots[static_cast<size_t>(slot)];
    // Counters stop at the top instead of wrapping to a negative number.
    const int64_t sum = static_cast<int64_t>(v) + amount;
    v = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void LifetimeStats::Max(Stat stat, int32_t value) {
    const int slot = static_cast<int>(stat);
    if (slot < 0 || slot >= kSlotCount) return;
    int32_t& v = mSlots[static_cast<size_t>(slot)];
    v = std::max(v, value);
}
