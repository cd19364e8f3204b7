#pragma once

#include <vector>

#include "core/Object.h"
#include "game/TrackPoint.h"

class Board;
class Track;

// The fuse of a won level: laid along the end of a track from where the
// last robot was cleared (at least the last 300 units) to the hole, with a
// bomb at the hole end. It drops into place from above, then burns towards
// the hole, throwing sparks and scoring as it goes.
class Wick : public Object {
public:
    static constexpr int kStep = 3;              // track samples between two points
    static constexpr float kMinLength = 300.0f;  // shortest fuse on a long enough track
    static constexpr float kSlideStart = -600.0f;
    static constexpr float kSlideSpeed = 3.0f;
    static constexpr float kBurnRate = 2.0f;  // points per tick
    static constexpr int kSparkTicks = 4;
    static constexpr int kScoreTicks = 15;
    static constexpr int kPoints = 100;  // per score, before the world factor

    // Points from the track's samples; `fuseOffset` turns the bomb picture.
    Wick(Board* board, const Track& track, float fuseOffset);

    void Update() override;
    void Draw() override;

    // The points from the hole backwards, where the lower end is the further
    // back of (length - 300) and `lowEnd`, never before sample 0.
    static std::vector<TrackPoint> FusePoints(const Track& track, float lowEnd);
    // Rotation of the bomb picture at the hole end.
    float BombAngle() const;
    const TrackPoint& Hole() const { return mHole; }

    std::vector<TrackPoint> mPoints;  // index 0 at the hole
    float mBurn = 0.0f;               // burning point, in points from the hole
    float mSlide = kSlideStart;       // drawing offset while dropping in
    float mSlideSpeed = kSlideSpeed;
    int mSparkTimer = 0;
    int mScoreTimer = 0;
    int mScores = 0;
    int mBurnTicks = 0;
    bool mBurning = false;
    bool mDone = false;
    float mFuseOffset = 0.0f;
    float mHoleAngle = 0.0f;  // the track's angle at the hole

private:
    void Spark(const TrackPoint& at);

    Board* mBoard = nullptr;
    TrackPoint mHole;
};
