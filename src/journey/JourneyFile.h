#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "journey/Counter.h"
#include "journey/TempleState.h"

class CheckedReader;
class IOBuffer;

// The saved journey ("Journey.SAV") up to the board: the format's version
// text, the journey state, the temple's block and the game's block. The
// board's block (BoardBlock) follows when the game had a board. An empty
// file is a journey that has ended (or never began); a file whose version
// text names no format this program knows is treated the same.
//
// The version text names the file's format, not the program: format 1 is
// the layout first written under the text "1.00". A later format adds its
// fields behind `f.Format() >= n` in Describe and a row in kFormats, and
// every earlier format still reads.
struct JourneyFile {
    // The format this program writes.
    static constexpr int kFormat = 1;

    int32_t mFormat = kFormat;
    std::string mDoorGroup = "Null!";
    std::array<int32_t, 8> mShuffle{0, 1, 2, 3, 4, 5, 6, 7};
    int32_t mScore = 0;
    int32_t mLives = 0;
    int32_t mWorld = 0;
    int32_t mDifficulty = 0;
    TempleState mTemple;
    bool mInLevel = false;
    bool mGamePresent = false;
    int32_t mReserved = 0;

    // The game's block (only when a game was present).
    std::string mScoreText = "0";
    int32_t mProgressCount = 0;
    int32_t mProgressTarget = 100;
    int32_t mLevelIndex = 0;
    std::array<int32_t, 8> mLevelStats{};
    int32_t mLifeScore = 0;
    float mProgress = 0.0f;
    float mShownProgress = 0.0f;
    bool mLevelComplete = false;
    bool mBoardPresent = false;

    static constexpr int32_t kMinProgressTarget = 100;
    static constexpr int32_t kMaxProgressTarget = 25000;
    // A life is earned each time the life score reaches this.
    static constexpr int32_t kLifeScoreStep = 1000000;
    static constexpr int32_t kMaxLives = 10000;
    static constexpr int32_t kMaxLevelIndex = 1000;
    // Door group names and the score's text are short; anything longer is damage.
    static constexpr size_t kMaxText = 64;
    // Far above any real save (a few kilobytes): a larger file is not read.
    static constexpr int64_t kMaxFileBytes = 16 * 1024 * 1024;

    // The version texts of the formats this program reads, oldest first.
    struct FormatText {
        int format;
        const char* text;
    };
    static constexpr FormatText kFormats[] = {{1, "1.00"}};
    // The format of a version text (letter case ignored); 0 for none known.
    static int FormatOf(const std::string& text);

    // The fields of the journey and the game's block, in file order after
    // the version text. Ranges: score and the counters 0..Counter::kMax,
    // lives 1..kMaxLives, world 0..4,
    // difficulty 0..2, level index 0..kMaxLevelIndex.
    template <class Self, class Fields>
    static void Describe(Self& s, Fields& f) {
        f.Text(s.mDoorGroup, kMaxText, "door group");
        for (auto& entry : s.mShuffle) f.Int(entry, 0, 7, "colour shuffle entry");
        f.Int(s.mScore, 0, Counter::kMax, "score");
        f.Int(s.mLives, 1, kMaxLives, "lives");
        f.Int(s.mWorld, 0, 4, "world");
        f.Int(s.mDifficulty, 0, 2, "difficulty");
        TempleState::Describe(s.mTemple, f);
        f.Bool(s.mInLevel);
        f.Bool(s.mGamePresent);
        if (!s.mGamePresent) return;
        f.Int(s.mReserved, INT32_MIN, INT32_MAX, "reserved");
        f.Text(s.mScoreText, kMaxText, "score text");
        f.Int(s.mProgressCount, 0, Counter::kMax, "progress count");
        f.ClampedInt(s.mProgressTarget, kMinProgressTarget, kMaxProgressTarget);
        f.Int(s.mLevelIndex, 0, kMaxLevelIndex, "level index");
        for (auto& stat : s.mLevelStats) f.Int(stat, 0, Counter::kMax, "level statistic");
        f.Int(s.mLifeScore, 0, Counter::kMax, "life score");
        f.ClampedFloat(s.mProgress, 0.0f, 1.0f);
        f.ClampedFloat(s.mShownProgress, 0.0f, 1.0f);
        f.Bool(s.mLevelComplete);
        f.Bool(s.mBoardPresent);
    }

    // The version text and everything above in file order; the board's
    // block is the caller's.
    void Write(IOBuffer& out) const;
    // The format of the file in the buffer (its version text); 0 when it
    // names none this program knows, which includes an empty or missing file.
    static int SavedFormat(IOBuffer& in);
    // Reads everything above (the version included) and leaves the buffer at
    // the board's block. False, with the reason in the reader, when a field
    // is refused (Describe) or a rule across fields does not hold: the colour
    // shuffle is a permutation of 0..7, the journey's world is the temple's,
    // the temple can be played on (TempleState::CheckRules), and a game in a
    // level has its board and a board is only saved in a level. On refusal
    // this file is unchanged.
    bool Read(CheckedReader& in);
    // The difficulty a file of a known format was saved at, however damaged
    // the rest; -1 when it cannot be read or is out of range. A new journey
    // after a refused resume starts at it.
    static int SavedDifficulty(IOBuffer& in);
};
