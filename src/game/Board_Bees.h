#pragma once

#include "game/Board.h"

class Bee;

// The hive: one track of large balls, given as a knot list, that runs round
// the meadow and ends at the hive, round which two bees circle half a turn
// apart. Its scenery and stretches come from "Levels\Bees\Layout.xml"; the
// hive is the track's creature.
class Board_Bees : public Board {
public:
    explicit Board_Bees(BoardHost* host);

    // Turns the bees, then the shared update runs.
    void Update() override;
    void DrawBackground() override;

    // Degrees the bees turn per tick.
    static constexpr float kBeeTurn = 1.78f;

    float mBeeAngle = 0.0f;
    Bee* mBees[2] = {nullptr, nullptr};
};
