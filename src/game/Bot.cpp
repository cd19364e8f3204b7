#include "game/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/Board.h"
#include "game/Bonus.h"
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
    const Launcher& launcher = board.GetLauncher();
    const float fromY = launcher.mY - launcher.mFiringSlot;
    struct Candidate {
        const Track* track;
        const Glorb* ball;
        TrackPoint p;
    };
    std::vector<Candidate> candidates;
    for (auto& trackPtr : board.Tracks()) {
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
        // Only where the launcher can go.
        if (c.p.y > fromY - 40.0f || x < launcher.mMinX || x > launcher.mMaxX) continue;
        // The shot up this column meets the ball whose contact point is lowest.
        const Candidate* hit = nullptr;
        float contact = -1e9f;
        for (const Candidate& q : candidates) {
            float dx = q.p.x - x;
            float dd = board.HitDistSq() - dx * dx;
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
        if (group >= 3) score = 10.0f * group + 5.0f * danger;
        else if (group == 2) score = 5.0f + 2.0f * danger;
        else score = 1.0f - danger;  // a useless ball is best left far from the hole
        if (score > best.score) {
            best.score = score;
            best.x = x;
        }
    }
    return best;
}

Bot::Target Bot::BestSpecial(Board& board, bool fire) const {
    Target best;
    std::vector<const Glorb*> visible;
    for (auto& trackPtr : board.Tracks())
        for (const Glorb* b : trackPtr->Balls())
            if (!b->mIsPusher && b->mVisible && b->mY < board.GetLauncher().mY - 60.0f) visible.push_back(b);
    for (const Glorb* target : visible) {
        if (target->mX < 15.0f || target->mX > 785.0f) continue;
        // A fireball burns every ball of its column; a bomb clears a round
        // patch around the ball it meets first.
        float score = 0.0f;
        for (const Glorb* q : visible) {
            float dx = q->mX - target->mX, dy = q->mY - target->mY;
            if (fire ? std::fabs(dx) < 30.0f : dx * dx + dy * dy < 120.0f * 120.0f) score += 1.0f;
        }
        const Track* track = target->mTrack;
        if (track != nullptr && track->mLength > 0)
            score += 2.0f * target->mDistance / static_cast<float>(track->mLength);
        if (score > best.score) {
            best.score = score;
            best.x = target->mX;
        }
    }
    return best;
}

bool Bot::BonusToCatch(const Board& board, float& x) {
    const Bonus* lowest = nullptr;
    for (int i = 0; i < board.Bonuses().Count(); ++i) {
        const auto* bonus = static_cast<const Bonus*>(board.Bonuses().Get(i));
        if (bonus->IsKilled() || bonus->mCaught || bonus->mY > board.GetLauncher().mY + 20.0f) continue;
        if (lowest == nullptr || bonus->mY > lowest->mY) lowest = bonus;
    }
    if (lowest == nullptr) return false;
    // Where it will cross the launcher's height, roughly.
    float fall = std::max(0.0f, board.GetLauncher().mY - lowest->mY);
    float ticks = fall / std::max(1.0f, lowest->mVY + 1.0f);
    x = std::clamp(lowest->mX + lowest->mVX * ticks, 20.0f, 780.0f);
    return true;
}

Bot::Action Bot::Think(Board& board) {
    Action action;
    Launcher& launcher = board.GetLauncher();
    if (mSwapCooldown > 0) --mSwapCooldown;
    if (launcher.Current() == nullptr || board.IsDying() || board.IsWon()) return action;
    const Glorb* current = launcher.Current();
    const bool special = current->mSpecial || current->mBomb;
    const bool nextSpecial = launcher.Next() != nullptr && (launcher.Next()->mSpecial || launcher.Next()->mBomb);
    if (--mThinkCountdown <= 0 || !launcher.Ready()) {
        mThinkCountdown = 3;
        mLast = special ? BestSpecial(board, current->mSpecial) : Best(board, current->mColour);
        if (!special && !nextSpecial && launcher.Ready() && mSwapCooldown == 0 && launcher.Next() != nullptr &&
            mLast.score < 10.0f) {
            Target other = Best(board, launcher.Next()->mColour);
            if (other.score > mLast.score + 2.0f) {
                action.swap = true;
                mSwapCooldown = 60;
                return action;
            }
        }
    }
    // No pop ready: catch what is falling instead.
    float catchX = 0.0f;
    if ((special ? mLast.score < 3.0f : mLast.score < 10.0f) && BonusToCatch(board, catchX)) {
        action.move = true;
        action.x = catchX;
        action.y = 300.0f;
        return action;
    }
    if (mLast.score < 0.0f) return action;
    // Aim on a 5-unit grid: such points are whole pixels in an 800-wide window
    // and in safe mode's 640-wide one alike, so the pointer lands on the same
    // place and a seeded bot game is the same whatever the renderer.
    const float aim = std::round(mLast.x / 5.0f) * 5.0f;
    action.move = true;
    action.x = aim;
    action.y = 300.0f;
    if (launcher.Ready() && std::fabs(launcher.mX - aim) < 2.0f && board.Shots().size() < 2) action.fire = true;
    return action;
}
