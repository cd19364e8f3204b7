/*
 * Moves runs of coloured balls along a sampled curve, spawns waves of them behind robots, slots
 * shots in between and removes groups of three or more equal colours. mBalls owns the balls and
 * mSegments the runs, both ordered rear to front, while a Segment only points at its balls. In a
 * run just the rear ball's distance counts; LayOut derives the others from it. Update drives each
 * tick: it sets speeds, spawns, moves the runs, then steps insertion, matching, attraction,
 * merging and robot checks in that order. mPending links these steps, as insertions and merges
 * queue balls there for MatchStep to test. BuildSamples must have succeeded before the
 * distance-based methods give useful positions.
 */
#include "game/Track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Console.h"
#include "game/Glorb.h"
#include "game/Pusher.h"
#include "game/Segment.h"
#include "game/TrackHost.h"

namespace {

constexpr float kPi = 3.14159265358979f;

float DistSq(float ax, float ay, float bx, float by) {
    float dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}

// One shared host stands in for tracks that were given none, so mHost is not null and its calls
// need no check.
TrackHost& DefaultHost() {
    static TrackHost host;
    return host;
}

// Matches by address through const void*, which lets a list of Pusher be searched with a Glorb
// pointer. It relies on the Glorb part having the same address as the whole Pusher.
template <typename T>
void EraseValue(std::vector<T*>& list, const void* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Where the owned object sits in the list; the list's size when absent.
template <typename T>
size_t OwnedIndex(const std::vector<std::unique_ptr<T>>& list, const void* value) {
    size_t i = 0;
    while (i < list.size() && list[i].get() != value) ++i;
    return i;
}

}  // namespace

Track::Track(TrackHost* host) : mHost(host != nullptr ? host : &DefaultHost()) {}

// Defaulted here, where Glorb and Segment are complete types, because destroying the unique_ptrs
// to them requires that.
Track::~Track() = default;

void Track::SetHost(TrackHost* host) { mHost = host != nullptr ? host : &DefaultHost(); }

// ---------------------------------------------------------------------------
// Geometry

bool Track::BuildSamples(float spacing, float hitDistSq, float ballScale, float rushFraction) {
    mSamples.clear();
    mSpline.Evaluate(0.0f);  // runs a pending Compute
    // Samples lie one unit apart, so an index into mSamples is also a distance along the track.
    // IndexAt and PositionAt depend on this.
    if (mSpline.SegmentCount() <= 0 || !mSpline.Resample(mSamples, 1.0f)) {
        if (mSpline.SegmentCount() > 0)
            Log("Track %s: refused, longer than %zu units or not a usable curve", mSource.c_str(),
                QuickSpline::kMaxSamples);
        // A failed Resample may have left points behind. They are dropped so that PositionAt and
        // AngleAt take their empty-track exits, and mNoTrack keeps Update, spawning and shots
        // idle.
        mSamples.clear();
        mSampleCount = 0;
        mLength = 0;
        mNoTrack = true;
        return false;
    }
    mNoTrack = false;
    mSpacing = spacing;
    mHitDistSq = hitDistSq;
    mBallScale = ballScale;
    mSampleCount = static_cast<int>(mSamples.size());
    mStart = mSamples.front();
    // The length counts the steps between samples: 1001 samples give 1000, which is also the last
    // valid index, and a far mark of 750.
    mLength = mSampleCount - 1;
    mFarMark = mLength * 0.75f;
    mRushMark = mLength * rushFraction;
    return true;
}

// Truncates a distance to a sample index from 0 to mLength. Clamping comes before the cast because
// converting a NaN or a huge float to int is undefined.
int Track::IndexAt(float distance) const {
    if (!(distance > 0.0f)) return 0;  // also catches NaN
    if (distance >= static_cast<float>(mLength)) return mLength;
    return static_cast<int>(distance);
}

// Interpolates between the two samples around a distance: 12.25 takes a quarter of the way from
// sample 12 to 13. Balls still behind the entry have negative distances and all sit on the start
// point; those past the end sit on the last sample. At exactly mLength both indices are the same
// and the fraction is 0.
TrackPoint Track::PositionAt(float distance) const {
    if (mSamples.empty()) return {};
    if (!(distance >= 0.0f)) return mStart;
    if (distance > static_cast<float>(mLength)) return mSamples.back();
    int a = IndexAt(distance);
    int b = IndexAt(distance + 1.0f);
    float f = distance - std::floor(distance);
    const TrackPoint& p = mSamples[a];
    const TrackPoint& q = mSamples[b];
    return {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
}

// Takes the direction from a sample back to the one before it, brings it to 0..360 and adds 90, so
// the result runs from 90 up to 450. A stretch heading towards positive x gives 180 + 90 = 270.
float Track::AngleAt(float distance) const {
    if (mLength <= 0 || mSamples.empty()) return 0.0f;
    int b = IndexAt(distance);
    // Stepping b forward at the entry keeps a = b - 1 at 0 or above. At the far end b stays on the
    // last sample.
    if (b < mLength) ++b;
    int a = b - 1;
    float deg = std::atan2(mSamples[a].y - mSamples[b].y, mSamples[a].x - mSamples[b].x) * 180.0f / kPi;
    deg = std::fmod(deg, 360.0f);
    if (deg < 0.0f) deg += 360.0f;
    return deg + 90.0f;
}

TrackPoint Track::PositionOf(const Glorb* ball) const { return PositionAt(ball->mDistance); }
float Track::AngleOf(const Glorb* ball) const { return AngleAt(ball->mDistance); }

// ---------------------------------------------------------------------------
// Small helpers

int Track::BallIndex(const Glorb* ball) const {
    size_t i = OwnedIndex(mBalls, ball);
    return i < mBalls.size() ? static_cast<int>(i) : -1;
}

int Track::SegmentIndex(const Segment* segment) const {
    size_t i = OwnedIndex(mSegments, segment);
    return i < mSegments.size() ? static_cast<int>(i) : -1;
}

// The run's speed is copied into its balls because the insertion code reads mSpeed from single
// balls. Setting segment->mSpeed directly would let the two drift apart.
void Track::SetSegmentSpeed(Segment* segment, float speed) {
    if (segment == nullptr) return;
    segment->mSpeed = speed;
    for (Glorb* ball : segment->mBalls) ball->mSpeed = speed;
}

// Starts the pull backwards at -1. While mReversing holds, DriveSegments speeds it up further
// towards kMaxReverse, unless a robot is at the rear, in which case the flag is dropped there.
void Track::ReverseSegment(Segment* segment) {
    if (segment == nullptr) return;
    SetSegmentSpeed(segment, -1.0f);
    segment->mReversing = true;
}

// Spaces a run out from its rear ball: with the rear at 100 and a spacing of 30 the balls land on
// 100, 130 and 160. To move a run, change the rear ball's distance and call this; changes to other
// balls are overwritten.
void Track::LayOut(Segment* segment) {
    if (segment->Empty()) return;
    float d = segment->mBalls.front()->mDistance;
    for (Glorb* ball : segment->mBalls) {
        ball->mDistance = d;
        TrackPoint p = PositionAt(d);
        ball->mX = p.x;
        ball->mY = p.y;
        d += mSpacing;
    }
}

// Destroys the run but not its balls, which mBalls owns, so callers empty it or clear the balls'
// mSegment first. The heir inherits the merge protection; with a null heir the protection ends.
void Track::DeleteSegment(Segment* segment, Segment* heir) {
    if (mProtected == segment) mProtected = heir;
    size_t at = OwnedIndex(mSegments, segment);
    if (at < mSegments.size()) mSegments.erase(mSegments.begin() + static_cast<long>(at));
}

// Clears the plain pointers to a ball that is about to go. InsertionStep takes a null mAnchor as
// the sign that its slot is lost.
void Track::ReleaseReferences(const Glorb* ball) {
    if (mAnchor == ball) mAnchor = nullptr;
    if (mNeighbour == ball) mNeighbour = nullptr;
    if (mLastInserted == ball) mLastInserted = nullptr;
    for (Pusher* robot : mRobots)
        if (robot->mNextHead == ball) robot->mNextHead = nullptr;
}

// Unhooks a ball from every list and hands over its ownership; the result is null when the track
// did not own it. The ball is dereferenced either way, so it must still exist. A run that loses
// its last ball is deleted here, so callers must not use their Segment pointer afterwards without
// checking.
std::unique_ptr<Glorb> Track::TakeBall(Glorb* ball) {
    std::unique_ptr<Glorb> owned;
    size_t at = OwnedIndex(mBalls, ball);
    if (mInserting.get() == ball) {
        owned = std::move(mInserting);
    } else if (at < mBalls.size()) {
        owned = std::move(mBalls[at]);
        mBalls.erase(mBalls.begin() + static_cast<long>(at));
    }
    EraseValue(mPending, ball);
    EraseValue(mRobots, ball);
    if (Segment* segment = ball->mSegment) {
        EraseValue(segment->mBalls, ball);
        ball->mSegment = nullptr;
        if (segment->Empty()) DeleteSegment(segment, nullptr);
    }
    ReleaseReferences(ball);
    mRearBall = mBalls.empty() ? nullptr : mBalls.front().get();
    return owned;
}

// The returned pointer is discarded, which destroys the ball at once.
void Track::RemoveBall(Glorb* ball) { TakeBall(ball); }

void Track::DestroyBall(Glorb* ball) {
    // The host is told first, while the ball still exists and can be read.
    mHost->BallPopped(ball);
    RemoveBall(ball);
}

// Takes balls lo to hi out of a run and turns those ahead into a run of their own. With 7 balls,
// lo 2 and hi 4, the old run keeps 0 and 1 and the new one gets 5 and 6. Balls 2 to 4 stay in
// mBalls without a segment, and the caller has to remove them. A bad range changes nothing. When
// lo is 0 the old run ends up empty and is deleted, so its pointer is dead on return.
void Track::SplitAround(Segment* segment, int lo, int hi, float frontSpeed) {
    std::vector<Glorb*>& balls = segment->mBalls;
    if (lo < 0 || hi >= static_cast<int>(balls.size()) || lo > hi) return;
    std::vector<Glorb*> front(balls.begin() + hi + 1, balls.end());
    for (int i = lo; i <= hi; ++i) balls[i]->mSegment = nullptr;
    balls.resize(lo);
    segment->mReversing = false;
    int at = SegmentIndex(segment);
    if (!front.empty()) {
        auto part = std::make_unique<Segment>();
        part->mBalls = std::move(front);
        for (Glorb* ball : part->mBalls) ball->mSegment = part.get();
        SetSegmentSpeed(part.get(), frontSpeed);
        // Inserted directly after the old run to keep mSegments ordered rear to front.
        mSegments.insert(mSegments.begin() + at + 1, std::move(part));
    }
    if (segment->Empty()) DeleteSegment(segment, nullptr);
}

// Removes a robot for good. Balls left in its run lose their drive: forward speed drops to 0,
// while a backward pull goes on. The host calls come before RemoveBall, which destroys the robot.
void Track::ClearRobot(Pusher* robot) {
    if (Segment* segment = robot->mSegment) {
        EraseValue(segment->mBalls, robot);
        robot->mSegment = nullptr;
        if (segment->mSpeed > 0.0f) SetSegmentSpeed(segment, 0.0f);
        if (segment->Empty()) DeleteSegment(segment, nullptr);
    }
    mLastRobotDistance = robot->mDistance;
    mRobotClearedOnce = true;
    mHost->CountStat(Stat::kRobotsCleared, 1);
    // The board reads the robot's position for its effects and bonus drop.
    mHost->RobotCleared(robot);
    RemoveBall(robot);
}

int Track::OrdinaryBallCount() const {
    int n = 0;
    for (const auto& ball : mBalls)
        if (!ball->mIsPusher) ++n;
    return n;
}

// A null mRearBall means no balls are left. Otherwise the rear ball must be past the end, and then
// the rest are too.
bool Track::IsFinished() const { return mRearBall == nullptr || mRearBall->mDistance > static_cast<float>(mLength); }

// ---------------------------------------------------------------------------
// Waves and spawning

void Track::AddWave(const WaveRecord& wave) {
    mWaves.push_back(std::make_shared<WaveRecord>(wave));
    // The first wave ever added supplies the delay before the first spawn; later delays come from
    // SpawnWave.
    if (!mFirstDelaySet) {
        mFirstDelaySet = true;
        mSpawnDelay = wave.Delay_Ticks;
    }
}

// Skips only the countdown. The other conditions in SpawnCheck, such as the rear ball's distance,
// still apply.
void Track::SpawnNow() {
    mSpawnDelay = 0;
    SpawnCheck();
}

void Track::ScaleWaveSpeeds(float factor) {
    for (auto& wave : mWaves) wave->Speed *= factor;
    // Retired waves are scaled as well, since a robot spawned from one may still be on the track.
    for (auto& wave : mRetired) wave->Speed *= factor;
}

void Track::SpawnCheck() {
    if (mNoTrack || mSpawnDelay > 0 || mSpawningStopped || mInserting != nullptr || mLost || mHost->ProgressReached())
        return;
    if (mRearBall != nullptr) {
        // The distance and the ball count were set by the wave spawned last, so each wave decides
        // when its successor may enter. With a trigger of 20, a track holding 21 ordinary balls
        // still waits. An empty track skips both tests.
        if (!(mRearBall->mDistance > mSpawnDistance)) return;
        if (OrdinaryBallCount() > mRobotTrigger) return;
    }
    SpawnWave();
}

void Track::SpawnWave() {
    // At the end of the list only waves marked REPEAT stay for the next round; the rest move to
    // mRetired. With A repeating and B not, the order is A, B, A, A. If none repeats, a default
    // record takes over so that indexing mWaves stays valid.
    if (mNextWave < 0 || mNextWave >= static_cast<int>(mWaves.size())) {
        mNextWave = 0;
        std::vector<std::shared_ptr<WaveRecord>> keep;
        for (auto& wave : mWaves) {
            if (wave->REPEAT) keep.push_back(wave);
            else mRetired.push_back(wave);
        }
        mWaves = std::move(keep);
        if (mWaves.empty()) mWaves.push_back(std::make_shared<WaveRecord>());
    }
    std::shared_ptr<WaveRecord> wave = mWaves[mNextWave];
    const WaveRecord& w = *wave;
    int count = std::clamp(w.Count, 1, 300);

    // These three values gate the next wave, not the one being built. The distance is at least
    // three spacings, whatever the wave asks for.
    mSpawnDelay = w.Delay_Ticks;
    mSpawnDistance = std::max(mLength * w.Delay_Dist, 3.0f * mSpacing);
    mRobotTrigger = w.Robot_Trigger;

    mSegments.insert(mSegments.begin(), std::make_unique<Segment>());
    Segment* segment = mSegments.front().get();

    auto ownedRobot = std::make_unique<Pusher>(wave);
    Pusher* robot = ownedRobot.get();
    // Counting down gives each robot a different colour, so two robots do not pass for a matching
    // pair in the colour comparisons.
    robot->mColour = mNextRobotColour--;
    robot->mScale = mBallScale;
    robot->mTrack = this;
    robot->mSegment = segment;
    // Places the robot so far back that the head ball starts at the entry: 20 balls at a spacing
    // of 30 put the robot at -600 and the head at 0. LayOut fills in the balls between.
    robot->mDistance = robot->mPrevDistance = -(count * mSpacing);
    robot->mAngle = AngleAt(0.0f);
    segment->mBalls.push_back(robot);
    mRobots.push_back(robot);

    int types = (w.Types >= 3 && w.Types <= 8) ? w.Types : 3;
    int headCurrent = -1, headNext = -1;
    bool head = mHost->HeadColours(headCurrent, headNext);

    std::vector<std::unique_ptr<Glorb>> fresh;
    fresh.push_back(std::move(ownedRobot));
    int previous = -1, run = 0;
    for (int i = 0; i < count; ++i) {
        int colour = mHost->RandomInt(types);
        if (previous >= 0) {
            // Repeats the previous colour with the given probability until the chain limit, and
            // beyond it forces a change. With a limit of 2, 4 types and two 3s so far, a drawn 3
            // becomes (3 + 1) % 4 = 0 and the run count restarts at 1. Limits of 0 and 1 both rule
            // out repeats.
            if (mHost->RandomFloat() <= w.Same_Type_Probability && run < w.Max_Same_Type_Chain) colour = previous;
            if (run >= w.Max_Same_Type_Chain && colour == previous) colour = (previous + 1) % types;
        }
        run = colour == previous ? run + 1 : 1;
        previous = colour;

        auto ball = std::make_unique<Glorb>();
        ball->mColour = colour;
        ball->mScale = mBallScale;
        ball->mTrack = this;
        ball->mSegment = segment;
        ball->mRollPhase = mHost->RandomFloat() * 90.0f;
        // Keeps the phase below 90 even if the random value reaches 1.
        if (ball->mRollPhase >= 90.0f) ball->mRollPhase = 0.0f;
        ball->mAngle = AngleAt(0.0f);
        segment->mBalls.push_back(ball.get());
        fresh.push_back(std::move(ball));
    }
    if (head) {
        // fresh[0] is the robot, so fresh[count] is the head ball and fresh[count - 1] the one
        // behind it. With a single ball that second index would hit the robot, hence the count
        // test. These colours are set after the chain limit and may exceed it.
        if (headCurrent >= 0) fresh[count]->mColour = headCurrent;
        if (headNext >= 0 && count >= 2) fresh[count - 1]->mColour = headNext;
    }
    mBalls.insert(mBalls.begin(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    mRearBall = mBalls.front().get();

    SetSegmentSpeed(segment, mHost->InitialRush() ? w.Speed_Initial : w.Speed);
    ++mNextWave;
    robot->mDistance += segment->mSpeed;
    LayOut(segment);
    for (Glorb* ball : segment->mBalls) ball->mPrevDistance = ball->mDistance;
}

// Builds a run from its rear upwards, with an optional robot first and then the colours in order.
// Its place in both lists is found from the rear distance alone, so the new run must not overlap
// one already there, or the rear-to-front order breaks.
Segment* Track::PlaceSegment(float rearDistance, const std::vector<int>& colours, float speed, bool robot) {
    auto owned = std::make_unique<Segment>();
    Segment* segment = owned.get();
    std::vector<std::unique_ptr<Glorb>> fresh;
    if (robot) {
        std::shared_ptr<WaveRecord> wave = mWaves.empty() ? std::make_shared<WaveRecord>() : mWaves.front();
        auto pusher = std::make_unique<Pusher>(wave);
        pusher->mColour = mNextRobotColour--;
        mRobots.push_back(pusher.get());
        fresh.push_back(std::move(pusher));
    }
    for (int colour : colours) {
        auto ball = std::make_unique<Glorb>();
        ball->mColour = colour;
        fresh.push_back(std::move(ball));
    }
    float d = rearDistance;
    for (auto& ball : fresh) {
        ball->mTrack = this;
        ball->mSegment = segment;
        ball->mScale = mBallScale;
        ball->mDistance = ball->mPrevDistance = d;
        ball->mAngle = AngleAt(d);
        d += mSpacing;
        segment->mBalls.push_back(ball.get());
    }
    SetSegmentSpeed(segment, speed);
    LayOut(segment);

    size_t at = 0;
    while (at < mSegments.size() && !mSegments[at]->Empty() && mSegments[at]->Rear()->mDistance < rearDistance) ++at;
    mSegments.insert(mSegments.begin() + static_cast<long>(at), std::move(owned));
    size_t bi = 0;
    while (bi < mBalls.size() && mBalls[bi]->mDistance < rearDistance) ++bi;
    mBalls.insert(mBalls.begin() + static_cast<long>(bi), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
    mRearBall = mBalls.empty() ? nullptr : mBalls.front().get();
    return segment;
}

// ---------------------------------------------------------------------------
// One tick

void Track::UpdateFlags(Glorb* ball) const {
    float d = ball->mDistance;
    bool covered = false;
    for (const auto& range : mCovered)
        if (d > range.first && d < range.second) covered = true;
    ball->mCovered = covered;
    ball->mOnTrack = d > 0.0f && d < static_cast<float>(mLength);
    ball->mVisible = ball->mOnTrack && !covered;
}

void Track::Update() {
    if (mNoTrack) return;

    // Flags follow the distances left by the previous tick and are refreshed before anything
    // moves. TryInsert and DestroyBallAt rely on mVisible between ticks.
    for (const auto& ball : mBalls) UpdateFlags(ball.get());

    // Held at 3 while a ball is being inserted, then counted down. A ball inserted in one tick is
    // therefore tested by MatchStep three ticks later, as the count goes 2, 1, 0.
    if (mInserting != nullptr) mInsertCooldown = 3;
    else if (mInsertCooldown > 0) --mInsertCooldown;
    // Balls queued in an earlier tick make the next group continue the combo instead of restarting
    // it at 1.
    mMatchedThisShot = !mPending.empty();

    // Once lost, each run gains 0.065 per tick until it reaches about 10, and balls past the end
    // fade out. Normal driving stops until ClearBehindEntry resets mLost.
    if (mLost) {
        for (const auto& segment : mSegments)
            if (segment->mSpeed < 10.0f) SetSegmentSpeed(segment.get(), segment->mSpeed + 0.065f);
        for (const auto& ball : mBalls)
            if (ball->mDistance > mLength) ball->StartFadeOut();
    } else if (mHost->ReverseBonus()) {
        // From rest this takes 39 ticks and ends at -1.8525, the first value not above the limit.
        for (const auto& segment : mSegments)
            if (segment->mSpeed > -1.85f) SetSegmentSpeed(segment.get(), segment->mSpeed - 0.0475f);
    } else {
        DriveSegments();
    }

    mNearestToHole = 100000.0f;
    for (const auto& ball : mBalls) {
        mNearestToHole = std::min(mNearestToHole, mLength - ball->mDistance);
        if (ball->mDistance >= mRushMark && mHost->InitialRush()) mHost->EndInitialRush();
    }

    bool pushing = false;
    // Only a run that still moves forward, or a ball without a run, counts as pushing into the
    // end. The counter needs more than kEndTicks such ticks in a row; a single tick without resets
    // it.
    for (const auto& ball : mBalls)
        if (ball->mDistance >= mLength && (ball->mSegment == nullptr || ball->mSegment->mSpeed > 0.0f)) pushing = true;
    if (pushing && !mLost) {
        if (++mEndCounter > kEndTicks) mLost = true;
    } else {
        mEndCounter = 0;
    }

    if (mInserting != nullptr && mAnchor != nullptr) {
        mInserting->mDistance = SlotDistance();
        mInserting->mSpeed = mAnchor->mSpeed;
    }

    if (mSpawnDelay > 0) --mSpawnDelay;
    // Spawning comes before the movement below, so a new wave already advances in the tick it
    // appears.
    SpawnCheck();

    if (mRearBall != nullptr) {
        for (const auto& segment : mSegments) {
            if (segment->Empty()) continue;
            segment->Rear()->mDistance += segment->mSpeed;
            LayOut(segment.get());
        }
        // The order matters. Attraction waits while balls are queued, so matching goes before it.
        // Merging queues balls for the next tick's match, and RobotChecks stands back until that
        // queue is empty.
        InsertionStep();
        MatchStep();
        Attraction();
        MergeSegments();
        RobotChecks();
    }

    if (mInserting != nullptr) mInserting->Update();
    for (const auto& ball : mBalls) {
        ball->Update();
        if (ball->mX > 0.0f && ball->mX < 800.0f && ball->mY > 0.0f && ball->mY < 600.0f) ball->mSeen = true;
    }
}

// Walks the runs from front to rear and picks each one's speed. freeSpace sums the distance from
// the foremost ball to the end and all gaps between runs. With length 1000, spacing 30, a run from
// 700 to 900 and the next one's front at 600, it is 100 + 70 = 170. A run with a robot at its rear
// steers to a target speed; the others coast to a stop or are pulled back.
void Track::DriveSegments() {
    float freeSpace = 0.0f;
    // The extra spacing cancels the one subtracted in the loop, so the first term is exactly the
    // distance from the foremost ball to the end.
    float previousRear = mLength + mSpacing;
    float gapToHead = 0.0f;
    Segment* ahead = nullptr;
    Pusher* lastRobot = nullptr;
    const bool rush = mHost->InitialRush();
    const bool slow = mHost->SlowBonus();

    for (int i = static_cast<int>(mSegments.size()) - 1; i >= 0; --i) {
        Segment* segment = mSegments[i].get();
        if (segment->Empty()) continue;
        float front = segment->Front()->mDistance;
        freeSpace += previousRear - front - mSpacing;
        previousRear = segment->Rear()->mDistance;
        if (ahead != nullptr) gapToHead += ahead->Rear()->mDistance - front - mSpacing;
        ahead = segment;

        float speed = segment->mSpeed;
        if (segment->Rear()->mIsPusher) {
            Pusher* robot = static_cast<Pusher*>(segment->Rear());
            // lastRobot is the next robot ahead, as the loop runs towards the rear. gapToHead
            // counts only the gaps since that robot, and -1 marks a robot with none ahead.
            robot->mNextHead = lastRobot;
            robot->mFreeGap = lastRobot != nullptr ? gapToHead : -1.0f;
            lastRobot = robot;
            gapToHead = 0.0f;
            // A robot's run does not stay in reverse: after a push backwards it climbs to its
            // target speed again.
            segment->mReversing = false;

            const WaveRecord wave = robot->mWave ? *robot->mWave : WaveRecord();
            float target;
            bool catchUp = false;
            Segment* headSegment = robot->mNextHead != nullptr ? robot->mNextHead->mSegment : nullptr;
            if (headSegment != nullptr && robot->mFreeGap < 300.0f && !headSegment->mReversing &&
                headSegment->mSpeed > 0.15f && headSegment->mSpeed < speed) {
                // The next robot's run is close, slower and moving forward, so this one brakes to
                // its speed instead of running into it. This has priority over the speeds chosen
                // by free space.
                target = headSegment->mSpeed;
                catchUp = true;
            } else if (freeSpace > mFarMark) {
                target = wave.Speed_Fast;
            } else if (freeSpace < kCrawlDistance) {
                target = kCrawlSpeed;
            } else if (freeSpace < kSlowDistance) {
                target = wave.Speed_Slow;
            } else {
                target = wave.Speed;
            }
            if (rush) {
                target = wave.Speed_Initial;
                catchUp = false;
            }
            // Applied after the rush, so the slow bonus caps the initial speed too.
            if (slow && target > 0.18f) target = 0.18f;

            if (speed < target) {
                speed = std::min(speed + kAcceleration, target);
            } else if (speed > target) {
                // Braking is stronger when closing up on a run or under the slow bonus: 1.0 drops
                // to 0.9825 in one tick. The clamp below keeps it from falling under the target.
                if (catchUp || slow) speed = speed * 0.99f - 0.0075f;
                else speed = speed * 0.998f - kDeceleration;
                speed = std::max(speed, target);
            }
        } else if (segment->mReversing) {
            speed = std::max(speed - kAcceleration, kMaxReverse);
        } else if (speed < 0.0f) {
            speed = std::min(speed + kAcceleration, 0.0f);
        } else if (speed > 0.0f) {
            // A remainder below float rounding counts as stopped, so a run
            // at 1.0 comes to rest after exactly 400 ticks.
            speed = speed - kDeceleration > kDeceleration * 0.001f ? speed - kDeceleration : 0.0f;
        }
        SetSegmentSpeed(segment, speed);
    }
}

// Joins neighbouring runs that touch, one pair per pass, and starts over because each join or
// cleared robot changes mSegments. It ends when no pair is within half a unit of the normal
// spacing.
void Track::MergeSegments() {
    for (;;) {
        for (size_t i = 0; i < mSegments.size();) {
            if (mSegments[i]->Empty()) {
                DeleteSegment(mSegments[i].get(), nullptr);
            } else {
                ++i;
            }
        }
        bool found = false;
        for (size_t i = 1; i < mSegments.size(); ++i) {
            Segment* rear = mSegments[i - 1].get();
            Segment* front = mSegments[i].get();
            // This run ends at the slot of a shot still on its way in. Joining it to the run ahead
            // now would close the slot.
            if (rear == mProtected) continue;
            float gap = front->Rear()->mDistance - rear->Front()->mDistance;
            if (gap > mSpacing + 0.5f) continue;
            found = true;
            Glorb* frontRear = front->Rear();
            // During the cooldown a robot is absorbed into the run like a ball; RobotChecks later
            // finds it there and clears it. Otherwise touching a robot from behind clears it.
            if (!frontRear->mIsPusher || mInsertCooldown > 0) {
                // Equal colours meeting at the seam may form a group, so the seam ball is queued.
                // This is how one pop leads to the next and builds a combo.
                if (rear->Front()->mColour == frontRear->mColour) mPending.push_back(frontRear);
                // A run that was pulled back passes its backward speed on to the run it hits;
                // otherwise the rear run's speed wins.
                float speed = front->mSpeed < 0.0f ? front->mSpeed : rear->mSpeed;
                for (Glorb* ball : front->mBalls) {
                    ball->mSegment = rear;
                    rear->mBalls.push_back(ball);
                }
                front->mBalls.clear();
                DeleteSegment(front, rear);
                SetSegmentSpeed(rear, speed);
                rear->mReversing = false;
                LayOut(rear);
                mHost->PlaySound("Sounds\\ball_bump", 0.75f, 1.25f);
            } else {
                ClearRobot(static_cast<Pusher*>(frontRear));
            }
            break;
        }
        if (!found) break;
    }
}

// Clears robots that no longer drive anything: those with balls behind them in the same run, and
// lone ones that are foremost or directly behind another robot. A lone robot behind ordinary balls
// stays, as it can still reach and push them. ClearRobot changes mRobots, so the loop breaks out
// and starts again after each one.
void Track::RobotChecks() {
    if (mInserting != nullptr || !mPending.empty()) return;
    bool again = true;
    while (again) {
        again = false;
        for (Pusher* robot : mRobots) {
            Segment* segment = robot->mSegment;
            if (segment == nullptr) continue;
            int index = segment->IndexOf(robot);
            if (index > 0 && segment->mBalls.size() > 1) {
                // The split leaves the robot without a segment, so ClearRobot does not touch the
                // remaining runs. The part ahead may keep moving back but not forward.
                SplitAround(segment, index, index, std::min(segment->mSpeed, 0.0f));
                ClearRobot(robot);
                again = true;
                break;
            }
            if (segment->mBalls.size() == 1) {
                bool frontMost = !mSegments.empty() && mSegments.back().get() == segment;
                int bi = BallIndex(robot);
                bool robotAhead = bi >= 0 && bi + 1 < static_cast<int>(mBalls.size()) && mBalls[bi + 1]->mIsPusher;
                if (frontMost || robotAhead) {
                    ClearRobot(robot);
                    again = true;
                    break;
                }
            }
        }
    }
}

// Pulls back each run whose rear ball matches the front ball of the run behind, however wide the
// gap between them.
void Track::CheckTouchingEnds() {
    for (size_t i = 1; i < mSegments.size(); ++i) {
        Segment* rear = mSegments[i - 1].get();
        Segment* front = mSegments[i].get();
        if (rear->Empty() || front->Empty()) continue;
        if (!front->mReversing && front->Rear()->mColour == rear->Front()->mColour) ReverseSegment(front);
    }
}

void Track::Draw() {
    for (const auto& ball : mBalls) {
        ball->DrawShadow();
        ball->Draw();
    }
    if (mInserting != nullptr) {
        mInserting->DrawShadow();
        mInserting->Draw();
    }
}

// ---------------------------------------------------------------------------
// Shots

float Track::SlotDistance() const {
    if (mAnchor == nullptr) return mInserting != nullptr ? mInserting->mDistance : 0.0f;
    return mAnchor->mDistance + (mSide ? -mSpacing : mSpacing);
}

// Remembers the first gap a flying shot passes through. For a ball at (100, 100) with ends at (60,
// 100) and (140, 100) the directions are 180 degrees apart, which counts. Ends at the ball's own
// position have no direction and are skipped.
void Track::GapTest(Glorb* ball) {
    if (ball->mGapA != nullptr) return;
    for (size_t i = 1; i < mSegments.size(); ++i) {
        Glorb* a = mSegments[i - 1]->Front();
        Glorb* b = mSegments[i]->Rear();
        if (a == nullptr || b == nullptr || a->mIsPusher || b->mIsPusher) continue;
        float ax = a->mX - ball->mX, ay = a->mY - ball->mY;
        float bx = b->mX - ball->mX, by = b->mY - ball->mY;
        if ((ax == 0.0f && ay == 0.0f) || (bx == 0.0f && by == 0.0f)) continue;
        // The ball is inside the gap when the two ends lie on opposite sides
        // of it: the directions to them are within 15 degrees of opposite.
        float between = std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by)) * 180.0f / kPi;
        if (180.0f - between < 15.0f) {
            ball->mGapA = a;
            ball->mGapB = b;
            ball->mGapTimer = 25;
            return;
        }
    }
}

// Offers a flying shot to the chain. A null result for a non-null shot means the track has taken
// ownership; otherwise the caller gets the ball back and keeps flying it. The ball is not in
// mBalls yet: it stays in mInserting until CompleteInsertion.
std::unique_ptr<Glorb> Track::TryInsert(std::unique_ptr<Glorb> shot) {
    if (mNoTrack || mInserting != nullptr || mLost || mInsertCooldown > 0 || shot == nullptr) return shot;
    Glorb* ball = shot.get();

    Glorb* hit = nullptr;
    float best = mHitDistSq;
    for (const auto& owned : mBalls) {
        Glorb* b = owned.get();
        if (b->mIsPusher || !b->mVisible) continue;
        float d = DistSq(b->mX, b->mY, ball->mX, ball->mY);
        if (d < best) {
            best = d;
            hit = b;
        }
    }
    if (hit == nullptr) {
        GapTest(ball);
        return shot;
    }

    mHost->PlaySound("Sounds\\ball_bump", 1.0f, 1.0f);
    ball->mEaseTicks = Glorb::kEaseTicks;
    mBudget = 0.0f;
    mRoomToMake = 0.0f;
    mComboCount = 0;
    mMatchedThisShot = false;
    mAnchor = mNeighbour = nullptr;
    ball->mTrack = this;
    ball->mSegment = nullptr;
    ball->mScale = mBallScale;

    int hitIndex = BallIndex(hit);
    TrackPoint f = PositionAt(hit->mDistance + mSpacing);
    TrackPoint r = PositionAt(hit->mDistance - mSpacing);
    float bx = ball->mX, by = ball->mY - 10.0f;
    // Picks the side of the hit ball the shot is nearer to. The slot is expressed as ahead of an
    // anchor wherever possible; mSide is set only when the hit ball is the rear of its run and has
    // no ball of that run behind it.
    if (DistSq(bx, by, r.x, r.y) > DistSq(bx, by, f.x, f.y) || hit->mIsPusher) {
        mSide = false;
        mAnchor = hit;
        mNeighbour = hitIndex + 1 < static_cast<int>(mBalls.size()) ? mBalls[hitIndex + 1].get() : nullptr;
        mInsertIndex = hitIndex + 1;
    } else if (hit->mSegment != nullptr && hit->mSegment->Rear() == hit) {
        mSide = true;
        mAnchor = hit;
        mNeighbour = hitIndex > 0 ? mBalls[hitIndex - 1].get() : nullptr;
        mInsertIndex = hitIndex;
    } else {
        mSide = false;
        mAnchor = mBalls[hitIndex - 1].get();
        mNeighbour = hit;
        mInsertIndex = hitIndex;
    }

    float slot = SlotDistance();
    ball->mDistance = ball->mPrevDistance = slot;
    ball->mSpeed = mAnchor->mSpeed;
    if (mNeighbour != nullptr) {
        float gap = mSide ? slot - mNeighbour->mDistance : mNeighbour->mDistance - slot;
        // How far the neighbour has to move. In a closed run at spacing 30 the neighbour sits
        // right on the slot, so the gap is 0 and the full 30 is missing.
        mRoomToMake = std::max(0.0f, mSpacing - gap);
    }
    TrackPoint target = PositionAt(slot);
    mBudget = std::sqrt(DistSq(ball->mX, ball->mY, target.x, target.y));

    // Keep the chain apart at the slot until the ball is in.
    Segment* anchorSegment = mAnchor->mSegment;
    mProtected = nullptr;
    if (anchorSegment != nullptr) {
        if (!mSide) {
            // The balls ahead of the anchor become their own run so that InsertionStep can push
            // them forward without moving the anchor.
            if (anchorSegment->Front() != mAnchor) {
                int at = anchorSegment->IndexOf(mAnchor);
                auto part = std::make_unique<Segment>();
                part->mBalls.assign(anchorSegment->mBalls.begin() + at + 1, anchorSegment->mBalls.end());
                anchorSegment->mBalls.resize(at + 1);
                for (Glorb* b : part->mBalls) b->mSegment = part.get();
                SetSegmentSpeed(part.get(), anchorSegment->mSpeed);
                mSegments.insert(mSegments.begin() + SegmentIndex(anchorSegment) + 1, std::move(part));
            }
            mProtected = anchorSegment;
        } else {
            // With the slot behind the anchor, it is the run further back that must not merge. The
            // rearmost run has none behind it, and nothing is protected.
            int si = SegmentIndex(anchorSegment);
            if (si > 0) mProtected = mSegments[si - 1].get();
        }
    }

    if (ball->mGapA != nullptr) {
        auto isGapBall = [ball](const Glorb* b) { return b != nullptr && (b == ball->mGapA || b == ball->mGapB); };
        // The bonus needs a ball beyond the gap. If the shot lands on or next to one of the gap's
        // own ends, the gap is forgotten.
        if (!isGapBall(hit) && !isGapBall(mAnchor) && !isGapBall(mNeighbour)) ball->mGapShot = true;
        else ball->mGapA = ball->mGapB = nullptr;
    }

    mArrived = mPassed = mRoomMade = false;
    mInserting = std::move(shot);
    mInsertCooldown = 3;
    return nullptr;
}

void Track::InsertionStep() {
    Glorb* ball = mInserting.get();
    if (ball == nullptr) return;
    if (mAnchor == nullptr) {
        // The anchor vanished under the ball: give up the slot, keep the ball
        // out of the way rather than leaving it half inserted.
        mInserting.reset();
        mProtected = nullptr;
        return;
    }
    ball->mDistance = SlotDistance();

    if (!mArrived) {
        TrackPoint target = PositionAt(ball->mDistance);
        float dx = target.x - ball->mX, dy = target.y - ball->mY;
        float remaining = std::sqrt(dx * dx + dy * dy);
        float m = 2.0f * mBallScale;
        if (remaining > m) {
            // Covers at least m per tick and also makes up for the slot moving away. With 40 left
            // last tick, 41.5 now, m 2 and a slower chain, the step is 2 + 1.5 = 3.5 and leaves
            // 38. So the ball closes in even on a moving chain.
            float step = std::max(m, ball->mSpeed);
            if (mBudget < remaining) step += remaining - mBudget;
            step = std::min(step, remaining);
            ball->mX += dx / remaining * step;
            ball->mY += dy / remaining * step;
            mBudget = remaining - step;
        }
        if (remaining - m <= 0.0f || mBudget <= 0.0f) mArrived = true;
    }

    if (mSide && mNeighbour != nullptr && ball->mDistance - mNeighbour->mDistance < mSpacing) {
        // The chain behind has caught up with the slot: measure it from the
        // ball behind instead and push the anchor's run forward.
        Glorb* formerAnchor = mAnchor;
        mAnchor = mNeighbour;
        mNeighbour = formerAnchor;
        // From here the normal case with the slot ahead of the anchor applies. mPassed is set at
        // once so that the run ahead gets pushed.
        mSide = false;
        mPassed = true;
        ball->mDistance = SlotDistance();
        mRoomToMake = std::max(0.0f, mSpacing - (mNeighbour->mDistance - ball->mDistance));
    }

    if (mArrived) {
        TrackPoint p = PositionAt(ball->mDistance);
        ball->mX = p.x;
        ball->mY = p.y;
    }

    if (!mSide && mNeighbour != nullptr) {
        float slot = ball->mDistance;
        Glorb* nb = mNeighbour;
        if (!mPassed && nb->mDistance - slot < mSpacing) mPassed = true;
        if (mPassed && !mRoomMade) {
            if (nb->mDistance - slot >= mSpacing) {
                mRoomMade = true;
            } else if (!mArrived) {
                // Until the ball arrives, the neighbour yields in half-unit steps, and only while
                // the two overlap on screen. At equal speeds and scale 1 this is 2.5 * 1.6666, cut
                // to 4 steps or 2 units per tick.
                float pushes = mBallScale * std::max(2.5f, 2.0f * (ball->mSpeed - nb->mSpeed) + 2.5f) * 1.6666f;
                for (int i = 0; i < static_cast<int>(pushes); ++i) {
                    if (DistSq(nb->mX, nb->mY, ball->mX, ball->mY) >= mHitDistSq) break;
                    if (nb->mDistance - slot >= mSpacing) break;
                    nb->mDistance += 0.5f;
                    TrackPoint p = PositionAt(nb->mDistance);
                    nb->mX = p.x;
                    nb->mY = p.y;
                }
                if (nb->mDistance - slot >= mSpacing) mRoomMade = true;
            } else {
                float lack = mSpacing - (nb->mDistance - slot);
                float k = 2.75f * mBallScale;
                float step = k;
                // Amounts to lack minus mRoomToMake, the ground lost since the last tick. With 10
                // expected, 10.5 missing and k 2.75, the step is 3.25 and leaves 7.25.
                float extra = (lack - k) - (mRoomToMake - k);
                if (extra > 0.0f) step += extra;
                nb->mDistance += step;
                mRoomToMake = lack - step;
                if (lack - k <= 0.0f || mRoomToMake <= 0.0f) mRoomMade = true;
            }
            // LayOut measures from the rear ball, so it carries the push to the whole run only if
            // the neighbour is that rear ball.
            if (nb->mSegment != nullptr && nb->mSegment->Rear() == nb) LayOut(nb->mSegment);
        }
        if (mRoomMade) {
            // From here on the run ahead is held exactly one spacing clear.
            nb->mDistance = slot + mSpacing;
            if (nb->mSegment != nullptr && nb->mSegment->Rear() == nb) LayOut(nb->mSegment);
        }
    }

    if (mArrived) {
        // A neighbour already a full spacing away needs no push and leaves mPassed unset, so the
        // ball can settle at once. Otherwise the room must have been made.
        bool ready = mSide || mNeighbour == nullptr || !mPassed || mRoomMade;
        if (ready) CompleteInsertion();
    }
}

// Moves the ball from mInserting into mBalls and the anchor's run. InsertionStep calls it only
// with a valid mAnchor.
void Track::CompleteInsertion() {
    Glorb* ball = mInserting.get();
    Segment* segment = mAnchor->mSegment;
    if (segment == nullptr) {
        mInserting.reset();
        mProtected = nullptr;
        return;
    }
    if (mSide) {
        segment->mBalls.insert(segment->mBalls.begin(), ball);
        // The index is looked up again because mBalls may have changed since the hit.
        mInsertIndex = BallIndex(mAnchor);
    } else {
        int at = segment->IndexOf(mAnchor);
        Segment* other = mNeighbour != nullptr ? mNeighbour->mSegment : nullptr;
        segment->mBalls.insert(segment->mBalls.begin() + at + 1, ball);
        // The run that was pushed aside now touches the new ball, so it is folded back in. A
        // neighbour that was not reached keeps its own run.
        if (mNeighbour != nullptr && mPassed && mRoomMade && other != nullptr && other != segment) {
            for (Glorb* b : other->mBalls) {
                b->mSegment = segment;
                segment->mBalls.push_back(b);
            }
            other->mBalls.clear();
            DeleteSegment(other, segment);
        }
        mInsertIndex = BallIndex(mAnchor) + 1;
    }
    ball->mSegment = segment;
    ball->mTrack = this;
    // Looks redundant but gives the run's speed to the ball and to those just folded in.
    SetSegmentSpeed(segment, segment->mSpeed);
    mBalls.insert(mBalls.begin() + mInsertIndex, std::move(mInserting));
    mRearBall = mBalls.front().get();
    LayOut(segment);
    mPending.push_back(ball);
    mLastInserted = ball;
    ball->mPrevDistance = ball->mDistance;
    mProtected = nullptr;
}

// Pulls runs together when the last inserted ball sits at the end of its run and faces its own
// colour across a gap. The run in front is the one that moves back. The mReversing test keeps a
// pull in progress from being reset to -1 every tick.
void Track::Attraction() {
    if (!mPending.empty() || mLastInserted == nullptr) return;
    Glorb* ball = mLastInserted;
    Segment* own = ball->mSegment;
    if (own == nullptr) return;
    int bi = BallIndex(ball);
    if (bi < 0) return;
    if (own->Rear() == ball && bi > 0) {
        Glorb* before = mBalls[bi - 1].get();
        if (before->mSegment != own && before->mColour == ball->mColour && !own->mReversing) ReverseSegment(own);
    }
    if (own->Front() == ball && bi + 1 < static_cast<int>(mBalls.size())) {
        Glorb* after = mBalls[bi + 1].get();
        Segment* next = after->mSegment;
        if (next != nullptr && next != own && after->mColour == ball->mColour && !next->mReversing)
            ReverseSegment(next);
    }
}

// Tests each queued ball for a group of three or more equal colours in its run, scores it and
// removes it. It waits until the insertion cooldown has run out.
void Track::MatchStep() {
    if (mInsertCooldown != 0 || mPending.empty() || mBalls.empty()) return;
    if (mLost) {
        mPending.clear();
        return;
    }
    std::vector<Glorb*> pending = std::move(mPending);
    mPending.clear();
    bool popped = false;

    for (size_t pi = 0; pi < pending.size(); ++pi) {
        Glorb* p = pending[pi];
        if (p == nullptr || BallIndex(p) < 0 || p->mSegment == nullptr) continue;
        Segment* segment = p->mSegment;
        std::vector<Glorb*>& balls = segment->mBalls;
        int at = segment->IndexOf(p);
        if (at < 0) continue;
        int lo = at, hi = at;
        while (lo > 0 && balls[lo - 1]->mColour == p->mColour) --lo;
        while (hi + 1 < static_cast<int>(balls.size()) && balls[hi + 1]->mColour == p->mColour) ++hi;
        bool gapGroup = false;
        for (int i = lo; i <= hi; ++i) {
            if (balls[i]->mGapShot) gapGroup = true;
            // The mark is used up by the first test, so a gap shot earns its bonus only if that
            // test finds a full group.
            balls[i]->mGapShot = false;
        }
        int n = hi - lo + 1;
        if (n < 3) continue;

        popped = true;
        mHost->CountStat(Stat::kGlorbsPopped, n);
        mHost->MaxStat(Stat::kLargestGroup, n);
        if (mMatchedThisShot) {
            ++mComboCount;
        } else {
            mMatchedThisShot = true;
            mComboCount = 1;
        }
        int combo = mComboCount;
        // The last argument grows by 0.125 per combo step and stops at 1.75, reached at combo 7.
        mHost->PlaySound("Sounds\\explode", 1.0f, std::min(1.0f + 0.125f * (combo - 1), 1.75f));

        // Group and neighbours are copied out first, because SplitAround shrinks the run's list
        // and may delete the run.
        std::vector<Glorb*> group(balls.begin() + lo, balls.begin() + hi + 1);
        int first = BallIndex(group.front());
        int last = BallIndex(group.back());
        Glorb* before = first > 0 ? mBalls[first - 1].get() : nullptr;
        Glorb* after = last + 1 < static_cast<int>(mBalls.size()) ? mBalls[last + 1].get() : nullptr;

        SplitAround(segment, lo, hi, std::min(segment->mSpeed, 0.0f));

        float minDist = group.front()->mDistance, sum = 0.0f;
        for (Glorb* b : group) {
            minDist = std::min(minDist, b->mDistance);
            sum += b->mDistance;
        }
        mPopMin = minDist;
        mPopMean = sum / n;
        mPopStart = PositionAt(mPopMin);
        mPopCentre = PositionAt(mPopMean);
        for (Glorb* b : group) {
            // RemoveBall clears mPending, but the queue being walked is a local copy. Entries for
            // destroyed balls are nulled here so that later rounds skip them.
            for (Glorb*& q : pending)
                if (q == b) q = nullptr;
            DestroyBall(b);
        }

        // Four balls at combo 2 give 800 points before adjustment and 16 progress.
        int points = mHost->AdjustScore(combo * n * 100);
        mHost->AddScore(points);
        mHost->AddProgress(combo * n * 2);
        mHost->FloatText(std::to_string(points), mPopCentre.x, mPopCentre.y, 0.38f, 0.95f, 1.0f);
        if (gapGroup) {
            mHost->PlaySound("Sounds\\GapBonus", 1.0f, 1.0f);
            int bonus = mHost->AdjustScore(250);
            mHost->AddScore(bonus);
            char text[48];
            std::snprintf(text, sizeof text, "GAP BONUS + %d", bonus);
            mHost->FloatText(text, mPopCentre.x, mPopCentre.y, 0.38f, 0.95f, 1.0f);
        }
        if (combo > 1) {
            char text[24];
            std::snprintf(text, sizeof text, "X%d", combo);
            mHost->FloatText(text, mPopCentre.x, mPopCentre.y, 0.38f, 0.95f, 1.0f);
            mHost->MaxStat(Stat::kLargestCombo, combo);
            // Counted on the second step only, so a longer chain still adds one combo.
            if (combo == 2) mHost->CountStat(Stat::kComboCount, 1);
        }
        // If the balls on both sides of the hole match and both have entered the track, the front
        // part is pulled back. When they meet, MergeSegments queues the seam and the combo can go
        // on.
        if (before != nullptr && after != nullptr && before->mColour == after->mColour && before->mDistance > 0.0f &&
            after->mDistance > 0.0f && after->mSegment != nullptr) {
            ReverseSegment(after->mSegment);
        }
    }
    mPending.clear();
    if (popped) mHost->ChainChanged();
}

// Pops the nearest visible ordinary ball within hit range, with the same search and refusals as
// TryInsert. The result tells the caller whether a ball was hit.
bool Track::DestroyBallAt(float x, float y) {
    if (mNoTrack || mInserting != nullptr || mLost || mInsertCooldown > 0) return false;
    Glorb* nearest = nullptr;
    float best = mHitDistSq;
    for (const auto& owned : mBalls) {
        Glorb* b = owned.get();
        if (b->mIsPusher || !b->mVisible) continue;
        float d = DistSq(b->mX, b->mY, x, y);
        if (d < best) {
            best = d;
            nearest = b;
        }
    }
    if (nearest == nullptr) return false;
    if (!(nearest->mX > -50.0f && nearest->mX < 850.0f && nearest->mY > -50.0f)) return false;
    PopBall(nearest);
    return true;
}

// Removes one ball regardless of colour. Its run splits there, and the part ahead keeps at most a
// backward speed. The index test turns away a ball still being inserted.
void Track::PopBall(Glorb* ball) {
    if (ball == nullptr || BallIndex(ball) < 0) return;
    mHost->AddScore(mHost->AdjustScore(50));
    if (Segment* segment = ball->mSegment) {
        int at = segment->IndexOf(ball);
        SplitAround(segment, at, at, std::min(segment->mSpeed, 0.0f));
    }
    DestroyBall(ball);
}

// Removes the foremost run lying wholly at or behind the entry and all runs to its rear, then
// lifts the lost state so play can go on. The balls go through RemoveBall, so the host is not told
// of any pops.
void Track::ClearBehindEntry() {
    int first = -1;
    for (int i = static_cast<int>(mSegments.size()) - 1; i >= 0; --i) {
        if (!mSegments[i]->Empty() && mSegments[i]->Front()->mDistance <= 0.0f) {
            first = i;
            break;
        }
    }
    if (first >= 0) {
        // Works on copies because removing a run's last ball deletes the run and shifts mSegments.
        // SegmentIndex compares addresses only, so it can be asked about a run that is already
        // gone.
        std::vector<Segment*> doomed = Segments().Snapshot();
        doomed.resize(static_cast<size_t>(first) + 1);
        for (Segment* segment : doomed) {
            if (SegmentIndex(segment) < 0) continue;
            std::vector<Glorb*> balls = segment->mBalls;
            for (Glorb* ball : balls) RemoveBall(ball);
            if (SegmentIndex(segment) >= 0) DeleteSegment(segment, nullptr);
        }
    }
    mRearBall = mBalls.empty() ? nullptr : mBalls.front().get();
    mLost = false;
    mEndCounter = 0;
}
