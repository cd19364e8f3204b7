// Fuzz target: the lifetime statistics ("Stats.DAT") and the high-score
// table ("HighScoreJourney.SCORE"): both are read as a loaded profile's are,
// changed as a game changes them, written and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "journey/HighScoreList.h"
#include "journey/LifetimeStats.h"
#include "platform/FakeFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakeFileSystem files;
    ScopedFileSystem use(files);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    files.PutFile("/u/Stats.DAT", bytes);
    files.PutFile("/u/HighScoreJourney.SCORE", bytes);

    LifetimeStats stats;
    stats.Load("/u\\Stats.DAT");
    stats.Add(Stat::kGlorbsPopped, 3);
    stats.Max(Stat::kLargestCombo, 9);
    stats.Save("/u\\Stats.DAT");
    LifetimeStats back;
    back.Load("/u\\Stats.DAT");
    if (back.mSlots != stats.mSlots) __builtin_trap();

    HighScoreList table;
    table.SetSize(10);
    table.Load("/u\\HighScoreJourney.SCORE");
    table.AddDefaults();
    for (int i = 0; i < table.Size(); ++i) table.HasName(table.At(i).name);
    // The top score may be the largest int: stay in range.
    table.Insert("Fuzz", table.At(0).score ^ 1);
    table.Save();
    HighScoreList again;
    again.SetSize(10);
    again.Load("/u\\HighScoreJourney.SCORE");
    return 0;
}
