/*
 * Applies the rules of a run through the temple and turns the run into a saved file and back.
 * Choose sets the difficulty, Begin resets the run only when none is under way, and play then
 * feeds in points, progress and lost lives until DoorCompleted moves the temple on. Saving copies
 * the fields into a JourneyFile and appends the board's block. Read restores in two steps, because
 * rebuilding the board overwrites the level's counters. The win and the end of the journey are
 * reported through mEvents.
 */
#include "journey/Journey.h"

#include <algorithm>
#include <cstdlib>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "core/Random.h"
#include "core/String.h"
#include "game/Board.h"
#include "journey/BoardBlock.h"

namespace {

static_assert(StatTable::kLevelCount == 8, "the saved journey keeps eight level statistics");

// Statistics files hold fourteen counters; anything near this is damage.
constexpr size_t kMaxStatsBytes = 64 * 1024;

}  // namespace

// SetEvents swaps null for the journey's own mNoEvents, so mEvents can be called without a null
// check.
Journey::Journey(JourneyEvents* events) { SetEvents(events); }

void Journey::Choose(int difficulty, Random& random) {
    mDifficulty = std::clamp(difficulty, 0, 2);
    mUnderWay = false;
    Shuffle(random);
}

void Journey::Shuffle(Random& random) {
    std::array<int, 8> shuffle{0, 1, 2, 3, 4, 5, 6, 7};
    // Values are only exchanged, so each of 0..7 stays in the array exactly once whatever the
    // random numbers are.
    for (size_t p = 0; p < shuffle.size(); ++p) std::swap(shuffle[p], shuffle[static_cast<size_t>(random.Int(8))]);
    mShuffle = shuffle;
}

void Journey::Begin() {
    // Showing the temple again between levels must not wipe the score, lives and doors of a
    // running journey.
    if (mUnderWay) return;
    mUnderWay = true;
    ResetScoreAndLives();
    mWorld = 0;
    mTemple = TempleState{};
}

void Journey::ResetScoreAndLives() {
    mScore = 0;
    mScoreText = "0";
    mLifeScore = 0;
    mLives = kStartLives;
}

void Journey::ChooseDoor(const std::string& groupName) {
    mDoorGroup = groupName;
    mLevelIndex = 0;
}

int Journey::DoorGroupNumber() const {
    const size_t dash = mDoorGroup.rfind('-');
    if (dash == std::string::npos) return 1;
    const int n = std::atoi(mDoorGroup.c_str() + dash + 1);
    // Text that is not a number comes out of atoi as 0 and falls back to 1, as does a group out of
    // range: "World 2-7" gives 1.
    return n >= 1 && n <= 3 ? n : 1;
}

void Journey::SetLevelGroup(const std::string& name, const std::vector<std::string>& levels) {
    mGroupName = name;
    mLevels = levels;
}

void Journey::DoorCompleted() {
    TempleState& t = mTemple;
    if (t.mOpeningPending) return;
    t.mDoorDisabled.fill(true);
    t.mWorld5Disabled = true;
    // Worlds count from 0, so 4 is the fifth. The win returns before the extra life is given and
    // leaves no opening pending; a repeated call gets here again and is stopped by mWon in
    // StartWin.
    if (t.mWorld >= 4) {
        StartWin();
        return;
    }
    mLives = std::min(mLives + 1, JourneyFile::kMaxLives);
    mStats.Add(Stat::kExtraLivesEarned, 1);
    // Slot 2 is the last door of a world: the next world starts at slot 1, and the journey's
    // mWorld has to follow the temple's copy.
    if (t.mNextSlot == 2) {
        t.mNextSlot = 1;
        ++t.mWorld;
        mWorld = t.mWorld;
        t.mScrollTarget = TempleState::ScrollFor(t.mWorld);
    } else {
        t.mNextSlot = TempleState::NextSlot(t.mNextSlot);
    }
    t.mOpeningPending = true;
    t.mOpeningDelay = TempleState::kOpeningDelay;
}

void Journey::StartWin() {
    TempleState& t = mTemple;
    if (t.mWon) return;
    t.mWon = true;
    t.mWinFrames = 0;
    t.mScroll = 0.0f;
    t.mScrollTarget = TempleState::kTopScroll;
    mEvents->WinBegan();
}

bool Journey::AddScore(int points) {
    if (points <= 0) return false;
    bool earned = false;
    mLifeScore = Counter::Add(mLifeScore, points);
    // An award worth two and a half steps, starting from zero, gives one life and leaves one and a
    // half steps; the next award, however small, then gives the second. The result is true even
    // when mLives was already at its cap.
    if (mLifeScore >= JourneyFile::kLifeScoreStep) {
        // One life per award: what is left over counts towards the next.
        mLifeScore -= JourneyFile::kLifeScoreStep;
        mLives = std::min(mLives + 1, JourneyFile::kMaxLives);
        earned = true;
    }
    mScore = Counter::Add(mScore, points);
    mScoreText = std::to_string(mScore);
    return earned;
}

bool Journey::LoseLife() {
    --mLives;
    // The refill comes before the test below, so at this difficulty the journey never ends here.
    if (mDifficulty == kChildDifficulty) mLives = kChildLives;
    if (mLives >= 1) return false;
    mLives = 0;
    mEvents->JourneyOver();
    return true;
}

void Journey::StartLevelProgress() {
    mShownProgress = 0.0f;
    mProgress = 0.0f;
    mProgressCount = 0;
    mLevelComplete = false;
}

bool Journey::AddProgress(int amount) {
    mProgressCount = Counter::Add(mProgressCount, amount);
    // A target of 0 or less counts as a full bar, which also avoids dividing by zero. With a
    // target of 200, a count of 150 gives 0.75 and false; a count of 400 is held to 1 and gives
    // true.
    float p = mProgressTarget > 0 ? static_cast<float>(mProgressCount) / static_cast<float>(mProgressTarget) : 1.0f;
    p = std::clamp(p, 0.0f, 1.0f);
    mProgress = p;
    return p >= 1.0f;
}

void Journey::SetProgressTarget(int target) { mProgressTarget = target; }

void Journey::CountLevelStat(int stat, int add) {
    if (stat < 0 || stat >= static_cast<int>(mLevelStats.size())) return;
    int32_t& s = mLevelStats[static_cast<size_t>(stat)];
    s = Counter::Add(s, add);
}

void Journey::MaxLevelStat(int stat, int value) {
    if (stat < 0 || stat >= static_cast<int>(mLevelStats.size())) return;
    int32_t& s = mLevelStats[static_cast<size_t>(stat)];
    s = std::clamp(std::max(s, value), 0, Counter::kMax);
}

// ------------------------------------------------------------- the saved journey

JourneyFile Journey::ToFile(bool gamePresent) const {
    JourneyFile f;
    f.mDoorGroup = mDoorGroup;
    for (size_t i = 0; i < 8; ++i) f.mShuffle[i] = mShuffle[i];
    f.mScore = mScore;
    f.mLives = mLives;
    f.mWorld = mWorld;
    f.mDifficulty = mDifficulty;
    f.mTemple = mTemple;
    f.mGamePresent = gamePresent;
    f.mInLevel = gamePresent && mBoard != nullptr;
    f.mReserved = mReserved;
    f.mScoreText = mScoreText;
    f.mProgressCount = mProgressCount;
    f.mProgressTarget = mProgressTarget;
    f.mLevelIndex = mLevelIndex;
    f.mLevelStats = mLevelStats;
    f.mLifeScore = mLifeScore;
    f.mProgress = mProgress;
    f.mShownProgress = mShownProgress;
    f.mLevelComplete = mLevelComplete;
    f.mBoardPresent = mBoard != nullptr;
    return f;
}

void Journey::FromFile(const JourneyFile& f) {
    mDoorGroup = f.mDoorGroup;
    for (size_t i = 0; i < 8; ++i) mShuffle[i] = f.mShuffle[i];
    mScore = f.mScore;
    // The text is rebuilt from the number, not taken from the file's mScoreText, so the two always
    // agree after loading.
    mScoreText = std::to_string(mScore);
    mLives = f.mLives;
    mWorld = f.mWorld;
    mDifficulty = f.mDifficulty;
    mTemple = f.mTemple;
    mUnderWay = true;
    // Level progress and statistics are left for Read to restore, once the board has been rebuilt.
    if (!f.mGamePresent) return;
    mReserved = f.mReserved;
    mLevelIndex = f.mLevelIndex;
}

void Journey::Write(IOBuffer& out, bool gamePresent) const {
    const JourneyFile f = ToFile(gamePresent);
    f.Write(out);
    if (f.mGamePresent && f.mBoardPresent) BoardBlock::Write(*mBoard, out);
}

bool Journey::Save(const std::string& path, bool gamePresent) const {
    if (path.empty()) return false;
    IOBuffer out;
    Write(out, gamePresent);
    return out.SaveFile(String(path.c_str()));
}

bool Journey::HasSaved(const std::string& path) {
    if (path.empty()) return false;
    IOBuffer save;
    save.LoadFile(String(path.c_str()), static_cast<size_t>(JourneyFile::kMaxFileBytes));
    return JourneyFile::SavedFormat(save) != 0;
}

void Journey::Clear(const std::string& path) {
    if (path.empty()) return;
    // The file is overwritten with an empty buffer, not deleted.
    IOBuffer empty;
    empty.SaveFile(String(path.c_str()));
}

Journey::Resume Journey::Load(const std::string& path, const std::function<Board*()>& rebuild, std::string* why) {
    IOBuffer save;
    if (!path.empty()) save.LoadFile(String(path.c_str()), static_cast<size_t>(JourneyFile::kMaxFileBytes));
    const Resume result = Read(save, rebuild, why);
    // No journey of a known format: the file is emptied.
    if (result == Resume::kNothing) Clear(path);
    return result;
}

Journey::Resume Journey::Read(IOBuffer& save, const std::function<Board*()>& rebuild, std::string* why) {
    mBoard = nullptr;
    if (JourneyFile::SavedFormat(save) == 0) return Resume::kNothing;
    // Parsing has to start at the first byte, wherever the format check left the position.
    save.SetPosition(0);
    CheckedReader in(save);
    JourneyFile f;
    // Taken before FromFile overwrites mShuffle, because the save can still be refused later, in
    // the board's block.
    const std::array<int, 8> shuffle = mShuffle;
    if (f.Read(in)) {
        // This puts the saved door group and level index in place before rebuild is called.
        FromFile(f);
        if (f.mBoardPresent) {
            // The level is rebuilt from its layout; a level that makes no
            // board is a damaged save, not a finished door.
            Board* board = rebuild ? rebuild() : nullptr;
            if (board == nullptr) in.Fail("the saved level makes no board");
            else if (BoardBlock::Read(*board, in)) mBoard = board;
        }
        if (in.Ok() && f.mGamePresent) {
            // After the board: building it zeroes the statistics and sets the target.
            mProgressCount = f.mProgressCount;
            mProgressTarget = f.mProgressTarget;
            mLevelStats = f.mLevelStats;
            mLifeScore = f.mLifeScore;
            mProgress = f.mProgress;
            mShownProgress = f.mShownProgress;
            mLevelComplete = f.mLevelComplete;
        }
        if (in.Ok()) return f.mInLevel ? Resume::kLevel : Resume::kTemple;
    }
    if (why != nullptr) *why = in.Why();
    // A new journey at the difficulty the save was made at; the colour
    // shuffle stays as it was.
    mShuffle = shuffle;
    const int difficulty = JourneyFile::SavedDifficulty(save);
    mDifficulty = difficulty >= 0 ? difficulty : kDefaultDifficulty;
    mUnderWay = false;
    // rebuild may have registered its board before the block was refused, and a half restored
    // board must not stay in play.
    mBoard = nullptr;
    ResetScoreAndLives();
    mWorld = 0;
    mTemple = TempleState{};
    return Resume::kDamaged;
}

void Journey::LoadStats(const std::string& path) {
    // Resetting first keeps one profile's totals from carrying over to another that has no path.
    mStats = LifetimeStats{};
    if (path.empty()) return;
    mStats.Load(path, kMaxStatsBytes);
}

bool Journey::SaveStats(const std::string& path) const { return !path.empty() && mStats.Save(path); }
