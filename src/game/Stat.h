#pragma once

// Every counter that play raises, in the order of the profile's lifetime
// statistics file (one int32 slot each). Some are also counted per level
// for the level-up panel and the saved journey (LevelSlot).
enum class Stat {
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
    kCount
};

namespace StatTable {

constexpr int kCount = static_cast<int>(Stat::kCount);
// How many counters are also kept per level.
constexpr int kLevelCount = 8;

// The counter's name as the statistics screen shows it ("Glorbs Popped");
// "" for a slot no counter uses and for one that is stored but never shown.
const char* Label(Stat stat);
// The counter of that name; Stat::kCount for a name no counter has.
Stat OfLabel(const char* label);
// Where the per-level twin sits in the level statistics (the saved
// journey's order), 0 to kLevelCount - 1; -1 when it is not kept per level.
int LevelSlot(Stat stat);
// The counter at a slot of the file, Stat::kCount outside it.
Stat AtSlot(int slot);

}  // namespace StatTable
