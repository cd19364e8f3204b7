/*
 * Keeps a fixed-length table of names and scores and moves it between memory and a key file.
 * SetSize has to come first, because loading, saving and ranking all run over the entries that
 * exist. RankOf alone decides where a score belongs; Qualifies and Insert both rest on it, so they
 * cannot disagree. Load also remembers the path that Save writes to.
 */
#include "journey/HighScoreList.h"

#include <algorithm>

#include "core/Registry.h"
#include "core/String.h"
#include "journey/Counter.h"

namespace {

String Key(const char* format, int i) { return String::Format(format, i); }

}  // namespace

void HighScoreList::SetSize(int n) { mEntries.assign(static_cast<size_t>(n < 0 ? 0 : n), Entry{}); }

void HighScoreList::Load(const std::string& path) {
    mPath = path;
    Registry store;
    store.Load(String(path.c_str()));
    for (int i = 0; i < Size(); ++i) {
        Entry& e = mEntries[static_cast<size_t>(i)];
        if (store.Exists(Key("NAME%d", i)))
            e.name = std::string(store.GetString(Key("NAME%d", i)).c_str()).substr(0, kMaxNameLength);
        if (store.Exists(Key("SCORE%d", i))) e.score = std::clamp(store.GetInt(Key("SCORE%d", i)), 0, Counter::kMax);
    }
    store.Close();
}

bool HighScoreList::Save() const {
    if (mPath.empty()) return false;
    Registry store;
    store.Load(String(mPath.c_str()));
    for (int i = 0; i < Size(); ++i) {
        const Entry& e = mEntries[static_cast<size_t>(i)];
        store.SetString(Key("NAME%d", i), String(e.name.c_str()));
        store.SetInt(Key("SCORE%d", i), e.score);
    }
    const bool ok = store.Save();
    store.Close();
    return ok;
}

bool HighScoreList::Qualifies(int32_t score) const { return RankOf(score) >= 0; }

int HighScoreList::RankOf(int32_t score) const {
    if (score <= 0) return -1;
    // The test is strictly lower, so a tie ranks below the earlier holder: in a table of just the
    // defaults, 10000 passes the equal score at index 5 and gets index 6.
    for (int i = 0; i < Size(); ++i)
        if (mEntries[static_cast<size_t>(i)].score < score) return i;
    return -1;
}

void HighScoreList::Insert(const std::string& name, int32_t score) {
    const int at = RankOf(score);
    if (at < 0) return;
    // Copying runs from the bottom up; the other direction would overwrite entries before they had
    // moved.
    for (int i = Size() - 1; i > at; --i) mEntries[static_cast<size_t>(i)] = mEntries[static_cast<size_t>(i - 1)];
    mEntries[static_cast<size_t>(at)] = Entry{name.substr(0, kMaxNameLength), score};
}

bool HighScoreList::HasName(const std::string& name) const {
    for (const Entry& e : mEntries)
        if (SameTextNoCase(e.name, name)) return true;
    return false;
}

void HighScoreList::AddDefaults() {
    static const Entry kDefaults[] = {{"Bodrin", 200000}, {"Pellix", 150000},   {"Tesk", 100000},  {"Tavenor", 50000},
                                      {"Orsa", 25000},    {"Quenby", 10000},    {"Fennick", 7500}, {"Lumo", 5000},
                                      {"Cadwell", 2500},  {"Gristlebone", 1000}};
    // Insert ranks each default among the scores already there, so one that beats nothing is left
    // out.
    for (const Entry& e : kDefaults)
        if (!HasName(e.name)) Insert(e.name, e.score);
}
