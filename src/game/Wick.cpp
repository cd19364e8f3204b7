/*
 * Lays a row of points back from the hole along a track's samples, then animates it as a burning
 * fuse. The constructor copies the points, so later ticks no longer need the track. Update first
 * slides the fuse into place, then lowers mBurn towards index 0, sparking and scoring on separate
 * timers. Draw reads the same mBurn and mSlide, and both methods stop once mDone is set.
 */
#include "game/Wick.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gadgets/Animator_Sprite.h"
#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/Track.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

// With length 1000 and lowEnd 850, the lower end is 700 and the points are samples 1000, 997, ...
// 700, 101 in all. The first read is at index mLength itself, so mSamples must reach that far.
std::vector<TrackPoint> Wick::FusePoints(const Track& track, float lowEnd) {
    std::vector<TrackPoint> points;
    if (track.mSamples.empty() || track.mLength <= 0) return points;
    const int length = track.mLength;
    // Robots are cleared behind the entry too, and a short track is shorter
    // than the least fuse: the fuse never reaches back past sample 0.
    float lower = std::max(0.0f, std::min(static_cast<float>(length) - kMinLength, lowEnd));
    const int last = static_cast<int>(std::ceil(lower));
    for (int d = length; d >= last; d -= kStep) points.push_back(track.mSamples[static_cast<size_t>(d)]);
    return points;
}

Wick::Wick(Board* board, const Track& track, float fuseOffset) : mFuseOffset(fuseOffset), mBoard(board) {
    mName = "wick";
    float lowEnd = static_cast<float>(track.mLength) - kMinLength;
    float robot = 0.0f;
    // The call writes robot even when it returns false, so lowEnd changes only on true.
    if (track.LastRobotCleared(robot)) lowEnd = robot;
    mPoints = FusePoints(track, lowEnd);
    mHole = mPoints.empty() ? track.PositionAt(static_cast<float>(track.mLength)) : mPoints.front();
    mHoleAngle = track.AngleAt(static_cast<float>(track.mLength)) - 90.0f;
    // Starts at the index of the last point, the end furthest from the hole. With no points it is
    // -1, and mDone keeps Update from indexing the empty list.
    mBurn = static_cast<float>(mPoints.size()) - 1.0f;
    if (mPoints.empty()) mDone = true;
}

// The direction is taken across two steps, from the third point to the first; shorter fuses fall
// back on the track's own angle at the hole.
float Wick::BombAngle() const {
    if (mPoints.size() < 3) return mHoleAngle + mFuseOffset;
    const TrackPoint& first = mPoints[0];
    const TrackPoint& third = mPoints[2];
    float towardsHole = std::atan2(first.y - third.y, first.x - third.x) * 180.0f / kPi;
    return towardsHole + 180.0f + mFuseOffset;
}

void Wick::Spark(const TrackPoint& at) {
    if (mBoard == nullptr) return;
    Sprite* sprite = ResourceCatalog::Shared().GetSprite("graphics\\Spark");
    if (sprite == nullptr) return;
    auto* spark = new Animator_Sprite(sprite);
    float angle = mBoard->RandomFloat() * 2.0f * kPi;
    float speed = 1.0f + mBoard->RandomFloat() * 2.0f;
    spark->mX = at.x;
    spark->mY = at.y + mSlide;
    spark->mVelocityX = std::cos(angle) * speed;
    // Y grows downward, so the -1 throws sparks upward before the positive acceleration pulls them
    // back.
    spark->mVelocityY = std::sin(angle) * speed - 1.0f;
    spark->mAccelerationY = 0.08f;
    spark->mScale = 0.5f + mBoard->RandomFloat() * 0.4f;
    spark->mGrowth = -0.012f;
    spark->mFade = 0.03f;
    spark->mSpin = 12.0f;
    mBoard->Particles().Add(spark);
}

void Wick::Update() {
    if (mDone) return;
    if (!mBurning) {
        // Dropping into place first.
        mSlide = std::min(0.0f, mSlide + mSlideSpeed);
        // From -600 at 3 per tick the drop takes 200 ticks; burning starts on the tick after.
        if (mSlide >= 0.0f) mBurning = true;
        return;
    }
    mBurn -= kBurnRate;
    ++mBurnTicks;
    // The last step can take mBurn below zero (1 - 2 = -1), so it is clamped before the cast to an
    // unsigned index.
    const size_t at = static_cast<size_t>(std::clamp(mBurn, 0.0f, static_cast<float>(mPoints.size() - 1)));
    const TrackPoint& burning = mPoints[at];
    if (++mSparkTimer >= kSparkTicks) {
        mSparkTimer = 0;
        Spark(burning);
    }
    // A 101-point fuse burns for 50 ticks and so scores three times, at ticks 15, 30 and 45.
    if (++mScoreTimer >= kScoreTicks) {
        mScoreTimer = 0;
        ++mScores;
        if (mBoard != nullptr) {
            int points = mBoard->AdjustScore(kPoints);
            mBoard->AddScore(points);
            mBoard->FloatText(std::to_string(points), burning.x, burning.y, 1.0f, 0.85f, 0.3f);
            mBoard->PlayIfQuiet("Sounds\\blip", 1.0f);
        }
    }
    if (mBurn <= 0.0f) mDone = true;
}

void Wick::Draw() {
    if (mDone || mPoints.empty()) return;
    gGraphics.SetWhite();
    // Only pieces from the burning point to the hole are drawn, so the burnt part disappears; the
    // bomb follows and covers the pieces at its end.
    const int lit = std::clamp(static_cast<int>(mBurn), 0, static_cast<int>(mPoints.size()) - 1);
    if (Sprite* piece = ResourceCatalog::Shared().GetSprite("graphics\\WickSegment"))
        for (int i = lit; i >= 0; --i) piece->DrawCentered(mPoints[i].x, mPoints[i].y + mSlide);
    if (Sprite* bomb = ResourceCatalog::Shared().GetSprite("graphics\\Bomb"))
        bomb->DrawRotated(mPoints[0].x, mPoints[0].y + mSlide, BombAngle() + 90.0f, 0.8f);
    if (mBurning) {
        if (Sprite* spark = ResourceCatalog::Shared().GetSprite("graphics\\Spark"))
            spark->DrawRotated(mPoints[lit].x, mPoints[lit].y, static_cast<float>(mBurnTicks * 25), 1.2f);
    }
}
