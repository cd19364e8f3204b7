/*
 * Saves a board in the middle of play and restores it into a board that already has its tracks and
 * creatures. Write puts out the state, tracks, shots, creatures with their fuses, falling bonuses
 * and the launcher; Read takes them back in exactly that order, so a change to one needs the same
 * change in the other. Balls go through TrackBlock, with a kind number in front where the ball is
 * a shot or sits in the launcher. Read stops at the first failure, and sections restored before it
 * stay in the board.
 */
#include "journey/BoardBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "game/Board.h"
#include "game/Bomb.h"
#include "game/Bonus.h"
#include "game/Eater.h"
#include "game/FireBall.h"
#include "game/Glorb.h"
#include "game/Track.h"
#include "journey/TrackBlock.h"
#include "game/Wick.h"
#include "journey/JourneyFile.h"
#include "journey/SaveFields.h"

namespace {

enum ShotKind { kOrdinary = 0, kBombShot = 1, kFireShot = 2 };

// The number goes into the save and ReadKindAndBall picks the class from it, so the ShotKind
// values are part of the format.
int KindOf(const Glorb& ball) {
    if (dynamic_cast<const FireBall*>(&ball) != nullptr) return kFireShot;
    if (dynamic_cast<const Bomb*>(&ball) != nullptr) return kBombShot;
    return kOrdinary;
}

// A ball of the saved kind with its record read in; null (and the reader
// failed) when the kind or the colour cannot be right.
std::unique_ptr<Glorb> ReadKindAndBall(CheckedReader& in) {
    const int32_t kind = in.IntIn(0, 2, "shot kind");
    std::unique_ptr<Glorb> ball;
    if (kind == kFireShot) ball = std::make_unique<FireBall>(0.0f);
    else if (kind == kBombShot) ball = std::make_unique<Bomb>(0.0f, 0.5f, 0.5f);
    else ball = std::make_unique<Glorb>();
    int32_t a = -1, b = -1;
    TrackBlock::ReadBall(*ball, in, a, b, 0);
    // Only ordinary shots have a colour, 0 to 7. The other kinds get -1 whatever their record
    // says.
    if (kind == kOrdinary && (ball->mColour < 0 || ball->mColour > 7)) in.Fail("a shot's colour is out of range");
    if (kind != kOrdinary) ball->mColour = -1;
    // The phase must stay below the frame count, so a larger saved value is cut to 0.01 under it.
    if (kind == kFireShot) ball->mRollPhase = std::min(ball->mRollPhase, static_cast<float>(FireBall::kFrames) - 0.01f);
    if (!in.Ok()) return nullptr;
    return ball;
}

}  // namespace

// Lets through only win states that fit together. Before a win starts, the delay must be 0 and
// nothing reported; once it has started but is not yet reported, the delay must lie between 1 and
// kWinDelay, so a delay of 0 is refused there. After the report the delay is no longer looked at.
bool BoardBlock::CheckState(const BoardState& s, CheckedReader& in) {
    if (s.mWinCountdown < -1 || s.mWinCountdown > Board::kWinCountdown) in.Fail("the win countdown is out of range");
    else if (!s.mWinStarted && (s.mWinDelay != 0 || s.mLevelWonCalled)) in.Fail("a win reported before it began");
    else if (s.mWinStarted && !s.mLevelWonCalled && (s.mWinDelay < 1 || s.mWinDelay > Board::kWinDelay))
        in.Fail("a win whose pause never ends");
    return in.Ok();
}

void BoardBlock::Write(const Board& b, IOBuffer& out) {
    SaveWriter fields(out, JourneyFile::kFormat);
    DescribeState(b.State(), b.IsPaused(), fields);

    out.WriteInt(static_cast<int32_t>(b.Tracks().size()));
    for (const auto& track : b.Tracks()) TrackBlock::Write(*track, out);

    out.WriteInt(static_cast<int32_t>(b.Shots().size()));
    for (const auto& shot : b.Shots()) {
        out.WriteInt(KindOf(*shot));
        TrackBlock::WriteBall(*shot, nullptr, out);
    }

    out.WriteInt(static_cast<int32_t>(b.Eaters().size()));
    for (const Eater* eater : b.Eaters()) {
        out.WriteInt(static_cast<int32_t>(eater->mFuses.size()));
        for (size_t i = 0; i < eater->mFuses.size(); ++i) {
            const Wick& w = *eater->mFuses[i];
            out.WriteInt(static_cast<int32_t>(w.mPoints.size()));
            for (const TrackPoint& p : w.mPoints) {
                out.WriteFloat(p.x);
                out.WriteFloat(p.y);
            }
            out.WriteFloat(w.mBurn);
            out.WriteFloat(w.mSlide);
            out.WriteFloat(w.mSlideSpeed);
            out.WriteFloat(w.mFuseOffset);
            out.WriteInt(w.mSparkTimer);
            out.WriteInt(w.mScoreTimer);
            out.WriteInt(w.mScores);
            out.WriteInt(w.mBurnTicks);
            // The track the fuse lies on: fuses are given out in track
            // order, so a creature's i-th fuse lies on the i-th of the tracks
            // that end at it (two tracks may share one hole).
            int32_t track = 0;
            size_t seen = 0;
            // seen moves on only for tracks that end at this creature, because && skips the
            // increment for the others. If tracks 0 and 2 end at it, fuse 0 gets track 0 and fuse
            // 1 gets track 2.
            for (size_t t = 0; t < b.Tracks().size(); ++t)
                if (b.EaterOf(b.Tracks()[t]->mTrackIndex) == eater && seen++ == i) track = static_cast<int32_t>(t);
            out.WriteInt(track);
            out.WriteBool(w.mBurning);
            out.WriteBool(w.mDone);
            // mFuseDone runs parallel to mFuses, so both use the same index.
            out.WriteBool(eater->mFuseDone[i]);
        }
        out.WriteFloat(eater->mShakeX);
        out.WriteInt(eater->mFireworks);
        out.WriteBool(eater->mDone);
    }

    // The count is written before the records, so the bonuses worth saving have to be picked out
    // first; killed and caught ones are left out.
    std::vector<const Bonus*> falling;
    for (int i = 0; i < b.Bonuses().Count(); ++i) {
        const Bonus* bonus = static_cast<const Bonus*>(b.Bonuses().Get(i));
        if (!bonus->IsKilled() && !bonus->mCaught) falling.push_back(bonus);
    }
    out.WriteInt(static_cast<int32_t>(falling.size()));
    for (const Bonus* bonus : falling) {
        out.WriteInt(bonus->mKind);
        out.WriteInt(bonus->mCoinIndex);
        out.WriteFloat(bonus->mRotation);
        out.WriteFloat(bonus->mRotationSpeed);
        out.WriteFloat(bonus->mScale);
        out.WriteFloat(bonus->mScaleSpeed);
        out.WriteFloat(bonus->mRadius);
        out.WriteFloat(bonus->mX);
        out.WriteFloat(bonus->mY);
        out.WriteFloat(bonus->mVX);
        out.WriteFloat(bonus->mVY);
        out.WriteFloat(bonus->mAX);
        out.WriteFloat(bonus->mAY);
    }

    const Launcher& l = b.GetLauncher();
    out.WriteBool(l.mSwapping);
    out.WriteInt(l.mSwapCountdown);
    out.WriteInt(l.mReloadCounter);
    out.WriteFloat(l.mRecoil);
    out.WriteFloat(l.mX);
    out.WriteFloat(l.mY);
    out.WriteFloat(l.mAxisX);
    out.WriteFloat(l.mAxisY);
    // Each slot starts with a flag, and an empty slot is that flag alone.
    for (const Glorb* ball : {l.Current(), l.Next()}) {
        out.WriteBool(ball != nullptr);
        if (ball == nullptr) continue;
        out.WriteInt(KindOf(*ball));
        TrackBlock::WriteBall(*ball, nullptr, out);
    }
}

bool BoardBlock::Read(Board& b, CheckedReader& in) {
    // Reading into a copy leaves the board's own state untouched until the whole state has been
    // read and passed CheckState.
    BoardState read = b.State();
    SaveReader fields(in, JourneyFile::kFormat);
    DescribeState(read, false, fields);
    if (!in.Ok() || !CheckState(read, in)) return false;
    b.MutableState() = read;

    const int32_t tracks = in.Int();
    // Track records are read into the tracks the board already has, so the counts must be equal.
    if (tracks != static_cast<int32_t>(b.Tracks().size())) {
        in.Fail("the track count differs from the board's: " + std::to_string(tracks));
        return false;
    }
    for (auto& track : b.Tracks())
        if (!TrackBlock::Read(*track, in)) return false;
    // A stopped track keeps its waves back, as the progress bar did.
    for (auto& track : b.Tracks())
        if (read.mProgressFull) track->SetSpawningStopped(true);

    // The 4 added to the ball's size is the kind number in front of each shot.
    const int32_t shots = in.Count(kMaxShots, TrackBlock::kBallBytes + 4, "shot");
    b.ClearShots();
    for (int32_t i = 0; i < shots && in.Ok(); ++i) {
        std::unique_ptr<Glorb> shot = ReadKindAndBall(in);
        if (shot != nullptr) b.AddShot(std::move(shot));
    }
    if (!in.Ok()) return false;

    const int32_t creatures = in.Int();
    if (creatures != static_cast<int32_t>(b.Eaters().size())) {
        in.Fail("the creature count differs from the board's: " + std::to_string(creatures));
        return false;
    }
    for (Eater* eater : b.Eaters()) {
        eater->ClearFuses();
        // Each fuse lies on a track of its own, so a creature cannot have more fuses than the
        // board has tracks. The 4 stands for the point count that opens a fuse record.
        const int32_t fuses = in.Count(static_cast<int32_t>(b.Tracks().size()), 4, "fuse");
        for (int32_t f = 0; f < fuses && in.Ok(); ++f) {
            const int32_t points = in.Count(kMaxFusePoints, 8, "fuse point");
            std::vector<TrackPoint> read;
            // Braces evaluate their values from left to right, so x is read before y. Function
            // call arguments would not promise that order.
            for (int32_t p = 0; p < points && in.Ok(); ++p) read.push_back(TrackPoint{in.Float(), in.Float()});
            const float burn = in.Float();
            const float slide = in.Float();
            const float slideSpeed = in.Float();
            const float offset = in.Float();
            const int32_t sparkTimer = in.Int();
            const int32_t scoreTimer = in.Int();
            const int32_t scores = in.Int();
            const int32_t burnTicks = in.Int();
            const int32_t track = in.IntIn(0, static_cast<int32_t>(b.Tracks().size()) - 1, "fuse track");
            const bool burning = in.Bool();
            const bool done = in.Bool();
            const bool fuseDone = in.Bool();
            // This has to come before the track number is used as an index below.
            if (!in.Ok()) return false;
            auto wick = std::make_unique<Wick>(&b, *b.Tracks()[static_cast<size_t>(track)], offset);
            wick->mPoints = std::move(read);
            // The burn position may reach the last point's index, so five points allow 0 to 4.
            // Without points the inner max keeps the upper bound at 0 instead of -1, since clamp
            // needs a bound no lower than its minimum. The points must already have been moved in,
            // as their count is taken from the wick.
            wick->mBurn = std::clamp(burn, 0.0f, std::max(0.0f, static_cast<float>(wick->mPoints.size()) - 1.0f));
            wick->mSlide = slide;
            wick->mSlideSpeed = slideSpeed;
            wick->mSparkTimer = sparkTimer;
            wick->mScoreTimer = scoreTimer;
            wick->mScores = scores;
            wick->mBurnTicks = burnTicks;
            wick->mBurning = burning;
            // A fuse without points has nothing left to burn and counts as done.
            wick->mDone = done || wick->mPoints.empty();
            eater->AddFuse(std::move(wick));
            // Set after AddFuse, when the last entry is the one for this fuse.
            eater->mFuseDone.back() = fuseDone;
        }
        eater->mShakeX = in.Float();
        eater->mFireworks = in.Int();
        eater->mDone = in.Bool();
        if (!in.Ok()) return false;
    }

    // 52 bytes are the two ints and eleven floats that Write puts out for a bonus; a new field
    // changes this number too.
    const int32_t bonuses = in.Count(kMaxBonuses, 52, "bonus");
    b.Bonuses().Clear();
    for (int32_t i = 0; i < bonuses && in.Ok(); ++i) {
        const int32_t kind = in.IntIn(0, Bonus::kKindCount - 1, "bonus kind");
        const int32_t coinIndex = std::clamp(in.Int(), 0, BonusStrips::kCoinFrames - 1);
        auto* bonus = new Bonus(static_cast<Bonus::Kind>(kind), 0.0f, 0.0f, coinIndex);
        bonus->mCoinIndex = coinIndex;
        // The saved values replace the zero position given to the constructor, in the order Write
        // used.
        bonus->mRotation = in.Float();
        bonus->mRotationSpeed = in.Float();
        bonus->mScale = in.Float();
        bonus->mScaleSpeed = in.Float();
        bonus->mRadius = in.Float();
        bonus->mX = in.Float();
        bonus->mY = in.Float();
        bonus->mVX = in.Float();
        bonus->mVY = in.Float();
        bonus->mAX = in.Float();
        bonus->mAY = in.Float();
        b.Bonuses().Add(bonus);
    }
    if (!in.Ok()) return false;

    Launcher& l = b.GetLauncher();
    l.mSwapping = in.Bool();
    // Negative counters become 0.
    l.mSwapCountdown = std::max(0, in.Int());
    l.mReloadCounter = std::max(0, in.Int());
    l.mRecoil = in.Float();
    // The saved position is kept within this launcher's own limits.
    l.mX = std::clamp(in.Float(), l.mMinX, l.mMaxX);
    l.mY = in.Float();
    l.mAxisX = in.Float();
    l.mAxisY = in.Float();
    // Current comes before next, as in Write. Each slot is emptied first, so one saved as empty
    // does not keep the ball it held before the load.
    for (void (Launcher::*set)(std::unique_ptr<Glorb>) : {&Launcher::SetCurrent, &Launcher::SetNext}) {
        (l.*set)(nullptr);
        if (!in.Bool()) continue;
        std::unique_ptr<Glorb> ball = ReadKindAndBall(in);
        if (ball == nullptr) return false;
        (l.*set)(std::move(ball));
    }
    // Checked before the level's end is repeated, so a failed read reports nothing.
    if (!in.Ok()) return false;
    // A level whose end was already reported reports it again.
    b.RepeatLevelEnd();
    return true;
}
