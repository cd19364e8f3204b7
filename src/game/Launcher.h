#pragma once

#include <memory>

class Board;
class Glorb;

// The shooter at the bottom of the screen: it slides under the aim point and
// holds two balls, the one ready to fire and the one waiting below it.
class Launcher {
public:
    Launcher();
    virtual ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    virtual void Draw();

    // Size-class values: height, the three slot offsets, roll rate, scale.
    void SetSizeClass(int sizeClass);
    void Update(Board& board);
    // True when a ball sits ready to leave (reload and any swap complete).
    bool Ready() const;
    // Hands the current ball over for flight; the next one moves up.
    std::unique_ptr<Glorb> TakeShot();
    void RequestSwap() { mSwapRequested = true; }
    void StartFade();
    // The board's colour refresh replaced a launcher ball's colour.
    void Place();

    // The ball ready to fire and the one waiting below it (either may be
    // missing); the launcher owns both until TakeShot hands the first over.
    Glorb* Current() const { return mCurrent.get(); }
    Glorb* Next() const { return mNext.get(); }
    // Replaces a ball (a restored save); the old one is destroyed.
    void SetCurrent(std::unique_ptr<Glorb> ball);
    void SetNext(std::unique_ptr<Glorb> ball);

    float mX = 300.0f, mY = 572.0f;
    // How far it slides: its body stays clear of the screen's left edge and
    // of the HUD's lives corner at the bottom right (set with the size class).
    float mMinX = 34.0f, mMaxX = 706.0f;
    float mAxisX = 0.0f, mAxisY = -1.0f;
    float mRecoil = 0.0f;
    int mReloadCounter = 40;
    float mReloadDuration = 40.0f;
    float mWaitingSlot = -32.0f, mReadySlot = -8.0f, mFiringSlot = 8.0f;
    float mRollRate = 1.3f;
    float mScale = 0.6f;
    bool mSwapRequested = false;
    bool mSwapping = false;
    int mSwapCountdown = 0;
    bool mFading = false;
    float mAlpha = 1.0f;

private:
    void PlaceBall(Glorb* ball, float offset);
    std::unique_ptr<Glorb> MakeBall(Board& board, int colour);

    std::unique_ptr<Glorb> mCurrent;
    std::unique_ptr<Glorb> mNext;
};
