#pragma once

class Board;
class Glorb;
class Track;

// A simple automatic player for tests, tuning and benchmarks. It looks at the
// balls it could hit straight above the launcher and aims where the launcher
// ball makes the largest group of its colour; it swaps balls when the waiting
// one does better. A fireball goes up the busiest column, a bomb at the
// densest spot near the hole. With no good shot waiting it slides under a
// falling bonus to catch it. It only decides: the caller turns the decision
// into the same pointer moves and clicks a person makes.
class Bot {
public:
    struct Action {
        bool move = false;
        float x = 0, y = 300;
        bool fire = false;
        bool swap = false;
    };

    Action Think(Board& board);

    // Best target for a colour: screen x to aim at and the score of the shot.
    struct Target {
        float x = 400.0f;
        float score = -1.0f;
    };
    Target Best(Board& board, int colour) const;
    // Best target for the special ball in the launcher.
    Target BestSpecial(Board& board, bool fire) const;
    // Where to stand to catch the lowest falling bonus; false when none is
    // worth chasing.
    static bool BonusToCatch(const Board& board, float& x);

private:
    // The size of the group the ball would join next to `hit`.
    static int GroupSize(const Track& track, const Glorb* hit, int colour);

    int mSwapCooldown = 0;
    int mThinkCountdown = 0;
    Target mLast;
};
