/*
 * Answers questions about the game's counters from one constant table indexed by the counter's own
 * number. The lookups depend on the rows standing in that order, which is checked at compile time.
 * Values out of range give neutral answers: an empty label, -1 or Stat::kCount.
 */
#include "game/Stat.h"

#include <cstring>

namespace {

// The level slots are a second numbering, 0 to 7 without gaps: kGlorbsPopped is counter 2 but
// level slot 1.
struct StatInfo {
    Stat stat;
    const char* label;
    int levelSlot;  // -1: not kept per level
    bool shown;     // on the statistics screen
};

// The one table of counters, in slot order.
constexpr StatInfo kTable[StatTable::kCount] = {
    {Stat::kLevelsCleared, "Levels Cleared", -1, true},
    {Stat::kBonusesCaught, "Bonuses Caught", 0, true},
    {Stat::kGlorbsPopped, "Glorbs Popped", 1, true},
    {Stat::kLargestCombo, "Largest Combo", 2, true},
    {Stat::kRobotsCleared, "Robots Cleared", 3, true},
    {Stat::kLargestGroup, "Largest Group Popped", -1, true},
    {Stat::kComboCount, "Combo Count", 4, true},
    {Stat::kGlorbsLaunched, "Glorbs Launched", 5, true},
    {Stat::kSwitchesMade, "Switches Made", 6, true},
    {Stat::kMissedShots, "Missed Shots", 7, false},
    {Stat::kUnused10, "", -1, false},
    {Stat::kUnused11, "", -1, false},
    {Stat::kLivesLost, "", -1, false},
    {Stat::kExtraLivesEarned, "Extra Lives Earned", -1, true},
};

// A forgotten row fails too, since its zeroed stat matches counter 0 alone.
constexpr bool InSlotOrder() {
    for (int i = 0; i < StatTable::kCount; ++i)
        if (static_cast<int>(kTable[i].stat) != i) return false;
    return true;
}
static_assert(InSlotOrder(), "the table lists the counters in slot order");

bool Valid(Stat stat) { return static_cast<int>(stat) >= 0 && stat < Stat::kCount; }

}  // namespace

namespace StatTable {

const char* Label(Stat stat) {
    if (!Valid(stat)) return "";
    const StatInfo& info = kTable[static_cast<int>(stat)];
    return info.shown ? info.label : "";
}

// Finds hidden counters too: "Missed Shots" is matched here although Label gives no text for it.
Stat OfLabel(const char* label) {
    if (label == nullptr || label[0] == 0) return Stat::kCount;
    for (const StatInfo& info : kTable)
        if (std::strcmp(info.label, label) == 0) return info.stat;
    return Stat::kCount;
}

int LevelSlot(Stat stat) { return Valid(stat) ? kTable[static_cast<int>(stat)].levelSlot : -1; }

Stat AtSlot(int slot) { return slot >= 0 && slot < kCount ? static_cast<Stat>(slot) : Stat::kCount; }

}  // namespace StatTable
