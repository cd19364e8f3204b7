/*
 * Turns a track and its chain of balls into a flat block of bytes and back. Pointers cannot be
 * stored, so a link to a ball, wave or segment becomes an index into the list that owns it, with
 * -1 for none. Write fixes the order of the fields, and Read must consume exactly the same
 * sequence. Read builds everything in locals, turns indices back into pointers, checks the links,
 * moves the result into the track and lets ChainCheck judge it last.
 */
#include "journey/TrackBlock.h"

#include <algorithm>
#include <vector>

#include "core/CheckedReader.h"
#include "core/Console.h"
#include "core/IOBuffer.h"
#include "game/ChainCheck.h"
#include "game/Glorb.h"
#include "game/Pusher.h"
#include "game/Segment.h"
#include "game/Track.h"

namespace {

// Four ints, six floats and one bool make 41 bytes. ReadWave takes them in this same order, so a
// field moved or added here must move there too, or everything after it in the block shifts.
void WriteWave(const WaveRecord& w, IOBuffer& out) {
    out.WriteInt(w.Count);
    out.WriteInt(w.Types);
    out.WriteInt(w.Delay_Ticks);
    out.WriteInt(w.Max_Same_Type_Chain);
    out.WriteFloat(w.Speed);
    out.WriteFloat(w.Speed_Initial);
    out.WriteFloat(w.Speed_Fast);
    out.WriteFloat(w.Speed_Slow);
    out.WriteFloat(w.Delay_Dist);
    out.WriteFloat(w.Same_Type_Probability);
    out.WriteBool(w.REPEAT);
}

std::shared_ptr<WaveRecord> ReadWave(CheckedReader& in) {
    auto w = std::make_shared<WaveRecord>();
    w->Count = in.Int();
    w->Types = in.Int();
    w->Delay_Ticks = in.Int();
    w->Max_Same_Type_Chain = in.Int();
    w->Speed = in.Float();
    w->Speed_Initial = in.Float();
    w->Speed_Fast = in.Float();
    w->Speed_Slow = in.Float();
    w->Delay_Dist = in.Float();
    w->Same_Type_Probability = in.Float();
    w->REPEAT = in.Bool();
    return w;
}

// Searches by address; a null item and one the list does not own both give -1. The comparison goes
// through void pointers, so a Pusher is found among Glorb entries only while its Glorb part sits
// at the start of the object.
template <typename T>
int32_t IndexIn(const std::vector<std::unique_ptr<T>>& list, const void* item) {
    if (item == nullptr) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<int32_t>(i);
    return -1;
}

int32_t WaveIndex(const std::vector<std::shared_ptr<WaveRecord>>& list, const WaveRecord* wave) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == wave) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

// Writes 86 bytes: nineteen four-byte values and ten bools. A Pusher's extra fields are not
// included; Write puts them in front of the record. A null track makes both gap links -1.
void TrackBlock::WriteBall(const Glorb& b, const Track* track, IOBuffer& out) {
    out.WriteFloat(b.mX);
    out.WriteFloat(b.mY);
    // Fixed values that hold their places in the record; ReadBall reads four floats and drops
    // them.
    out.WriteFloat(0.0f);
    out.WriteFloat(0.0f);
    out.WriteFloat(0.0f);
    out.WriteFloat(1.0f);
    out.WriteBool(b.mIsPusher);
    out.WriteBool(b.mSeen);
    out.WriteBool(b.mGapShot);
    out.WriteBool(b.mBomb);
    out.WriteBool(b.mSpecial);
    out.WriteBool(b.mCovered);
    out.WriteBool(b.mOnTrack);
    out.WriteBool(b.mVisible);
    out.WriteBool(b.mDrawn);
    out.WriteBool(b.mFading);
    out.WriteFloat(b.mFadeSpeed);
    out.WriteFloat(b.mDistance);
    out.WriteFloat(b.mPrevDistance);
    out.WriteFloat(b.mAngle);
    out.WriteFloat(b.mRollPhase);
    out.WriteFloat(b.mSpeed);
    out.WriteFloat(b.mScale);
    out.WriteFloat(b.mAlpha);
    out.WriteInt(b.mEaseTicks);
    out.WriteInt(b.mColour);
    out.WriteInt(b.mGapTimer);
    int32_t a = -1, c = -1;
    if (track != nullptr) {
        const auto& balls = track->mBalls;
        a = IndexIn(balls, b.mGapA);
        c = IndexIn(balls, b.mGapB);
    }
    out.WriteInt(a);
    out.WriteInt(c);
}

// Fills an existing ball and hands the gap links back as indices, so the caller can turn them into
// pointers once it knows the read succeeded. ballCount bounds those indices.
void TrackBlock::ReadBall(Glorb& b, CheckedReader& in, int32_t& gapA, int32_t& gapB, int32_t ballCount) {
    b.mX = in.Float();
    b.mY = in.Float();
    for (int i = 0; i < 4; ++i) in.Float();
    const bool isPusher = in.Bool();
    // The object was built as a Pusher or a plain Glorb before its record was read, so the flag
    // can only be compared, not assigned.
    if (isPusher != b.mIsPusher) in.Fail("a ball record disagrees on being a robot");
    b.mSeen = in.Bool();
    b.mGapShot = in.Bool();
    b.mBomb = in.Bool();
    b.mSpecial = in.Bool();
    b.mCovered = in.Bool();
    b.mOnTrack = in.Bool();
    b.mVisible = in.Bool();
    b.mDrawn = in.Bool();
    b.mFading = in.Bool();
    b.mFadeSpeed = in.Float();
    b.mDistance = in.Float();
    b.mPrevDistance = in.Float();
    b.mAngle = in.Float();
    b.mRollPhase = in.Float();
    // The phase runs from 0 up to but not including 90: 89.5 is kept, while 90 or -1 restarts at
    // 0.
    if (b.mRollPhase < 0.0f || b.mRollPhase >= 90.0f) b.mRollPhase = 0.0f;
    b.mSpeed = in.Float();
    b.mScale = in.Float();
    b.mAlpha = in.Float();
    b.mEaseTicks = in.IntIn(0, Glorb::kEaseTicks, "ease ticks");
    b.mColour = in.Int();
    b.mGapTimer = in.Int();
    gapA = in.Index(ballCount, "gap ball");
    gapB = in.Index(ballCount, "gap ball");
}

void TrackBlock::Write(const Track& t, IOBuffer& out) {
    out.WriteFloat(t.mStart.x);
    out.WriteFloat(t.mStart.y);
    out.WriteFloat(t.mPopStart.x);
    out.WriteFloat(t.mPopStart.y);
    out.WriteFloat(t.mPopCentre.x);
    out.WriteFloat(t.mPopCentre.y);

    out.WriteFloat(t.mFarMark);
    // The next four are constants of the Track class. Read skips them, so a loaded track runs on
    // the values in the code, not those in the file.
    out.WriteFloat(Track::kSlowDistance);
    out.WriteFloat(Track::kCrawlDistance);
    out.WriteFloat(Track::kDeceleration);
    out.WriteFloat(Track::kAcceleration);
    out.WriteFloat(t.mNearestToHole);
    out.WriteFloat(t.mSpawnDistance);
    // Derived from the length: a track of 2000 gives 500, 1700 and 1900. Read drops these three
    // and the five constants after them, eight floats in all.
    out.WriteFloat(static_cast<float>(t.mLength / 4));
    out.WriteFloat(static_cast<float>(t.mLength - 300));
    out.WriteFloat(static_cast<float>(t.mLength - 100));
    out.WriteFloat(0.0f);
    out.WriteFloat(0.0f);
    out.WriteFloat(0.0f);
    out.WriteFloat(0.0f);
    out.WriteFloat(1.25f);
    out.WriteFloat(t.mBudget);
    out.WriteFloat(t.mRoomToMake);
    out.WriteFloat(t.mPopMin);
    out.WriteFloat(t.mPopMean);
    out.WriteFloat(t.mLastRobotDistance);

    out.WriteInt(t.mRobotTrigger);
    out.WriteInt(t.mNextWave);
    out.WriteInt(t.mInsertCooldown);
    out.WriteInt(t.mComboCount);
    out.WriteInt(t.mSampleCount);
    out.WriteInt(t.mNextRobotColour);
    out.WriteInt(0);
    out.WriteInt(0);
    out.WriteInt(t.mInsertIndex);
    out.WriteInt(t.mSpawnDelay);
    out.WriteInt(t.mEndCounter);

    out.WriteBool(t.mFirstDelaySet);
    out.WriteBool(t.mLost);
    out.WriteBool(t.mRobotClearedOnce);
    out.WriteBool(t.mMatchedThisShot);
    out.WriteBool(false);
    out.WriteBool(t.mSide);
    out.WriteBool(t.mArrived);
    out.WriteBool(t.mPassed);
    out.WriteBool(t.mRoomMade);
    out.WriteBool(t.mSpawningStopped);

    out.WriteInt(static_cast<int32_t>(t.mWaves.size()));
    for (const auto& w : t.mWaves) WriteWave(*w, out);
    out.WriteInt(static_cast<int32_t>(t.mRetired.size()));
    for (const auto& w : t.mRetired) WriteWave(*w, out);

    out.WriteInt(static_cast<int32_t>(t.mBalls.size()));
    // All the kind flags come before the first ball record, so Read can create every object with
    // the right type before it fills one.
    for (const auto& b : t.mBalls) out.WriteBool(b->mIsPusher);
    for (const auto& b : t.mBalls) {
        if (b->mIsPusher) {
            const Pusher& p = static_cast<const Pusher&>(*b);
            const WaveRecord* wave = p.mWave.get();
            // The wave is looked up in both lists, and a list that does not hold it gives -1. If
            // neither does, Read gives the robot a blank wave.
            out.WriteInt(WaveIndex(t.mWaves, wave));
            out.WriteInt(WaveIndex(t.mRetired, wave));
            out.WriteInt(p.mCountdown);
            out.WriteFloat(p.mStoredSpeed);
        }
        WriteBall(*b, &t, out);
    }

    out.WriteInt(static_cast<int32_t>(t.mRobots.size()));
    for (const Pusher* r : t.mRobots) out.WriteInt(IndexIn(t.mBalls, r));
    out.WriteInt(static_cast<int32_t>(t.mSegments.size()));
    // A segment takes at least 9 bytes: a float, a bool and its ball count. Read uses the same 9
    // when it takes the number of segments.
    for (const auto& s : t.mSegments) {
        out.WriteFloat(s->mSpeed);
        out.WriteBool(s->mReversing);
        out.WriteInt(static_cast<int32_t>(s->mBalls.size()));
        for (const Glorb* b : s->mBalls) out.WriteInt(IndexIn(t.mBalls, b));
    }
    out.WriteInt(static_cast<int32_t>(t.mPending.size()));
    for (const Glorb* b : t.mPending) out.WriteInt(IndexIn(t.mBalls, b));

    out.WriteBool(t.mInserting != nullptr);
    if (t.mInserting != nullptr) WriteBall(*t.mInserting, &t, out);
    out.WriteInt(IndexIn(t.mBalls, t.mRearBall));
    out.WriteInt(IndexIn(t.mBalls, t.mLastInserted));
    out.WriteInt(IndexIn(t.mBalls, t.mAnchor));
    out.WriteInt(-1);
    out.WriteInt(IndexIn(t.mBalls, t.mNeighbour));
    out.WriteInt(IndexIn(t.mSegments, t.mProtected));
}

// Empties the chain of a track whose saved state was refused.
void TrackBlock::ClearChain(Track& t) {
    // Whatever points at balls goes before mBalls, which owns them, so no link outlives its
    // target. Waves, counters and flags are not touched and keep their loaded values.
    t.mInserting.reset();
    t.mAnchor = t.mNeighbour = t.mLastInserted = t.mRearBall = nullptr;
    t.mProtected = nullptr;
    t.mPending.clear();
    t.mRobots.clear();
    t.mSegments.clear();
    t.mBalls.clear();
}

bool TrackBlock::Read(Track& t, CheckedReader& in) {
    // Everything is read into fresh objects first; the track takes them only
    // when the whole block holds together.
    TrackPoint start{in.Float(), in.Float()};
    (void)start;
    // Braces evaluate the two reads from left to right, so x is taken before y; constructor
    // parentheses would leave that order open.
    TrackPoint popStart{in.Float(), in.Float()};
    TrackPoint popCentre{in.Float(), in.Float()};

    const float farMark = in.Float();
    for (int i = 0; i < 4; ++i) in.Float();
    const float nearest = in.Float();
    const float spawnDistance = in.Float();
    for (int i = 0; i < 8; ++i) in.Float();
    const float budget = in.Float();
    const float roomToMake = in.Float();
    const float popMin = in.Float();
    const float popMean = in.Float();
    const float lastRobot = in.Float();

    const int32_t robotTrigger = in.Int();
    const int32_t nextWave = in.Int();
    const int32_t insertCooldown = std::clamp(in.Int(), 0, 3);
    const int32_t comboCount = std::max(0, in.Int());
    const int32_t sampleCount = in.Int();
    const int32_t nextRobotColour = in.Int();
    in.Int();
    in.Int();
    const int32_t insertIndex = in.Int();
    const int32_t spawnDelay = in.Int();
    const int32_t endCounter = std::max(0, in.Int());
    // A robot's colour is -100 or lower, so -100 passes and -99 is refused. Ordinary balls use 0
    // to 7.
    if (nextRobotColour > -100) in.Fail("next robot colour is not a robot's");

    const bool firstDelaySet = in.Bool();
    const bool lost = in.Bool();
    const bool robotClearedOnce = in.Bool();
    const bool matched = in.Bool();
    in.Bool();
    const bool side = in.Bool();
    const bool arrived = in.Bool();
    const bool passed = in.Bool();
    const bool roomMade = in.Bool();
    const bool spawningStopped = in.Bool();
    if (!in.Ok()) return false;
    // A differing sample count is logged but does not refuse the save; the track keeps its own
    // count.
    if (sampleCount != t.mSampleCount)
        Log("Journey: track %d has %d samples, the save %d", t.mTrackIndex, t.mSampleCount, sampleCount);

    std::vector<std::shared_ptr<WaveRecord>> waves, retired;
    int32_t n = in.Count(kMaxWaves, kWaveBytes, "wave");
    for (int32_t i = 0; i < n && in.Ok(); ++i) waves.push_back(ReadWave(in));
    n = in.Count(kMaxWaves, kWaveBytes, "retired wave");
    for (int32_t i = 0; i < n && in.Ok(); ++i) retired.push_back(ReadWave(in));
    if (!in.Ok()) return false;

    // The extra byte is the ball's kind flag, which is stored apart from its record.
    const int32_t ballCount = in.Count(kMaxBalls, kBallBytes + 1, "ball");
    if (!in.Ok()) return false;
    std::vector<std::unique_ptr<Glorb>> balls;
    balls.reserve(static_cast<size_t>(ballCount));
    for (int32_t i = 0; i < ballCount; ++i) {
        if (in.Bool()) {
            balls.push_back(std::make_unique<Pusher>(nullptr));
        } else {
            balls.push_back(std::make_unique<Glorb>());
        }
    }
    std::vector<std::pair<int32_t, int32_t>> gaps(static_cast<size_t>(ballCount), {-1, -1});
    for (int32_t i = 0; i < ballCount && in.Ok(); ++i) {
        Glorb& b = *balls[static_cast<size_t>(i)];
        if (b.mIsPusher) {
            Pusher& p = static_cast<Pusher&>(b);
            const int32_t queued = in.Index(static_cast<int32_t>(waves.size()), "robot wave");
            const int32_t old = in.Index(static_cast<int32_t>(retired.size()), "robot retired wave");
            p.mCountdown = std::max(0, in.Int());
            p.mStoredSpeed = in.Float();
            // The retired list wins if both indices are set. With neither, the robot gets a blank
            // record of its own, so mWave is not null after loading.
            if (old >= 0) p.mWave = retired[static_cast<size_t>(old)];
            else if (queued >= 0) p.mWave = waves[static_cast<size_t>(queued)];
            else p.mWave = std::make_shared<WaveRecord>();
        }
        auto& gap = gaps[static_cast<size_t>(i)];
        ReadBall(b, in, gap.first, gap.second, ballCount);
        if (b.mIsPusher ? b.mColour > -100 : (b.mColour < 0 || b.mColour > 7))
            in.Fail("a ball colour out of range: " + std::to_string(b.mColour));
        b.mTrack = &t;
    }
    if (!in.Ok()) return false;
    // Links are made in a second pass, after the Ok test has covered every index. Each ball sits
    // behind a unique_ptr, so these addresses survive moving the vector into the track.
    for (int32_t i = 0; i < ballCount; ++i) {
        Glorb& b = *balls[static_cast<size_t>(i)];
        const auto& gap = gaps[static_cast<size_t>(i)];
        b.mGapA = gap.first >= 0 ? balls[static_cast<size_t>(gap.first)].get() : nullptr;
        b.mGapB = gap.second >= 0 ? balls[static_cast<size_t>(gap.second)].get() : nullptr;
    }

    std::vector<Pusher*> robots;
    n = in.Count(ballCount, 4, "robot");
    for (int32_t i = 0; i < n && in.Ok(); ++i) {
        const int32_t at = in.Index(ballCount, "robot");
        // The kind is tested before the cast, since using a plain Glorb as a Pusher would be
        // undefined behaviour. An index of -1 is caught first, before it can reach the list.
        if (at < 0 || !balls[static_cast<size_t>(at)]->mIsPusher) {
            in.Fail("a robot entry is not a robot");
            break;
        }
        robots.push_back(static_cast<Pusher*>(balls[static_cast<size_t>(at)].get()));
    }
    // Marks the balls already placed, so that each ends up in exactly one segment. With three
    // balls, segments {0, 1} and {1} fail at the second 1, while {0, 1} alone gets through the
    // loop but fails later because ball 2 was never marked.
    std::vector<bool> inSegment(static_cast<size_t>(ballCount), false);
    std::vector<std::unique_ptr<Segment>> segments;
    n = in.Count(ballCount, 9, "segment");
    for (int32_t i = 0; i < n && in.Ok(); ++i) {
        auto s = std::make_unique<Segment>();
        s->mSpeed = in.Float();
        s->mReversing = in.Bool();
        const int32_t m = in.Count(ballCount, 4, "segment ball");
        for (int32_t k = 0; k < m && in.Ok(); ++k) {
            const int32_t at = in.Index(ballCount, "segment ball");
            if (at < 0 || inSegment[static_cast<size_t>(at)]) {
                in.Fail("a segment ball is missing or in two segments");
                break;
            }
            inSegment[static_cast<size_t>(at)] = true;
            Glorb* b = balls[static_cast<size_t>(at)].get();
            b->mSegment = s.get();
            s->mBalls.push_back(b);
        }
        segments.push_back(std::move(s));
    }
    std::vector<Glorb*> pending;
    // The list may be longer than the chain: 10 balls allow 44 entries, and an empty chain still
    // allows 4.
    n = in.Count(ballCount * 4 + 4, 4, "pending check");
    for (int32_t i = 0; i < n && in.Ok(); ++i) {
        const int32_t at = in.Index(ballCount, "pending check");
        // Write stores -1 for a pending ball that mBalls does not hold; such entries are dropped
        // here.
        if (at >= 0) pending.push_back(balls[static_cast<size_t>(at)].get());
    }
    std::unique_ptr<Glorb> inserting;
    if (in.Bool()) {
        // This ball is owned apart from mBalls and is given no segment here, so the membership
        // check below does not cover it.
        inserting = std::make_unique<Glorb>();
        int32_t a = -1, c = -1;
        ReadBall(*inserting, in, a, c, ballCount);
        if (inserting->mColour < 0 || inserting->mColour > 7) in.Fail("the inserted ball's colour is out of range");
        inserting->mTrack = &t;
        inserting->mGapA = a >= 0 && in.Ok() ? balls[static_cast<size_t>(a)].get() : nullptr;
        inserting->mGapB = c >= 0 && in.Ok() ? balls[static_cast<size_t>(c)].get() : nullptr;
    }
    auto ballAt = [&](int32_t at) { return at >= 0 ? balls[static_cast<size_t>(at)].get() : nullptr; };
    Glorb* rear = ballAt(in.Index(ballCount, "rear ball"));
    Glorb* lastInserted = ballAt(in.Index(ballCount, "last inserted ball"));
    Glorb* anchor = ballAt(in.Index(ballCount, "anchor"));
    in.Index(ballCount, "reserved ball");
    Glorb* neighbour = ballAt(in.Index(ballCount, "neighbour"));
    // Bounded by the number of segments, not balls. It stays an index until the segments have
    // moved into the track.
    const int32_t protectedAt = in.Index(static_cast<int32_t>(segments.size()), "protected segment");
    if (!in.Ok()) return false;
    for (int32_t i = 0; i < ballCount; ++i)
        if (!inSegment[static_cast<size_t>(i)]) {
            in.Fail("a ball belongs to no segment");
            return false;
        }
    // For an empty chain the saved link must be -1; otherwise it must be index 0.
    if (rear != (balls.empty() ? nullptr : balls.front().get())) {
        in.Fail("the rear ball is not the first ball");
        return false;
    }
    if (inserting != nullptr && anchor == nullptr) {
        in.Fail("a ball is being inserted without an anchor");
        return false;
    }

    // The whole block holds: the track takes it.
    t.mPopStart = popStart;
    t.mPopCentre = popCentre;
    t.mFarMark = farMark;
    t.mNearestToHole = nearest;
    t.mSpawnDistance = spawnDistance;
    t.mBudget = budget;
    t.mRoomToMake = roomToMake;
    t.mPopMin = popMin;
    t.mPopMean = popMean;
    t.mLastRobotDistance = lastRobot;
    t.mRobotTrigger = robotTrigger;
    t.mNextWave = nextWave;
    t.mInsertCooldown = insertCooldown;
    t.mComboCount = comboCount;
    t.mNextRobotColour = nextRobotColour;
    // Set afresh before each insertion uses it: a saved value is what the
    // last insertion left, and may lie past balls popped since.
    t.mInsertIndex = std::clamp(insertIndex, 0, kMaxBalls);
    t.mSpawnDelay = spawnDelay;
    t.mEndCounter = endCounter;
    t.mFirstDelaySet = firstDelaySet;
    t.mLost = lost;
    t.mRobotClearedOnce = robotClearedOnce;
    t.mMatchedThisShot = matched;
    t.mSide = side;
    t.mArrived = arrived;
    t.mPassed = passed;
    t.mRoomMade = roomMade;
    t.mSpawningStopped = spawningStopped;
    // These moves free the objects the track held before, so its old plain pointers are stale
    // until the assignments below replace them. Nothing may read the track in between.
    t.mWaves = std::move(waves);
    t.mRetired = std::move(retired);
    t.mBalls = std::move(balls);
    t.mRobots = std::move(robots);
    t.mSegments = std::move(segments);
    t.mPending = std::move(pending);
    t.mInserting = std::move(inserting);
    t.mRearBall = rear;
    t.mLastInserted = lastInserted;
    t.mAnchor = anchor;
    t.mNeighbour = neighbour;
    // Looked up through the track, because the local list gave up its contents in the move above.
    t.mProtected = protectedAt >= 0 ? t.mSegments[static_cast<size_t>(protectedAt)].get() : nullptr;

    std::string problem;
    // ChainCheck works on a complete track, so it can run only after the moves. A refusal here
    // therefore leaves the track with an empty chain, whereas the earlier ones leave it as it was.
    // A track with mNoTrack set skips the check.
    if (!t.mNoTrack && !ChainCheck::Check(t, &problem)) {
        in.Fail("the chain does not hold together: " + problem);
        ClearChain(t);
        return false;
    }
    return true;
}
