#include "journey/LifetimeStats.h"

#include <algorithm>

#include "core/IOBuffer.h"
#include "journey/Counter.h"

namespace {

const char* const kLabels[LifetimeStats::kSlotCount] = {"Levels Cleared",
                                                        "Bonuses Caught",
                                                        "Glorbs Popped",
                                                        "Largest Combo",
                                                        "Robots Cleared",
                                                        "Largest Group Popped",
                                                        "Combo Count",
                                                        "Glorbs Launched",
                                                        "Switches Made",
                                                        "Missed Shots",
                                                        "",
                                                        "",
                                                        "",
                                                        "Extra Lives Earned"};

}  // namespace

LifetimeStats::Slot LifetimeStats::SlotOf(const char* label) {
    if (label == nullptr || label[0] == 0) return kSlotCount;
    for (int i = 0; i < kSlotCount; ++i)
        if (std::string(kLabels[i]) == label) return static_cast<Slot>(i);
    return kSlotCount;
}

const char* LifetimeStats::Label(Slot slot) {
    if (slot < 0 || slot >= kSlotCount || slot == kMissedShots) return "";
    return kLabels[slot];
}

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

void LifetimeStats::Add(Slot slot, int32_t amount) {
    if (slot < 0 || slot >= kSlotCount) return;
    int32_t& v = mSlots[static_cast<size_t>(slot)];
    // Counters stop at the top instead of wrapping to a negative number.
    v = Counter::Add(v, amount);
}

void LifetimeStats::Max(Slot slot, int32_t value) {
    if (slot < 0 || slot >= kSlotCount) return;
    int32_t& v = mSlots[static_cast<size_t>(slot)];
    v = std::clamp(std::max(v, value), 0, Counter::kMax);
}
