#pragma once

// A board's timers and flags between ticks: everything a saved journey keeps
// of a board besides its tracks, shots, creatures, bonuses and launcher. The
// board owns one and runs its rules on it; the save block reads and writes it
// field by field through Board::State and Board::MutableState, and tests use
// it to set up a moment of play. A value written here from outside takes
// effect at the board's next tick.
struct BoardState {
    // Looks: the screen flash after a bonus, the rewind overlay, the shake.
    int mFlashTimer = 0;
    float mFlashR = 1.0f, mFlashG = 1.0f, mFlashB = 1.0f;
    float mOverlayFade = 0.0f, mOverlayAlpha = 0.0f, mRewindSpin = 0.0f;
    float mShake = 0.0f;
    float mShakeX = 0.0f, mShakeY = 0.0f;  // drawing offset while the screen shakes

    // A bomb's blast, growing each tick from where it went off.
    bool mExplosion = false;
    float mExplosionX = 0.0f, mExplosionY = 0.0f, mExplosionRadius = 0.0f;

    // Start of play and the bonuses' timers.
    int mStartDelay = 300;
    bool mInitialRush = true;
    int mSlowTimer = 0, mBackTimer = 0, mAimTimer = 0;
    bool mFireArmed = false, mBombArmed = false;  // the next launcher ball turns special

    // The launcher's colour choice.
    int mHelpColour = -1, mHelpRepeat = 0;
    int mFallbackColour = 0;
    bool mFallbackUsed = false;
    bool mChainChanged = false;

    // Losing a life and the rewind.
    bool mDying = false;
    bool mGameOver = false;
    int mDeathTimer = 0;
    int mDeaths = 0;
    bool mRewinding = false;
    bool mRewindStopped = false;
    bool mFinished = false;  // out of lives: the game takes over

    // The progress bar and winning.
    bool mProgressReached = false;
    bool mProgressFull = false;
    int mWinCountdown = -1;
    bool mWinStarted = false;
    int mWinDelay = 0;
    bool mLevelWonCalled = false;
};
