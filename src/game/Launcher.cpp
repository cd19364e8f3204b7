#include "game/Launcher.h"

#include <algorithm>
#include <cmath>

#include "gadgets/ResourceCache.h"
#include "gadgets/ResourceCatalog.h"
#include "game/Board.h"
#include "game/Bomb.h"
#include "game/FireBall.h"
#include "game/Glorb.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

namespace {

struct SizeValues {
    float y, waiting, ready, firing, rollRate, scale;
};

const SizeValues kSizes[3] = {
    {572.0f, -32.0f, -8.0f, 8.0f, 1.3f, 0.6f},
    {569.0f, -38.0f, -11.0f, 13.0f, 1.0f, 0.8f},
    {562.0f, -44.0f, -14.0f, 16.0f, 0.7f, 1.0f},
};

// Half the launcher picture's width (100 pixels) at scale 1.
constexpr float kHalfWidth = 50.0f;
// The screen's bevelled edge, and where the HUD's lives corner begins at the
// bottom of the screen.
constexpr float kLeftEdge = 4.0f;
constexpr float kLivesCorner = 736.0f;
// The balls' frames are 56 pixels square.
constexpr float kBallRadius = 28.0f;

}  // namespace

Launcher::Launcher() = default;

Launcher::~Launcher() = default;

void Launcher::SetCurrent(std::unique_ptr<Glorb> ball) { mCurrent = std::move(ball); }

void Launcher::SetNext(std::unique_ptr<Glorb> ball) { mNext = std::move(ball); }

void Launcher::SetSizeClass(int sizeClass) {
    const SizeValues& v = kSizes[std::clamp(sizeClass, 0, 2)];
    mY = v.y;
    mWaitingSlot = v.waiting;
    mReadySlot = v.ready;
    mFiringSlot = v.firing;
    mRollRate = v.rollRate;
    mScale = v.scale;
    mMinX = kLeftEdge + kHalfWidth * mScale;
    mMaxX = kLivesCorner - kHalfWidth * mScale;
}

bool Launcher::Ready() const {
    return mCurrent != nullptr && !mSwapping && mReloadCounter >= static_cast<int>(mReloadDuration) && !mFading;
}

void Launcher::PlaceBall(Glorb* ball, float offset) {
    if (ball == nullptr) return;
    ball->mX = mX + offset * mAxisX;
    ball->mY = mY + offset * mAxisY + mRecoil;
}

std::unique_ptr<Glorb> Launcher::MakeBall(Board& board, int colour) {
    auto ball = std::make_unique<Glorb>();
    ball->mColour = colour;
    ball->mScale = board.BallScale();
    ball->mAngle = 90.0f;
    ball->mRollPhase = board.RandomFloat() * 89.0f;
    return ball;
}

void Launcher::Update(Board& board) {
    // Slide under the aim point, quickly but not in one jump.
    float move = std::clamp((board.AimX() - mX) / 7.0f, -35.0f, 35.0f);
    mX = std::clamp(mX + move, mMinX, mMaxX);

    if (mNext == nullptr && !mFading) {
        int colour = board.PickColour(mCurrent != nullptr ? mCurrent->mColour : -1);
        if (colour >= 0) mNext = MakeBall(board, colour);
    }

    const int duration = static_cast<int>(mReloadDuration);
    if (mSwapping) {
        if (--mSwapCountdown <= 0) {
            mSwapping = false;
            mSwapCountdown = 0;
        }
    } else if (mReloadCounter < duration) {
        ++mReloadCounter;
        for (Glorb* ball : {mCurrent.get(), mNext.get()}) {
            if (ball == nullptr) continue;
            ball->mRollPhase -= mRollRate;
            if (ball->mRollPhase < 0.0f) ball->mRollPhase += 90.0f;
        }
    } else if (mCurrent == nullptr && mNext != nullptr && !mFading) {
        mCurrent = std::move(mNext);
        int colour = board.PickColour(mCurrent->mColour);
        if (colour >= 0) mNext = MakeBall(board, colour);
        mReloadCounter = 0;
    }

    // A request waits for the reload (and any swap) to finish.
    if (mSwapRequested && mReloadCounter >= duration && !mSwapping && mCurrent != nullptr && mNext != nullptr) {
        mSwapRequested = false;
        board.CountStat(Stat::kSwitchesMade, 1);
        std::swap(mCurrent, mNext);
        mSwapping = true;
        mSwapCountdown = duration;
    }

    // A caught fire or bomb bonus turns the ready ball special.
    if ((board.State().mFireArmed || board.State().mBombArmed) && mCurrent != nullptr && !mCurrent->mSpecial && !mCurrent->mBomb &&
        !mFading) {
        std::unique_ptr<Glorb> special;
        if (board.State().mFireArmed) {
            special = std::make_unique<FireBall>(board.RandomFloat() * 20.0f);
            board.MutableState().mFireArmed = false;
        } else {
            float phase = board.RandomFloat() * 20.0f;
            float bendA = board.RandomFloat();
            float bendB = board.RandomFloat();
            special = std::make_unique<Bomb>(phase, bendA, bendB);
            board.MutableState().mBombArmed = false;
        }
        special->mX = mCurrent->mX;
        special->mY = mCurrent->mY;
        special->mScale = mCurrent->mScale;
        special->mAngle = mCurrent->mAngle;
        mCurrent = std::move(special);
    }

    Place();
    for (Glorb* ball : {mCurrent.get(), mNext.get()})
        if (ball != nullptr) ball->Update();
    mRecoil *= 0.95f;
    if (mFading) mAlpha = std::max(0.0f, mAlpha - 0.02f);
}

void Launcher::Place() {
    const int duration = static_cast<int>(mReloadDuration);
    float f = duration > 0 ? std::clamp(mReloadCounter / mReloadDuration, 0.0f, 1.0f) : 1.0f;
    if (mSwapping) {
        // The two balls trade places over a whole reload: the new current
        // one rises from the ready slot while the other sinks back into it.
        float s = 1.0f - static_cast<float>(mSwapCountdown) / std::max(1, duration);
        PlaceBall(mCurrent.get(), mReadySlot + (mFiringSlot - mReadySlot) * s);
        PlaceBall(mNext.get(), mFiringSlot + (mReadySlot - mFiringSlot) * s);
        return;
    }
    PlaceBall(mCurrent.get(), mReadySlot + (mFiringSlot - mReadySlot) * f);
    PlaceBall(mNext.get(), mWaitingSlot + (mReadySlot - mWaitingSlot) * f);
}

std::unique_ptr<Glorb> Launcher::TakeShot() {
    std::unique_ptr<Glorb> ball = std::move(mCurrent);
    mCurrent = std::move(mNext);
    mRecoil = 10.0f;
    mReloadCounter = 0;
    Place();
    return ball;
}

void Launcher::StartFade() { mFading = true; }

void Launcher::Draw() {
    float a = mFading ? mAlpha : 1.0f;
    if (a <= 0.0f) return;
    // The balls are drawn with the launcher's fade; their own fade state is
    // game state and is given back untouched.
    auto drawBall = [&](Glorb* ball) {
        if (ball == nullptr) return;
        const bool fading = ball->mFading;
        const float alpha = ball->mAlpha;
        ball->mFading = mFading;
        ball->mAlpha = a;
        ball->DrawShadow();
        ball->Draw();
        ball->mFading = fading;
        ball->mAlpha = alpha;
    };
    if (Sprite* body = ResourceCatalog::Shared().GetSprite("graphics\\Launcher")) {
        gGraphics.SetColor(1.0f, 1.0f, 1.0f, a);
        body->DrawRotated(mX, mY + mRecoil, 0.0f, mScale);
        gGraphics.SetWhite();
    }
    drawBall(mCurrent.get());
    // The waiting ball's slot lies below the screen's edge, so it is shown
    // smaller in the body's side, whole and on top, and grows into the ring as
    // it moves up to the ready slot.
    if (mNext != nullptr) {
        const float waitingY = mY + mWaitingSlot * mAxisY + mRecoil;
        const float readyY = mY + mReadySlot * mAxisY + mRecoil;
        const float t = std::clamp((waitingY - mNext->mY) / (waitingY - readyY), 0.0f, 1.0f);
        const float x = mNext->mX, y = mNext->mY, scale = mNext->mScale;
        const float sideScale = scale * 0.6f;
        const float sideX = mX + kHalfWidth * mScale * 0.62f;
        const float sideY = 598.0f - kBallRadius * sideScale;
        mNext->mX = sideX + (x - sideX) * t;
        mNext->mY = sideY + (y - sideY) * t;
        mNext->mScale = sideScale + (scale - sideScale) * t;
        drawBall(mNext.get());
        mNext->mX = x;
        mNext->mY = y;
        mNext->mScale = scale;
    }
}
