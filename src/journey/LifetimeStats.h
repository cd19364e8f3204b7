#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The current profile's lifetime statistics: fourteen counters kept across
// games in the profile's "Stats.DAT" (fourteen little-endian int32 in slot
// order, nothing else). A short or missing file gives 0 for every slot it
// does not hold; a longer one is read up to the fourteenth counter.
struct LifetimeStats {
    enum Slot {
        kLevelsCleared = 0,
        kBonusesCaught,
        kGlorbsPopped,
        kLargestCombo,
        kRobotsCleared,
        kLargestGroup,
        kComboCount,
        kGlorbsLaunched,
        kSwitchesMade,
        kMissedShots,
        kUnused10,
        kUnused11,
        kLivesLost,
        kExtraLivesEarned,
        kSlotCount
    };
    static constexpr int kFileBytes = kSlotCount * 4;

    std::array<int32_t, kSlotCount> mSlots{};

    // Reads the file (path in the framework's form); missing slots become 0,
    // a file longer than maxBytes is not read (every slot 0), and each slot
    // is held to 0..Counter::kMax.
    void Load(const std::string& path, size_t maxBytes = 64 * 1024);
    // Replaces the file atomically; false when it could not be written.
    bool Save(const std::string& path) const;
    // Both hold the slot to 0..Counter::kMax.
    void Add(Slot slot, int32_t amount);
    void Max(Slot slot, int32_t value);
    int32_t Get(Slot slot) const { return mSlots[static_cast<size_t>(slot)]; }
    // The slot a board's counter label raises ("Glorbs Popped", "Missed
    // Shots", ...); kSlotCount for a label no slot keeps.
    static Slot SlotOf(const char* label);
    // The label the statistics screen shows for a slot ("" for none).
    static const char* Label(Slot slot);
};
