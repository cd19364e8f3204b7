#include "game/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/Board.h"
#include "game/Glorb.h"
#include "game/Segment.h"
#include "game/Track.h"

namespace {

// Shot speed in pixels per tick (37 sub-steps of 0.25).
constexpr float kShotSpeed = 9.25f;

}  // namespace

int Bot::GroupSize(const Track& track, const Glorb* hit, int colour) {
    const Segment* segment = hit->mSegment;
    if (segment == nullptr) return 1;
    int at = segment->IndexOf(hit);
    if (at < 0) return 1;
    const auto& balls = segment->mBalls;
    auto runAt = [&](int i) {
        if (i < 0 || i >= static_cast<int>(balls.size()) || balls[static_cast<size_t>(i)]->mColour != colour) return 0;
        int lo = i, hi = i;
        while (lo > 0 && balls[static_cast<size_t>(lo - 1)]->mColour == colour) --lo;
        while (hi + 1 < static_cast<int>(balls.size()) && balls[static_cast<size_t>(hi + 1)]->mColour == colour) ++hi;
        return hi - lo + 1;
    };
    (void)track;
    int best = std::max({runAt(at), runAt(at - 1), runAt(at + 1)});
    return best + 1;
}

Bot::Target Bot::Best(Board& board, int colour) const {
    Target best;
    const Launcher& launcher = board.mLauncher;
    const float fromY = launcher.mY - launcher.mFiringSlot;
    struct Candidate {
        const Track* track;
        const Glorb* ball;
        TrackPoint p;
    };
    std::vector<Candidate> candidates;
    for (auto& trackPtr : board.mTracks) {
        const Track& track = *trackPtr;
        if (track.mLength <= 0) continue;
        for (const Glorb* b : track.Balls()) {
            if (b->mIsPusher || !b->mVisible) continue;
            // Where the ball will be when a shot fired now gets there.
            TrackPoint p{b->mX, b->mY};
            for (int k = 0; k < 2; ++k) {
                float t = std::max(0.0f, (fromY - p.y) / kShotSpeed);
                p = track.PositionAt(b->mDistance + b->mSpeed * t);
            }
            candidates.push_back({&track, b, p});
        }
    }
    for (const Candidate& c : candidates) {
        float x = c.p.x;
        if (c.p.y > fromY - 40.0f || x < 15.0f || x > 785.0f) continue;
        // The shot up this column meets the ball whose contact point is lowest.
        const Candidate* hit = nullptr;
        float contact = -1e9f;
        for (const Candidate& q : candidates) {
            float dx = q.p.x - x;
            float dd = board.mHitDistSq - dx * dx;
            if (dd <= 0.0f || q.p.y > fromY) continue;
            float y = q.p.y + std::sqrt(dd);
            if (y > contact) {
                contact = y;
                hit = &q;
            }
        }
        if (hit == nullptr) continue;
        int group = GroupSize(*hit->track, hit->ball, colour);
        float danger = hit->ball->mDistance / static_cast<float>(hit->track->mLength);
        float score;
        if (group >= 3)
            score = 10.0f * group + 5.0f * danger;
        else if (group == 2)
            score = 5.0f + 2.0f * danger;
        else
            score = 1.0f - danger;  // a useless ball is best left far from the hole
        if (score > best.score) {
            best.score = score;
            best.x = x;
        }
    }
    return best;
}

Bot::Action Bot::Think(Board& board) {
    Action action;
    Launcher& launcher = board.mLauncher;
    if (mSwapCooldown > 0) --mSwapCooldown;
    if (launcher.mCurrent == nullptr || board.IsDying() || board.IsWon()) return action;
    if (--mThinkCountdown <= 0 || !launcher.Ready()) {
        mThinkCountdown = 3;
        mLast = Best(board, launcher.mCurrent->mColour);
        if (launcher.Ready() && mSwapCooldown == 0 && launcher.mNext != nullptr && mLast.score < 10.0f) {
            Target other = Best(board, launcher.mNext->mColour);
            if (other.score > mLast.score + 2.0f) {
                action.swap = true;
                mSwapCooldown = 60;
                return action;
            }
        }
    }
    if (mLast.score < 0.0f) return action;
    action.move = true;
    action.x = mLast.x;
    action.y = 300.0f;
    if (launcher.Ready() && std::fabs(launcher.mX - mLast.x) < 2.0f && board.mShots.size() < 2) action.fire = true;
    return action;
}

