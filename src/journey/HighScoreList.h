#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The high-score table: a fixed number of entries (name, score), best first,
// shared by every profile and kept in a settings-style file of NAME<i> and
// SCORE<i> keys. Loading takes entries in file order as they are (nothing is
// sorted); a missing key leaves its entry as it was.
class HighScoreList {
public:
    struct Entry {
        std::string name;
        int32_t score = 0;
    };

    // The longest name the name entry takes; longer names in the file are
    // cut to it.
    static constexpr size_t kMaxNameLength = 64;

    // n entries, each with an empty name and score 0.
    void SetSize(int n);
    int Size() const { return static_cast<int>(mEntries.size()); }
    const Entry& At(int i) const { return mEntries[static_cast<size_t>(i)]; }

    // Remembers the path and reads the file (a missing file is written back
    // empty, other lines of the file are kept). Scores are held to
    // 0..Counter::kMax and names to kMaxNameLength.
    void Load(const std::string& path);
    // Writes the table to the remembered path, keeping other lines; atomic.
    bool Save() const;
    // Some entry's score is below score; a score of 0 or less never
    // qualifies, and an empty table takes nothing.
    bool Qualifies(int32_t score) const;
    // Where Insert would put score: below every entry of the same score or
    // better; -1 when it does not qualify.
    int RankOf(int32_t score) const;
    // Inserts when it qualifies: the entries below move down a place and the
    // last falls off.
    void Insert(const std::string& name, int32_t score);
    // Some entry has this name, letter case of A-Z ignored.
    bool HasName(const std::string& name) const;
    // The ten names and scores a first start shows, each inserted unless its
    // name is already in the table.
    void AddDefaults();

private:
    std::vector<Entry> mEntries;
    std::string mPath;
};
