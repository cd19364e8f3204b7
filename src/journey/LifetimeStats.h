#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/Stat.h"

// The current profile's lifetime statistics: the counters (Stat) kept
// across games in the profile's "Stats.DAT" (one little-endian int32 per
// counter in slot order, nothing else). A short or missing file gives 0 for every slot it
// does not hold; a longer one is read up to the fourteenth counter.
struct LifetimeStats {
    static constexpr int kSlotCount = StatTable::kCount;
    static constexpr int kFileBytes = kSlotCount * 4;

    std::array<int32_t, kSlotCount> mSlots{};

    // Reads the file (path in the framework's form); missing slots become 0,
    // a file longer than maxBytes is not read (every slot 0), and each slot
    // is held to 0..Counter::kMax.
    void Load(const std::string& path, size_t maxBytes = 64 * 1024);
    // Replaces the file atomically; false when it could not be written.
    bool Save(const std::string& path) const;
    // Both hold the counter to 0..Counter::kMax.
    void Add(Stat stat, int32_t amount);
    void Max(Stat stat, int32_t value);
    int32_t Get(Stat stat) const { return mSlots[static_cast<size_t>(stat)]; }
};
