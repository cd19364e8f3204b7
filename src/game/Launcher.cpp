#include "game/Launcher.h"

#include <algorithm>
#include <cmath>

#include "game/Board.h"
#include "game/GameAssets.h"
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

}  // namespace

Launcher::Launcher() = default;

Launcher::~Launcher() {
    delete mCurrent;
    delete mNext;
}

void Launcher::SetSizeClass(int sizeClass) {
    const SizeValues& v = kSizes[std::clamp(sizeClass, 0, 2)];
    mY = v.y;
    mWaitingSlot = v.waiting;
    mReadySlot = v.ready;
    mFiringSlot = v.firing;
    mRollRate = v.rollRate;
    mScale = v.scale;
}

bool Launcher::Ready() const {
    return mCurrent != nullptr && !mSwapping && mReloadCounter >= static_cast<int>(mReloadDuration) && !mFading;
}

void Launcher::PlaceBall(Glorb* ball, float offset) {
    if (ball == nullptr) return;
    ball->mX = mX + offset * mAxisX;
    ball->mY = mY + offset * mAxisY + mRecoil;
}

Glorb* Launcher::MakeBall(Board& board, int colour) {
    Glorb* ball = new Glorb;
    ball->mColour = colour;
    ball->mScale = board.mBallScale;
    ball->mAngle = 90.0f;
    ball->mRollPhase = board.RandomFloat() * 89.0f;
    return ball;
}

void Launcher::Update(Board& board) {
    // Slide under the aim point, quickly but not in one jump.
    float move = std::clamp((board.mAimX - mX) / 7.0f, -35.0f, 35.0f);
    mX += move;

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
        for (Glorb* ball : {mCurrent, mNext}) {
            if (ball == nullptr) continue;
            ball->mRollPhase -= mRollRate;
            if (ball->mRollPhase < 0.0f) ball->mRollPhase += 90.0f;
        }
    } else if (mCurrent == nullptr && mNext != nullptr && !mFading) {
        mCurrent = mNext;
        mNext = nullptr;
        int colour = board.PickColour(mCurrent->mColour);
        if (colour >= 0) mNext = MakeBall(board, colour);
        mReloadCounter = 0;
    }

    if (mSwapRequested) {
        mSwapRequested = false;
        if (mReloadCounter >= duration && !mSwapping && mCurrent != nullptr && mNext != nullptr) {
            board.CountStat("Switches Made", 1);
            std::swap(mCurrent, mNext);
            mSwapping = true;
            mSwapCountdown = duration / 4;
        }
    }

    Place();
    for (Glorb* ball : {mCurrent, mNext})
        if (ball != nullptr) ball->Update();
    mRecoil *= 0.95f;
    if (mFading) mAlpha = std::max(0.0f, mAlpha - 0.02f);
}

void Launcher::Place() {
    const int duration = static_cast<int>(mReloadDuration);
    float f = duration > 0 ? std::clamp(mReloadCounter / mReloadDuration, 0.0f, 1.0f) : 1.0f;
    if (mSwapping) {
        // The two balls trade places: the new current one rises from the
        // ready slot while the other sinks back into it.
        float s = 1.0f - static_cast<float>(mSwapCountdown) / std::max(1, duration / 4);
        PlaceBall(mCurrent, mReadySlot + (mFiringSlot - mReadySlot) * s);
        PlaceBall(mNext, mFiringSlot + (mReadySlot - mFiringSlot) * s);
        return;
    }
    PlaceBall(mCurrent, mReadySlot + (mFiringSlot - mReadySlot) * f);
    PlaceBall(mNext, mWaitingSlot + (mReadySlot - mWaitingSlot) * f);
}

std::unique_ptr<Glorb> Launcher::TakeShot() {
    std::unique_ptr<Glorb> ball(mCurrent);
    mCurrent = mNext;
    mNext = nullptr;
    mRecoil = 10.0f;
    mReloadCounter = 0;
    Place();
    return ball;
}

void Launcher::StartFade() { mFading = true; }

void Launcher::Draw() {
    float a = mFading ? mAlpha : 1.0f;
    if (a <= 0.0f) return;
    auto drawBall = [&](Glorb* ball) {
        if (ball == nullptr) return;
        ball->mFading = mFading;
        ball->mAlpha = a;
        ball->DrawShadow();
        ball->Draw();
    };
    // The waiting ball rises from inside the body; the ready one sits in
    // the ring on top.
    drawBall(mNext);
    if (Sprite* body = GameAssets::GetSprite("graphics\\Launcher")) {
        gGraphics.SetColor(1.0f, 1.0f, 1.0f, a);
        body->DrawRotated(mX, mY + mRecoil, 0.0f, mScale);
        gGraphics.SetWhite();
    }
    drawBall(mCurrent);
}
