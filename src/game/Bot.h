#pragma once

class Board;
class Glorb;
class Track;

// A simple automatic player for tests, tuning and benchmarks. It looks at the
// balls it could hit straight above the launcher and aims where the launcher
// ball makes the largest group of its colour; it swaps balls when the waiting
// one does better. It only decides: the caller turns the decision into the
// same pointer moves and clicks a person makes.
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

private:
    // The size of the group the ball would join next to `hit`.
    static int GroupSize(const Track& track, const Glorb* hit, int colour);

    int mSwapCooldown = 0;
    int mThinkCountdown = 0;
    Target mLast;
};
