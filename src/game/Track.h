#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/QuickSpline.h"
#include "game/TrackPoint.h"
#include "game/WaveRecord.h"

class Glorb;
class Pusher;
class Segment;
class TrackHost;

// One track of a board: the sampled curve from the entry to the hole, and the
// chain of balls rolling along it. Every position on the track is a distance
// (one unit per sample, 0 at the entry, mLength at the hole).
//
// The track owns its balls, robots and segments. Ball and segment lists are
// ordered rear to front.
class Track {
public:
    static constexpr float kSlowDistance = 1000.0f;   // free space below which Speed_Slow applies
    static constexpr float kCrawlDistance = 400.0f;   // free space below which the chain crawls
    static constexpr float kCrawlSpeed = 0.25f;
    static constexpr float kDeceleration = 0.0025f;
    static constexpr float kAcceleration = 0.075f;
    static constexpr float kMaxReverse = -7.0f;
    static constexpr int kEndTicks = 50;              // ticks pushing at the hole before losing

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
    void RemoveBall(Glorb* ball);
    // Runs the spawn check now (the board uses it when the board runs dry).
    void SpawnCheck();
    int OrdinaryBallCount() const;
    // Puts a ready-made run of balls on the track (rear at `rearDistance`,
    // one spacing apart, colours rear to front; a robot at the rear when
    // `robot`). Used to restore chains and to set up situations directly.
    Segment* PlaceSegment(float rearDistance, const std::vector<int>& colours, float speed, bool robot);

    // --- Shots ----------------------------------------------------------
    // Offered the flying ball each shot sub-step; true when this track took it.
    bool TryInsert(Glorb* ball);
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

    // --- Chain state ----------------------------------------------------
    std::vector<std::shared_ptr<WaveRecord>> mWaves;
    std::vector<std::shared_ptr<WaveRecord>> mRetired;
    int mNextWave = 0;
    float mSpawnDistance = 0.0f;
    int mSpawnDelay = 0;
    bool mSpawningStopped = false;
    bool mFirstDelaySet = false;
    int mRobotTrigger = 100000;
    std::vector<Glorb*> mBalls;
    std::vector<Glorb*> mPending;
    std::vector<Segment*> mSegments;
    std::vector<Pusher*> mRobots;
    Glorb* mRearBall = nullptr;
    int mNextRobotColour = -100;
    int mInsertCooldown = 0;
    int mEndCounter = 0;
    bool mLost = false;
    float mNearestToHole = 100000.0f;

    // --- Insertion and matching state -----------------------------------
    Glorb* mInserting = nullptr;
    Glorb* mAnchor = nullptr;
    Glorb* mNeighbour = nullptr;
    bool mSide = false;              // true: slot behind the anchor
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

    TrackHost* mHost = nullptr;
};
