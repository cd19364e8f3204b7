#pragma once

class Sprite;
class Track;
class Segment;

// A ball: on a track, in the launcher or in flight. Positions on a track are
// distances along it; the screen point is looked up from the distance.
class Glorb {
public:
    Glorb();
    virtual ~Glorb();

    // One tick: fading, rolling, easing the angle onto the track.
    virtual void Update();
    virtual void FadeStep();
    // The frame of the rolling strip of its colour, rotated by angle - 90;
    // the shadow is the same frame a little larger in flat grey.
    virtual void Draw();
    virtual void DrawShadow();

    void StartFadeOut();
    bool IsPusher() const { return mIsPusher; }
    // Roll rate for the drawing scale: small balls turn faster per unit.
    static float RollFactor(float scale);
    // Frame of the 90-frame rolling strip for the roll phase.
    int FrameIndex() const;
    float DrawAlpha() const;
    void DrawShadowOf(Sprite* frame, float degrees, float scale) const;

    float mX = 0.0f, mY = 0.0f;   // screen point
    Track* mTrack = nullptr;      // null while flying
    Segment* mSegment = nullptr;  // null while flying or being inserted
    bool mIsPusher = false;
    bool mSeen = false;  // has been inside the screen
    float mDistance = 0.0f;
    float mPrevDistance = 0.0f;
    float mAngle = 0.0f;      // degrees; drawn rotated by angle - 90
    float mRollPhase = 0.0f;  // 0 <= p < 90, frame of the rolling strip
    float mSpeed = 0.0f;      // copy of the segment speed
    float mScale = 0.6f;
    int mColour = 0;         // robots get unique negative colours
    Glorb* mGapA = nullptr;  // the two ends of a gap the shot flew through
    Glorb* mGapB = nullptr;
    int mGapTimer = 0;
    bool mGapShot = false;
    bool mBomb = false;
    bool mSpecial = false;
    bool mCovered = false, mOnTrack = false, mVisible = false, mDrawn = false;
    bool mFading = false;
    float mAlpha = 1.0f;
    float mFadeSpeed = 0.0f;
    // Updates left to turn the ball towards the track's direction after it
    // joined a chain (it then counts down to 0, where it follows the track).
    int mEaseTicks = 0;
    static constexpr int kEaseTicks = 250;
};
