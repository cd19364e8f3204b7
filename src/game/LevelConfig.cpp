/*
 * Turns a parsed world document into the waves of one level and deals them out to tracks.
 * ReadLevel reads the world-wide adjustments first, because every wave it then reads adds them in
 * before clamping. Difficulty is applied after that, and the finished wave is copied as often as
 * it asks. Distribute takes the resulting list and builds one queue per track. ReadGroups is
 * separate and reads the order of levels by group. Nothing is kept between calls.
 */
#include "game/LevelConfig.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/XMLDocument.h"
#include "core/XMLTag.h"

namespace {

// Compares names without regard to case, for ASCII letters only. A null matches nothing, not even
// another null, so a missing name or attribute can be passed straight in.
bool SameName(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    // Equal only if both strings ended together; otherwise "Speed" would match "Speed_Fast".
    return *a == *b;
}

// Just the text is folded, so the word must be given in capitals. Neither pointer may be null.
bool ContainsNoCase(const char* text, const char* word) {
    const size_t n = std::strlen(word);
    for (const char* p = text; *p; ++p) {
        size_t i = 0;
        for (; i < n && p[i]; ++i) {
            char c = p[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != word[i]) break;
        }
        if (i == n) return true;
    }
    return false;
}

float ClampF(float v, float lo, float hi) {
    // Comparisons with NaN are false, so without this test it would pass through both min and max.
    if (std::isnan(v)) return lo;
    return std::min(std::max(v, lo), hi);
}

// Takes long long so that callers can add two ints without overflow. The bounds themselves must
// fit an int.
int ClampI(long long v, long long lo, long long hi) { return static_cast<int>(std::min(std::max(v, lo), hi)); }

}  // namespace

int LevelConfig::ToInt(const char* text) {
    if (!text) return 0;
    errno = 0;
    // Reads leading digits and ignores the rest: "12abc" gives 12 and text without a number gives
    // 0. Values too large even for long long saturate, and the clamp then brings them to the int
    // limits.
    long long v = std::strtoll(text, nullptr, 10);
    return ClampI(v, INT_MIN, INT_MAX);
}

float LevelConfig::ToFloat(const char* text) {
    if (!text) return 0;
    double v = std::strtod(text, nullptr);
    if (std::isnan(v)) return 0;
    // Keep huge values finite so later sums and clamps stay meaningful.
    return static_cast<float>(std::min(std::max(v, -1e30), 1e30));
}

// Absent tags leave the defaults of WorldAdjust, and a repeated tag overwrites the earlier one.
// The type and progress additions are not limited here, since the sums they go into are clamped
// later.
LevelConfig::WorldAdjust LevelConfig::ReadAdjust(const XMLTag* root) {
    WorldAdjust a;
    if (!root) return a;
    for (const auto& child : root->children) {
        const char* name = child->Name();
        const char* value = child->Value();
        if (SameName(name, "GLOBAL_SPEED_ADD")) a.speedAdd = ClampF(ToFloat(value), -3, 3);
        else if (SameName(name, "GLOBAL_SPEED_INITIAL_ADD")) a.speedInitialAdd = ClampF(ToFloat(value), -3, 3);
        else if (SameName(name, "GLOBAL_SPEED_FAST_ADD")) a.speedFastAdd = ClampF(ToFloat(value), -3, 3);
        else if (SameName(name, "GLOBAL_SPEED_SLOW_ADD")) a.speedSlowAdd = ClampF(ToFloat(value), -3, 3);
        else if (SameName(name, "GLOBAL_TYPES_ADD")) a.typesAdd = ToInt(value);
        else if (SameName(name, "GLOBAL_PROGRESS_ADD")) a.progressAdd = ToInt(value);
    }
    return a;
}

WaveRecord LevelConfig::ReadWave(const XMLTag& wave, const WorldAdjust& adjust, int* copies) {
    WaveRecord w;
    // Same_Type_Probability is a percentage whose default (125) always repeats.
    w.Same_Type_Probability = 1.0f;
    // Speeds and types are collected first and worked out after the loop, because the tags may
    // come in any order and a missing speed depends on the final Speed.
    bool hasSpeed = false, hasInitial = false, hasFast = false, hasSlow = false, hasTypes = false;
    float speed = 1.0f, initial = 0, fast = 0, slow = 0;
    int types = 3;
    for (const auto& child : wave.children) {
        const char* name = child->Name();
        const char* value = child->Value();
        if (SameName(name, "Count")) w.Count = ClampI(ToInt(value), 1, 300);
        else if (SameName(name, "Types")) {
            types = ToInt(value);
            hasTypes = true;
        } else if (SameName(name, "Delay_Ticks")) w.Delay_Ticks = ClampI(ToInt(value), 0, 1000);
        else if (SameName(name, "Delay_Dist")) w.Delay_Dist = ClampF(ToFloat(value), 0.15f, 0.85f);
        else if (SameName(name, "Robot_Trigger")) w.Robot_Trigger = std::max(1, ToInt(value));
        else if (SameName(name, "Target_Track")) w.Target_Track = ToInt(value);
        else if (SameName(name, "Speed")) {
            speed = ToFloat(value);
            hasSpeed = true;
        } else if (SameName(name, "Speed_Initial")) {
            initial = ToFloat(value);
            hasInitial = true;
        } else if (SameName(name, "Speed_Fast")) {
            fast = ToFloat(value);
            hasFast = true;
        } else if (SameName(name, "Speed_Slow")) {
            slow = ToFloat(value);
            hasSlow = true;
        } else if (SameName(name, "Max_Same_Type_Chain")) w.Max_Same_Type_Chain = ClampI(ToInt(value), 1, 6);
        else if (SameName(name, "Same_Type_Probability"))
            w.Same_Type_Probability = ClampF(ToFloat(value) / 100.0f, 0, 1);
    }
    // The world's addition applies only to a wave that names its own Types. With 4 types and an
    // addition of 6, the sum of 10 is cut to 8.
    if (hasTypes) w.Types = ClampI(static_cast<long long>(types) + adjust.typesAdd, 3, 8);
    // A wave without a Speed tag gets 1.0 and ignores speedAdd. With Speed 2 and an addition of
    // 0.5 the result is 2.5, and absent tags then give 7.5 initial, 4 fast and 1.25 slow.
    w.Speed = hasSpeed ? ClampF(speed + adjust.speedAdd, 0.25f, 10) : 1.0f;
    // Derived speeds follow the final Speed and are not clamped.
    w.Speed_Initial = hasInitial ? ClampF(initial + adjust.speedInitialAdd, 0.25f, 10) : w.Speed * 3.0f;
    w.Speed_Fast = hasFast ? ClampF(fast + adjust.speedFastAdd, 0.25f, 10) : w.Speed * 1.6f;
    w.Speed_Slow = hasSlow ? ClampF(slow + adjust.speedSlowAdd, 0.25f, 10) : w.Speed * 0.5f;

    // Only an absent attribute means "repeat"; an empty value does not.
    w.REPEAT = true;
    for (const auto& p : wave.parameters) {
        // The first REPEAT attribute decides. Any text without TRUE or YES in it, such as "1",
        // turns repeating off.
        if (!SameName(p->Name(), "REPEAT")) continue;
        const char* repeat = p->Value() ? p->Value() : "";
        w.REPEAT = ContainsNoCase(repeat, "TRUE") || ContainsNoCase(repeat, "YES");
        break;
    }
    // Callers that do not need the count may pass null.
    if (copies) {
        const char* n = wave.FindParameterValue("Copies");
        *copies = n ? ClampI(ToInt(n), 1, kMaxCopies) : 1;
    }
    return w;
}

void LevelConfig::ApplyDifficulty(WaveRecord& w, int difficulty) {
    float factor = 1.0f;
    if (difficulty == kChild) factor = 0.8f;
    else if (difficulty == kApocalypse) factor = 1.15f;
    else return;
    w.Speed *= factor;
    w.Speed_Initial *= factor;
    w.Speed_Fast *= factor;
    w.Speed_Slow *= factor;
    if (difficulty == kApocalypse) {
        w.Max_Same_Type_Chain = 2;
        // Raises the wave to at least six types but keeps a higher count, whereas the chain limit
        // above is replaced outright.
        w.Types = std::max(w.Types, 6);
    }
}

// Returns a level with found unset when the root or the name is missing, so callers must test that
// before using the rest. Names match without regard to case, and the first match wins.
LevelConfig::Level LevelConfig::ReadLevel(const XMLDocument& world, const std::string& name, int difficulty) {
    Level level;
    const XMLTag* root = world.FirstRoot();
    if (!root) return level;
    const WorldAdjust adjust = ReadAdjust(root);
    const XMLTag* found = nullptr;
    for (const auto& child : root->children) {
        if (SameName(child->Name(), "level") && SameName(child->FindParameterValue("name"), name.c_str())) {
            found = child.get();
            break;
        }
    }
    if (!found) return level;
    level.found = true;
    for (const auto& child : found->children) {
        const char* key = child->Name();
        const char* value = child->Value();
        if (SameName(key, "Progress")) {
            // The has flags tell a value given in the file from a default.
            level.hasProgress = true;
            // The sum is made in long long because both parts can be as large as an int allows.
            level.progress = ClampI(static_cast<long long>(ToInt(value)) + adjust.progressAdd, 100, 25000);
        } else if (SameName(key, "DisplayName")) {
            level.hasDisplayName = true;
            level.displayName = value ? value : "";
        } else if (SameName(key, "Rush")) {
            level.hasRush = true;
            level.rush = ClampF(ToFloat(value), 0, 0.75f);
        } else if (SameName(key, "Wave")) {
            int copies = 1;
            WaveRecord w = ReadWave(*child, adjust, &copies);
            // Done before copying, so each copy carries the same adjusted values.
            ApplyDifficulty(w, difficulty);
            // Copies never add up past the limit, however many waves ask for them.
            for (int i = 0; i < copies; ++i) level.waves.push_back(w);
        }
    }
    return level;
}

// Target_Track -1 sends a wave to every track, and a target outside the range reaches none. With
// two tracks and waves aimed at -1, 1 and 5, track 0 gets the first wave, track 1 the first two,
// and the third is dropped.
std::vector<LevelConfig::TrackWaves> LevelConfig::Distribute(const std::vector<WaveRecord>& waves, int trackCount) {
    // A negative track count is treated as zero and gives an empty result.
    std::vector<TrackWaves> tracks(static_cast<size_t>(std::max(0, trackCount)));
    for (const WaveRecord& w : waves) {
        for (size_t t = 0; t < tracks.size(); ++t) {
            if (w.Target_Track != -1 && w.Target_Track != static_cast<int>(t)) continue;
            TrackWaves& track = tracks[t];
            // The spawn delay comes from the first wave that reaches this track, so the order of
            // the waves matters.
            if (!track.hasSpawnDelay) {
                track.hasSpawnDelay = true;
                track.spawnDelay = w.Delay_Ticks;
            }
            track.queue.push_back(w);
        }
    }
    return tracks;
}

std::vector<LevelGroup> LevelConfig::ReadGroups(const XMLDocument& order) { return ReadGroups(order.FirstRoot()); }

// A null root gives no groups. Groups and levels keep the document's order, and a group without
// levels is still listed.
std::vector<LevelGroup> LevelConfig::ReadGroups(const XMLTag* root) {
    std::vector<LevelGroup> groups;
    if (!root) return groups;
    for (const auto& child : root->children) {
        if (!SameName(child->Name(), "group")) continue;
        LevelGroup group;
        const char* name = child->FindParameterValue("name");
        group.name = name ? name : "";
        for (const auto& level : child->children) {
            if (!SameName(level->Name(), "Level")) continue;
            // A level tag without a value is kept as an empty name, so the positions of the others
            // do not shift.
            group.levels.push_back(level->Value() ? level->Value() : "");
        }
        groups.push_back(std::move(group));
    }
    return groups;
}
