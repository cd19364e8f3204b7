#pragma once

#include <cfloat>
#include <cstdint>

#include "game/BoardState.h"

class Board;
class CheckedReader;
class IOBuffer;

// A board's part of a saved journey: its timers and flags, every track's
// chain (TrackBlock), the shots in flight, the hole creatures' fuses, the
// falling bonuses and the launcher with its two balls. Read expects the board
// of the same level already built (tracks and creatures from its layout) and
// refuses a block whose timers and flags break a rule (CheckState), whose
// track or creature count differs from the board's,
// whose shot or bonus kinds are unknown, or whose counts cannot fit the bytes
// left. On refusal the board may be half restored and must be thrown away.
class BoardBlock {
public:
    static constexpr int kMaxShots = 64;
    static constexpr int kMaxBonuses = 256;
    static constexpr int kMaxFusePoints = 100000;

    static void Write(const Board& board, IOBuffer& out);
    static bool Read(Board& board, CheckedReader& in);

    // The board's timers and flags (BoardState) in file order. `paused` is
    // written for older readers and skipped on reading (the game pauses and
    // resumes the board itself); so is whether the win countdown runs.
    template <class Self, class Fields>
    static void DescribeState(Self& s, bool paused, Fields& f) {
        f.Float(s.mFlashG, -FLT_MAX, FLT_MAX, "flash green");
        f.Float(s.mFlashB, -FLT_MAX, FLT_MAX, "flash blue");
        f.UnusedFloat(1.0f);
        f.Float(s.mOverlayFade, -FLT_MAX, FLT_MAX, "overlay fade");
        f.Float(s.mOverlayAlpha, -FLT_MAX, FLT_MAX, "overlay alpha");
        f.Float(s.mRewindSpin, -FLT_MAX, FLT_MAX, "rewind spin");
        f.Float(s.mShake, -FLT_MAX, FLT_MAX, "shake");
        f.Float(s.mExplosionRadius, -FLT_MAX, FLT_MAX, "explosion radius");
        f.Float(s.mShakeX, -FLT_MAX, FLT_MAX, "shake x");
        f.Float(s.mShakeY, -FLT_MAX, FLT_MAX, "shake y");
        f.Float(s.mExplosionX, -FLT_MAX, FLT_MAX, "explosion x");
        f.Float(s.mExplosionY, -FLT_MAX, FLT_MAX, "explosion y");

        f.ClampedInt(s.mDeaths, 0, INT32_MAX);
        f.Unused(0);
        f.ClampedInt(s.mDeathTimer, INT32_MIN, INT32_MAX);
        f.ClampedInt(s.mStartDelay, INT32_MIN, INT32_MAX);
        f.ClampedInt(s.mSlowTimer, INT32_MIN, INT32_MAX);
        f.ClampedInt(s.mBackTimer, INT32_MIN, INT32_MAX);
        f.IntBool(s.mFireArmed);
        f.IntBool(s.mBombArmed);
        f.ClampedInt(s.mAimTimer, INT32_MIN, INT32_MAX);
        f.ClampedInt(s.mWinCountdown, INT32_MIN, INT32_MAX);
        f.ClampedInt(s.mWinDelay, INT32_MIN, INT32_MAX);
        f.Unused(0);
        f.ClampedInt(s.mFlashTimer, INT32_MIN, INT32_MAX);
        f.FloatBits(s.mFlashR, 1.0f);
        f.ClampedInt(s.mHelpRepeat, INT32_MIN, INT32_MAX);
        f.Int(s.mHelpColour, -1, 7, "launcher colour memory");
        f.Int(s.mFallbackColour, 0, 7, "fallback colour");

        f.Bool(s.mRewinding);
        f.Bool(s.mRewindStopped);
        f.Bool(s.mProgressReached);
        f.Bool(s.mChainChanged);
        f.Bool(s.mFallbackUsed);
        f.Bool(s.mDying);
        f.Bool(s.mFinished);
        f.UnusedBool(paused);
        f.Bool(s.mExplosion);
        f.Bool(s.mProgressFull);
        f.UnusedBool(s.mWinCountdown >= 0);
        f.Bool(s.mWinStarted);
        f.Bool(s.mLevelWonCalled);
        f.UnusedBool(false);
        f.Bool(s.mGameOver);
        f.Bool(s.mInitialRush);
    }

    // A win is consistent with its countdown: before it starts the countdown
    // runs from Board::kWinCountdown (or waits at -1) and nothing is
    // reported; once started, the pause before the report is running or the
    // report was made, or the level would never end. False, with the reason
    // in the reader, when not.
    static bool CheckState(const BoardState& state, CheckedReader& in);
};
