#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/OwnedView.h"
#include "game/QuickSpline.h"
#include "game/Segment.h"
#include "game/TrackPoint.h"
#include "game/WaveRecord.h"

class Glorb;
class Pusher;
class TrackHost;

// One track of a board: the sampled curve from the entry to the hole, and the
// chain of balls rolling along it. Every position on the track is a distance
// (one unit per sample, 0 at the entry, mLength at the hole).
//
// The track owns its balls, robots and segments (and the shot it is taking
// in); everyone else sees them through the queries. Ball and segment lists are
// ordered rear to front.
class Track {
public:
    static constexpr float kSlowDistance = 1000.0f;  // free space below which Speed_Slow applies
    static constexpr float kCrawlDistance = 400.0f;  // free space below which the chain crawls
    static constexpr float kCrawlSpeed = 0.25f;
    static constexpr float kDeceleration = 0.0025f;
    static constexpr float kAcceleration = 0.075f;
    static constexpr float kMaxReverse = -7.0f;
    static constexpr int kEndTicks = 50;  // ticks pushing at the hole before losing

    explicit Track(TrackHost* host = nullptr);
    ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    void SetHost(TrackHost* host);
    TrackHost& Host() const { return *mHost; }

    // --- Geometry -------------------------------------------------------
    // Samples the spline one unit apart. Ball size values come from the
    // board's size class; the rush fraction from the level. A spline that
    // cannot be sampled (none, or too long) leaves no track: false, logged
    // with mSource.
    bool BuildSamples(float spacing, float hitDistSq, float ballScale, float rushFraction);
    int IndexAt(float distance) const;
    TrackPoint PositionAt(float distance) const;
    float AngleAt(float distance) const;
    TrackPoint PositionOf(const Glorb* ball) const;
    float AngleOf(const Glorb* ball) const;

    // --- Chain ----------------------------------------------------------
    // The level loader hands the waves over one by one; the first one also
    // sets the delay before the first spawn.
    void AddWave(const WaveRecord& wave);
    void Update();
    void Draw();
    void SetSegmentSpeed(Segment* segment, float speed);
    void ReverseSegment(Segment* segment);
    void CheckTouchingEnds();
    bool IsFinished() const;
    // Takes the ball off the track and frees it (no pop, no points).
    void RemoveBall(Glorb* ball);
    // Runs the spawn check now (the board uses it when the board runs dry).
    void SpawnCheck();
    // Spawns the next wave as soon as the rules allow (delay over).
    void SpawnNow();
    int OrdinaryBallCount() const;
    // Puts a ready-made run of balls on the track (rear at `rearDistance`,
    // one spacing apart, colours rear to front; a robot at the rear when
    // `robot`). Used to restore chains and to set up situations directly.
    Segment* PlaceSegment(float rearDistance, const std::vector<int>& colours, float speed, bool robot);
    // No more waves start (the level's progress is full); false lets them
    // start again.
    void SetSpawningStopped(bool stopped) { mSpawningStopped = stopped; }
    // The board lost a life: every track pushes its chain into the hole.
    void MarkLost() { mLost = true; }
    // Scales the normal speed of every wave, queued and retired (a lost life
    // slows the level down).
    void ScaleWaveSpeeds(float factor);

    // --- Chain queries ----------------------------------------------------
    // Balls rear to front, robots included; the track owns them.
    OwnedView<Glorb> Balls() const { return OwnedView<Glorb>(mBalls); }
    // Runs of touching balls, rear to front.
    OwnedView<Segment> Segments() const { return OwnedView<Segment>(mSegments); }
    const std::vector<Pusher*>& Robots() const { return mRobots; }
    Glorb* RearBall() const { return mRearBall; }
    // The shot sliding into the chain (owned by the track), or null.
    Glorb* Inserting() const { return mInserting.get(); }
    // Balls that joined the chain and wait for the match check.
    const std::vector<Glorb*>& Pending() const { return mPending; }
    bool Lost() const { return mLost; }
    bool SpawningStopped() const { return mSpawningStopped; }
    int SpawnDelay() const { return mSpawnDelay; }
    float SpawnDistance() const { return mSpawnDistance; }
    int NextWave() const { return mNextWave; }
    int NextRobotColour() const { return mNextRobotColour; }
    int EndCounter() const { return mEndCounter; }
    int InsertCooldown() const { return mInsertCooldown; }
    // Smallest (length - distance) over the balls this tick; 100000 when empty.
    float NearestToHole() const { return mNearestToHole; }
    // Where the last robot cleared on this track stood (negative when it was
    // cleared before the entry); false when none has been cleared yet.
    bool LastRobotCleared(float& distance) const {
        distance = mLastRobotDistance;
        return mRobotClearedOnce;
    }
    const std::vector<std::shared_ptr<WaveRecord>>& Waves() const { return mWaves; }
    const std::vector<std::shared_ptr<WaveRecord>>& RetiredWaves() const { return mRetired; }
    // The insertion in progress: the ball the slot is measured from, the
    // ball on the other side of the slot, and whether the slot lies behind
    // the anchor; the segment kept apart at the slot.
    Glorb* Anchor() const { return mAnchor; }
    Glorb* Neighbour() const { return mNeighbour; }
    bool SlotBehindAnchor() const { return mSide; }
    Segment* ProtectedSegment() const { return mProtected; }
    Glorb* LastInserted() const { return mLastInserted; }
    // The running combo of the current shot and where its last group lay.
    int ComboCount() const { return mComboCount; }
    float PopMin() const { return mPopMin; }
    TrackPoint PopCentre() const { return mPopCentre; }

    // --- Shots ----------------------------------------------------------
    // Offered the flying ball each shot sub-step. The track takes it (and
    // answers null) or hands it straight back.
    std::unique_ptr<Glorb> TryInsert(std::unique_ptr<Glorb> ball);
    // Pops the nearest visible ball within the hit distance of (x, y).
    bool DestroyBallAt(float x, float y);
    // Records in the flying ball a gap of the chain that it is passing through.
    void GapTest(Glorb* ball);
    // Pops one ball the way specials do: 50 points (adjusted), the
    // ball-popped hook, the chain split around it.
    void PopBall(Glorb* ball);

    // --- Lost life ------------------------------------------------------
    // After the rewind: walking from the front segment backwards, the first
    // segment whose front ball is at distance 0 or less and every segment
    // behind it go, with their balls; the track is no longer lost.
    void ClearBehindEntry();

    // --- Geometry state -------------------------------------------------
    QuickSpline mSpline;
    std::vector<TrackPoint> mSamples;
    int mSampleCount = 0;
    int mLength = 0;
    TrackPoint mStart;
    bool mNoTrack = true;
    float mFarMark = 0.0f;
    float mRushMark = 0.0f;
    float mSpacing = 32.0f;
    float mHitDistSq = 1058.0f;
    float mBallScale = 0.6f;
    std::vector<std::pair<int, int>> mCovered;
    std::vector<std::pair<int, int>> mPreferred;
    int mTrackIndex = 0;
    std::string mSource;  // the file the path text came from, for the log

private:
    void UpdateFlags(Glorb* ball) const;
    void DriveSegments();
    void SpawnWave();
    void LayOut(Segment* segment);
    void InsertionStep();
    void CompleteInsertion();
    void MatchStep();
    void Attraction();
    void MergeSegments();
    void RobotChecks();
    // Takes balls lo..hi out of the segment; those in front form a new
    // segment with `frontSpeed`. Empty parts vanish.
    void SplitAround(Segment* segment, int lo, int hi, float frontSpeed);
    void ClearRobot(Pusher* robot);
    void DestroyBall(Glorb* ball);
    void DeleteSegment(Segment* segment, Segment* heir);
    int BallIndex(const Glorb* ball) const;
    int SegmentIndex(const Segment* segment) const;
    float SlotDistance() const;
    void ReleaseReferences(const Glorb* ball);
    // Unlinks the ball from every list and hands it over.
    std::unique_ptr<Glorb> TakeBall(Glorb* ball);

    TrackHost* mHost = nullptr;

    // --- Chain state ----------------------------------------------------
    std::vector<std::shared_ptr<WaveRecord>> mWaves;
    std::vector<std::shared_ptr<WaveRecord>> mRetired;
    int mNextWave = 0;
    float mSpawnDistance = 0.0f;
    int mSpawnDelay = 0;
    bool mSpawningStopped = false;
    bool mFirstDelaySet = false;
    int mRobotTrigger = 100000;
    std::vector<std::unique_ptr<Glorb>> mBalls;
    std::vector<Glorb*> mPending;
    std::vector<std::unique_ptr<Segment>> mSegments;
    std::vector<Pusher*> mRobots;
    Glorb* mRearBall = nullptr;
    int mNextRobotColour = -100;
    int mInsertCooldown = 0;
    int mEndCounter = 0;
    bool mLost = false;
    float mNearestToHole = 100000.0f;
    float mLastRobotDistance = 0.0f;
    bool mRobotClearedOnce = false;

    // --- Insertion and matching state -----------------------------------
    std::unique_ptr<Glorb> mInserting;
    Glorb* mAnchor = nullptr;
    Glorb* mNeighbour = nullptr;
    bool mSide = false;  // true: slot behind the anchor
    int mInsertIndex = 0;
    bool mArrived = false;
    bool mPassed = false;
    bool mRoomMade = false;
    float mBudget = 0.0f;
    float mRoomToMake = 0.0f;
    Segment* mProtected = nullptr;
    Glorb* mLastInserted = nullptr;
    bool mMatchedThisShot = false;
    int mComboCount = 0;
    float mPopMin = 0.0f;
    float mPopMean = 0.0f;
    TrackPoint mPopStart;
    TrackPoint mPopCentre;

    friend struct TrackProbe;  // tests reach the chain state directly
    friend class TrackBlock;   // the saved journey's chain state
};
