#pragma once
#include <string>
#include <vector>

#include "game/LevelGroup.h"
#include "game/WaveRecord.h"

class XMLDocument;
class XMLTag;

// Reads the two kinds of level file: the level order (groups of level names)
// and the per-world files with world-wide adjustments and each level's
// progress target, title, rush fraction and waves. Everything is clamped to
// the game's limits; missing values keep their defaults.
class LevelConfig {
public:
    // Difficulty codes of the journey.
    enum Difficulty { kNormal = 0, kChild = 1, kApocalypse = 2 };
    static constexpr int kMaxCopies = 26;

    // World-wide adjustments, added only to values a level or wave gives.
    struct WorldAdjust {
        float speedAdd = 0, speedInitialAdd = 0, speedFastAdd = 0, speedSlowAdd = 0;
        int typesAdd = 0;
        int progressAdd = 0;
    };

    // What a level element says; the has* flags tell what it gave.
    struct Level {
        bool found = false;
        bool hasProgress = false;
        int progress = 0;
        bool hasDisplayName = false;
        std::string displayName;
        bool hasRush = false;
        float rush = 0.25f;
        std::vector<WaveRecord> waves;
    };

    // One track's share of the waves; spawnDelay is set by the first wave it gets.
    struct TrackWaves {
        std::vector<WaveRecord> queue;
        bool hasSpawnDelay = false;
        int spawnDelay = 0;
    };

    // The GLOBAL_* children of a world file's root (last one of a name counts).
    static WorldAdjust ReadAdjust(const XMLTag* root);
    // One Wave element: defaults, given children with their adjustments, the
    // derived speeds. copies receives how often it is added (1..26).
    static WaveRecord ReadWave(const XMLTag& wave, const WorldAdjust& adjust, int* copies = nullptr);
    // The first level of that name (case ignored) in the world document, with
    // the difficulty applied to its waves. found is false when there is none.
    static Level ReadLevel(const XMLDocument& world, const std::string& name, int difficulty);
    static void ApplyDifficulty(WaveRecord& wave, int difficulty);
    // Hands each wave to the tracks it targets (-1: every track), in order.
    static std::vector<TrackWaves> Distribute(const std::vector<WaveRecord>& waves, int trackCount);
    // The groups of the level-order file's first root element, in file order.
    static std::vector<LevelGroup> ReadGroups(const XMLDocument& order);
    static std::vector<LevelGroup> ReadGroups(const XMLTag* root);
    // World index to world file index: outside 0..4 counts as 0.
    static int WorldFileIndex(int world) { return world < 0 || world > 4 ? 0 : world; }

    // Number conversions of the level files: a missing text reads as 0, an int
    // takes the integer part, out-of-range numbers saturate.
    static int ToInt(const char* text);
    static float ToFloat(const char* text);
};
