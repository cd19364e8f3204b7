#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ObjectManager.h"
#include "game/BoardHost.h"
#include "game/Launcher.h"
#include "game/TrackHost.h"
#include "gadgets/Gadget.h"

class Glorb;
class Pusher;
class Sprite;
class Track;

// The play field of one level: its tracks, the launcher, the balls in flight
// and the short-lived effects. Each tick it moves the shots and hands them to
// the tracks, keeps the launcher's colours useful, and decides when a life is
// lost and when the level is won. Themes subclass it for scenery and tracks.
class Board : public Gadget, public TrackHost {
public:
    // The host (the game) outlives the board; null runs the board on its own.
    explicit Board(BoardHost* host);
    ~Board() override;

    // --- Level set-up (the game calls these in this order) -------------
    // Reads the level's waves, title, rush and progress target for the
    // current world from the level files.
    virtual void LoadLevel(const std::string& name);
    virtual void BuildTitle();
    virtual void BeginPlay();
    // Adds a track the board owns (themes and tests) from a path text;
    // `source` names where the text came from (for the log when it cannot be
    // used).
    Track* AddTrack(const char* pathText, const char* source = "");
    void SetSizeClass(int sizeClass) { mSizeClass = sizeClass; }

    // --- Gadget ----------------------------------------------------------
    void Update() override;
    void Draw() override;
    void OnMouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnDoubleClick(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnKeyDown(uint32_t key) override;

    // --- Rules -----------------------------------------------------------
    // One tick of play (Update runs it unless the game is paused).
    void Tick();
    // The colour of a new launcher ball; `other` is skipped when it can be.
    int PickColour(int other);
    // Fires the launcher ball if the rules allow it; true when it left.
    bool TryFire();
    void ProgressFull();
    bool IsDying() const { return mDying; }
    bool IsWon() const { return mWinStarted; }
    // The game's progress bar reached its end (no more waves once it is
    // also shown full: ProgressFull).
    void ReachProgress() { mProgressReached = true; }
    bool ProgressIsFull() const { return mProgressFull; }
    // The game pauses and resumes the board (the board stands still while
    // paused).
    void SetPaused(bool paused) { mResume = paused; }
    int OrdinaryBallCount() const;

    // --- TrackHost ---------------------------------------------------------
    void AddScore(int points) override;
    void AddProgress(int amount) override;
    int WorldFactor() const override;
    int Difficulty() const override;
    void CountStat(const char* name, int add) override;
    void MaxStat(const char* name, int value) override;
    void PlaySound(const char* name, float volume, float pitch) override;
    void FloatText(const std::string& text, float x, float y, float r, float g, float b) override;
    void BallPopped(Glorb* ball) override;
    void RobotCleared(Pusher* robot) override;
    void ChainChanged() override;
    bool InitialRush() const override { return mInitialRush; }
    void EndInitialRush() override { mInitialRush = false; }
    bool SlowBonus() const override { return mSlowTimer > 0; }
    bool ReverseBonus() const override { return mBackTimer > 0; }
    bool ProgressReached() const override { return mProgressReached; }
    bool HeadColours(int& current, int& next) const override;

    // --- Drawing -------------------------------------------------------------
    // The chain as themes without scenery over it draw it: tracks, the
    // creatures, then the shots.
    void DrawChainShared();
    void DrawShots();
    virtual void DrawTheme() {}
    virtual void DrawBackground();
    // A scenery picture centred at (x, y); on mirrored boards it is flipped
    // left to right and placed at the mirrored point.
    void DrawScenery(Sprite& sprite, float x, float y) const;
    bool Mirrored() const;

    BoardHost& Host() const { return *mHost; }

    std::vector<std::unique_ptr<Track>> mTracks;
    Launcher mLauncher;
    // Balls in flight, owned until a track takes them or they leave the top.
    std::vector<std::unique_ptr<Glorb>> mShots;

    int mSizeClass = 0;
    float mSpacing = 32.0f, mHitDistSq = 1058.0f, mHitDist = 32.53f, mBallScale = 0.6f;
    int mTypes = 3;
    float mAimX = 300.0f, mAimY = 300.0f;
    bool mInitialRush = true;
    float mRushFraction = 0.25f;
    std::string mLevelName;
    std::string mTitle = "UNNAMED LEVEL";
    std::string mBanner;
    int mTitleTicks = 260;
    float mTitleAlpha = 1.0f;
    bool mChainChanged = false;
    int mStartDelay = 300;
    int mSlowTimer = 0, mBackTimer = 0, mAimTimer = 0;
    float mShotPitch = 1.0f;
    int mShotPitchTimer = 0;
    int mHelpColour = -1, mHelpRepeat = 0;
    int mFallbackColour = 0;
    bool mFallbackUsed = false;
    bool mFireHeld = false;
    bool mOwnPass = false;
    float mShake = 0.0f, mPhase = 0.0f;

    // Losing a life and the rewind.
    bool mDying = false;
    bool mGameOver = false;
    int mDeathTimer = 0;
    int mDeaths = 0;
    bool mRewinding = false;
    bool mRewindStopped = false;
    float mRewindSpin = 0.0f, mOverlayFade = 0.0f, mOverlayAlpha = 0.0f;
    bool mFinished = false;          // out of lives: the game takes over

    // Winning.
    int mWinCountdown = -1;
    bool mWinStarted = false;
    int mWinDelay = 0;
    bool mLevelWonCalled = false;

    std::vector<std::pair<float, float>> mRobotPoints;

    // Short-lived pictures and texts over the board.
    struct Effect {
        int kind = 0;                // 0 poof, 1 halo, 2 text, 3 smoke
        float x = 0, y = 0, vx = 0, vy = 0;
        float scale = 1, scaleSpeed = 0, alpha = 1, alphaSpeed = 0;
        float r = 1, g = 1, b = 1;
        int life = 0;
        int image = 0;               // which smoke picture
        std::string text;
    };
    std::vector<Effect> mEffects;
    // Floating captions (points, combos, bonuses) when pictures are drawn.
    ObjectManager mTextLayer;

protected:
    BoardHost* mHost = nullptr;
    bool mProgressReached = false;
    bool mProgressFull = false;
    bool mResume = false;            // set while the game is paused

    void ShotFlight();
    void LoseLife();
    void DyingStep();
    void WinStep();
    void ChainChangedStep();
    void UpdateEffects();
    void DrawEffects();
    void DrawTitle();
    void RollingSound(bool on);
    bool AnyBallInside() const;
};
