/*
 * Turns a journey into a fixed sequence of values and back. Position alone tells one value from
 * the next, so Write and Read must change together. Read starts wherever the reader stands, which
 * must be at the version string, and fills a separate copy, so a refused file leaves the object as
 * it was.
 */
#include "screens/JourneyFile.h"

#include <algorithm>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "core/String.h"

void JourneyFile::Write(IOBuffer& out) const {
    out.WriteString(String(mVersion.c_str()));
    out.WriteString(String(mDoorGroup.c_str()));
    for (int32_t entry : mShuffle) out.WriteInt(entry);
    out.WriteInt(mScore);
    out.WriteInt(mLives);
    out.WriteInt(mWorld);
    out.WriteInt(mDifficulty);
    mTemple.Write(out);
    out.WriteBool(mInLevel && mGamePresent);
    out.WriteBool(mGamePresent);
    // Read stops at the same flag, so nothing may be written past this point without a game.
    if (!mGamePresent) return;
    out.WriteInt(mReserved);
    out.WriteString(String(mScoreText.c_str()));
    out.WriteInt(mProgressCount);
    out.WriteInt(mProgressTarget);
    out.WriteInt(mLevelIndex);
    for (int32_t stat : mLevelStats) out.WriteInt(stat);
    out.WriteInt(mLifeScore);
    out.WriteFloat(mProgress);
    out.WriteFloat(mShownProgress);
    out.WriteBool(mLevelComplete);
    out.WriteBool(mBoardPresent);
}

bool JourneyFile::VersionMatches(IOBuffer& in, const std::string& version) {
    in.SetPosition(0);
    const std::string saved = in.ReadString().c_str();
    // The error test keeps a failed read from matching when the wanted version is empty too.
    return !in.Error() && SameTextNoCase(saved, version);
}

bool JourneyFile::Read(CheckedReader& in) {
    JourneyFile f;
    f.mVersion = in.Text();
    f.mDoorGroup = in.Text();
    std::array<bool, 8> seen{};
    for (int32_t& entry : f.mShuffle) {
        entry = in.IntIn(0, 7, "colour shuffle entry");
        // Eight entries within 0..7 and no repeat make a permutation: 0, 1, 1 fails at the third.
        // The loop still runs on; the Ok test before the temple block ends the read.
        if (seen[static_cast<size_t>(entry)]) in.Fail("the colour shuffle repeats an entry");
        seen[static_cast<size_t>(entry)] = true;
    }
    f.mScore = in.Int();
    f.mLives = in.Int();
    f.mWorld = in.IntIn(0, 4, "world");
    f.mDifficulty = in.IntIn(0, 2, "difficulty");
    if (!in.Ok() || !f.mTemple.Read(in)) return false;
    f.mInLevel = in.Bool();
    f.mGamePresent = in.Bool();
    f.mInLevel = f.mInLevel && f.mGamePresent;
    if (f.mGamePresent) {
        f.mReserved = in.Int();
        f.mScoreText = in.Text();
        f.mProgressCount = in.Int();
        // A target out of range is pulled in, not refused: 50 becomes 100 and 30000 becomes 25000.
        f.mProgressTarget = std::clamp(in.Int(), kMinProgressTarget, kMaxProgressTarget);
        f.mLevelIndex = in.IntIn(0, 1000, "level index");
        for (int32_t& stat : f.mLevelStats) stat = in.Int();
        f.mLifeScore = in.Int();
        f.mProgress = std::clamp(in.Float(), 0.0f, 1.0f);
        f.mShownProgress = std::clamp(in.Float(), 0.0f, 1.0f);
        f.mLevelComplete = in.Bool();
        f.mBoardPresent = in.Bool();
    }
    if (!in.Ok()) return false;
    *this = f;
    return true;
}
