#pragma once

#include <vector>

#include "core/Random.h"
#include "game/BoardLayout.h"

class Board;

// The small things that keep a board's scenery alive (rising bubbles,
// drifting fish), made from the layout's Life elements. Each copy stays
// whole inside its element's area; the areas are kept clear of the lanes,
// and the movers are drawn under the chain.
//
// The movers take their numbers from a generator of their own, never the
// game's, so they cannot change a seeded game, however often they move.
class BoardLife {
public:
    struct Mover {
        size_t kind = 0;           // index into the layout's Life elements
        float x = 0.0f, y = 0.0f;  // centre
        float baseY = 0.0f;        // drift: the line it bobs about
        float speed = 0.0f;        // signed: drift goes left when negative
        float phase = 0.0f;
        float scale = 1.0f;
    };

    // Makes the movers. `halfSizes` gives each kind's picture half width and
    // height (zero when the picture is missing); a kind whose picture does
    // not fit its area, or with an unknown motion, makes none.
    void Build(const std::vector<BoardLayout::Life>& kinds, const std::vector<std::pair<float, float>>& halfSizes);
    void Update();
    void Draw(const Board& board) const;

    const std::vector<Mover>& Movers() const { return mMovers; }
    // Where a mover's centre may go: its kind's area less its picture.
    struct Bounds {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };
    Bounds BoundsOf(const Mover& mover) const;

    static constexpr int kMaxPerKind = 32;
    static constexpr float kWobble = 3.0f;  // sideways sway of a rising mover, bob of a drifting one

private:
    enum class Motion { kNone, kRise, kDrift };
    Motion MotionOf(size_t kind) const;
    static Motion ParseMotion(const std::string& motion);
    void Restart(Mover& mover, bool anywhere);

    std::vector<BoardLayout::Life> mKinds;
    std::vector<Motion> mMotions;  // one per kind
    std::vector<std::pair<float, float>> mHalfSizes;
    std::vector<Mover> mMovers;
    Random mRandom{4242};
};
