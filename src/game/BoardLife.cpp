/*
 * Animates and draws the small scenery copies described by a layout's Life elements. Build stores
 * the kinds with their motions and half sizes in parallel lists, then fills the mover list; each
 * mover refers back to those lists by its kind index. Restart gives a mover its random size, speed
 * and place, both at the start and when a rising one leaves the top. Update moves the movers one
 * step, and Draw shows them without changing them. BoundsOf supplies the limits to all of these,
 * so it needs the kind lists filled and the mover's scale set.
 */
#include "game/BoardLife.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "gadgets/ResourceCatalog.h"
#include "game/Board.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// The lengths must match as well as the letters: the final test fails if either text has
// characters left.
bool SameText(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

}  // namespace

BoardLife::Motion BoardLife::MotionOf(size_t kind) const { return mMotions[kind]; }

// Read once per kind when the life is built: the motion is asked for every
// mover on every update.
BoardLife::Motion BoardLife::ParseMotion(const std::string& motion) {
    if (SameText(motion, "rise")) return Motion::kRise;
    if (SameText(motion, "drift")) return Motion::kDrift;
    return Motion::kNone;
}

// For a rising mover at scale 1 with half size 10 by 10, in an area at 620, 250 of 110 by 130, the
// centre may range over x 633 to 717 and y 260 to 370. The extra 3 at the sides leaves room for
// the sway.
BoardLife::Bounds BoardLife::BoundsOf(const Mover& mover) const {
    const BoardLayout::Life& kind = mKinds[mover.kind];
    const float hw = mHalfSizes[mover.kind].first * std::fabs(mover.scale);
    const float hh = mHalfSizes[mover.kind].second * std::fabs(mover.scale);
    // A rising mover sways sideways, a drifting one bobs up and down.
    const bool rise = MotionOf(mover.kind) == Motion::kRise;
    const float sx = rise ? kWobble : 0.0f, sy = rise ? 0.0f : kWobble;
    return {kind.picture.x + hw + sx, kind.picture.y + hh + sy, kind.picture.x + kind.w - hw - sx,
            kind.picture.y + kind.h - hh - sy};
}

void BoardLife::Build(const std::vector<BoardLayout::Life>& kinds,
                      const std::vector<std::pair<float, float>>& halfSizes) {
    mKinds = kinds;
    mMotions.clear();
    for (const BoardLayout::Life& kind : mKinds) mMotions.push_back(ParseMotion(kind.motion));
    mHalfSizes = halfSizes;
    // A short list is padded with zero sizes and a long one is cut, so each kind index is valid in
    // all three lists.
    mHalfSizes.resize(mKinds.size(), {0.0f, 0.0f});
    mMovers.clear();
    for (size_t k = 0; k < mKinds.size(); ++k) {
        if (MotionOf(k) == Motion::kNone) continue;
        const int count = std::clamp(mKinds[k].count, 0, kMaxPerKind);
        for (int i = 0; i < count; ++i) {
            Mover mover;
            mover.kind = k;
            // Too big for its area (or a broken area): the kind is left out.
            const Bounds b = BoundsOf(mover);
            // Tested at the mover's default scale of 1, the largest Restart aims for, so smaller
            // copies fit too. The negated form also rejects NaN limits, which fail every
            // comparison.
            if (!(b.left <= b.right && b.top <= b.bottom)) break;
            Restart(mover, true);
            mMovers.push_back(mover);
        }
    }
}

void BoardLife::Restart(Mover& mover, bool anywhere) {
    const BoardLayout::Life& kind = mKinds[mover.kind];
    // Copies vary around the kind's speed: 0.5 gives about 0.35 to 0.65. A negative speed becomes
    // 0, since a rising mover that sank would never reach the top and restart.
    const float speed = std::max(0.0f, kind.speed) * (0.7f + 0.6f * mRandom.Fraction());
    mover.phase = mRandom.Float(kTwoPi);
    if (MotionOf(mover.kind) == Motion::kRise) {
        mover.scale = 0.55f + 0.45f * mRandom.Fraction();
        mover.speed = speed;
        // The bounds depend on the scale, so they are taken only after it is chosen.
        const Bounds b = BoundsOf(mover);
        mover.x = b.left + (b.right - b.left) * mRandom.Fraction();
        // Build scatters the copies over the full height; a later restart enters from the bottom
        // edge.
        mover.y = anywhere ? b.top + (b.bottom - b.top) * mRandom.Fraction() : b.bottom;
    } else {
        mover.scale = 1.0f;
        mover.speed = mRandom.Int(2) == 0 ? speed : -speed;
        const Bounds b = BoundsOf(mover);
        mover.x = b.left + (b.right - b.left) * mRandom.Fraction();
        mover.baseY = b.top + (b.bottom - b.top) * mRandom.Fraction();
        mover.y = mover.baseY;
    }
}

void BoardLife::Update() {
    for (Mover& mover : mMovers) {
        mover.phase += 0.03f;
        // One subtraction is enough because a step is far smaller than a full turn, which takes
        // about 210 updates.
        if (mover.phase >= kTwoPi) mover.phase -= kTwoPi;
        if (MotionOf(mover.kind) == Motion::kRise) {
            mover.y -= mover.speed;
            if (mover.y < BoundsOf(mover).top) Restart(mover, false);
        } else {
            const Bounds b = BoundsOf(mover);
            mover.x += mover.speed;
            if (mover.x < b.left || mover.x > b.right) {
                // Turns at the end of its area, a little higher or lower.
                mover.x = std::clamp(mover.x, b.left, b.right);
                // The position was just put back on the edge, so the next step leads inwards and
                // the mover does not flip again at once.
                mover.speed = -mover.speed;
                mover.baseY = b.top + (b.bottom - b.top) * mRandom.Fraction();
            }
            // Glides towards its line and bobs about it.
            mover.y += (mover.baseY + kWobble * std::sin(mover.phase) - mover.y) * 0.02f;
            // The limits were already narrowed by kWobble, so letting y pass them by that much
            // still keeps the picture inside its area.
            mover.y = std::clamp(mover.y, b.top - kWobble, b.bottom + kWobble);
        }
    }
}

void BoardLife::Draw(const Board& board) const {
    for (const Mover& mover : mMovers) {
        const BoardLayout::Life& kind = mKinds[mover.kind];
        Sprite* sprite = ResourceCatalog::Shared().GetSprite(kind.picture.path);
        if (sprite == nullptr) continue;
        if (MotionOf(mover.kind) == Motion::kRise) {
            // Bubbles thin out in the top fifth of their column.
            const Bounds b = BoundsOf(mover);
            // With 100 pixels between the limits the fade covers the top 20: a mover 5 below the
            // top has fade 0.25 and alpha about 0.51. The minimum of 1 avoids dividing by zero
            // when the limits meet.
            const float fade = std::clamp((mover.y - b.top) / std::max(1.0f, (b.bottom - b.top) * 0.2f), 0.0f, 1.0f);
            gGraphics.SetColor(1.0f, 1.0f, 1.0f, 0.35f + 0.65f * fade);
            // The sway is added only while drawing, so it never builds up in the mover's own x.
            board.DrawScenery(*sprite, mover.x + kWobble * std::sin(mover.phase), mover.y, mover.scale, mover.scale);
        } else {
            gGraphics.SetWhite();
            // The picture faces right; a mover going left is turned round.
            board.DrawScenery(*sprite, mover.x, mover.y, mover.speed < 0.0f ? -1.0f : 1.0f, 1.0f);
        }
    }
    // The colour is shared drawing state, so it is set back to keep the last bubble's alpha off
    // whatever is drawn next.
    gGraphics.SetWhite();
}
