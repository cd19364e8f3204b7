#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screens/TempleState.h"

class CheckedReader;
class IOBuffer;

// The saved journey ("Journey.SAV") up to the board: the journey state, the
// temple's block and the game's own block. The board's block (BoardBlock)
// follows when the game had a board. An empty file is a journey that has
// ended (or never began); a file whose version differs is treated the same.
struct JourneyFile {
    // The journey state of the application.
    std::string mVersion;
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

    // Everything above in file order; the board's block is the caller's.
    void Write(IOBuffer& out) const;
    // Reads the version only; false when the version differs from `version`
    // (letter case ignored), which includes an empty or missing file.
    static bool VersionMatches(IOBuffer& in, const std::string& version);
    // Reads everything above (the version included) and leaves the buffer at
    // the board's block. False, with the reason in the reader, when a value is
    // impossible: a colour shuffle that is no permutation of 0..7, a world
    // outside 0..4, a difficulty outside 0..2, a float that is not finite, a
    // level index below 0, or the file ending early. The progress target is
    // clamped to 100..25000 and the progress to 0..1.
    bool Read(CheckedReader& in);
};
