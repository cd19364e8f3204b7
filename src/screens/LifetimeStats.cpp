#include "screens/LifetimeStats.h"

#include <algorithm>

#include "core/IOBuffer.h"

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

void LifetimeStats::Add(Slot slot, int32_t amount) {
    if (slot < 0 || slot >= kSlotCount) return;
    int32_t& v = mSlots[static_cast<size_t>(slot)];
    // Counters stop at the top instead of wrapping to a negative number.
    const int64_t sum = static_cast<int64_t>(v) + amount;
    v = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void LifetimeStats::Max(Slot slot, int32_t value) {
    if (slot < 0 || slot >= kSlotCount) return;
    int32_t& v = mSlots[static_cast<size_t>(slot)];
    v = std::max(v, value);
}
