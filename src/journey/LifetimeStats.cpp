#include "journey/LifetimeStats.h"

#include <algorithm>

#include "core/IOBuffer.h"
#include "journey/Counter.h"

void LifetimeStats::Load(const std::string& path, size_t maxBytes) {
    IOBuffer file;
    file.LoadFile(String(path.c_str()), maxBytes);
    // Past the end the buffer answers 0, which is what a missing slot holds.
    for (int32_t& slot : mSlots) slot = std::clamp(file.ReadInt(), 0, Counter::kMax);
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
    v = Counter::Add(v, amount);
}

void LifetimeStats::Max(Stat stat, int32_t value) {
    const int slot = static_cast<int>(stat);
    if (slot < 0 || slot >= kSlotCount) return;
    int32_t& v = mSlots[static_cast<size_t>(slot)];
    v = std::clamp(std::max(v, value), 0, Counter::kMax);
}
