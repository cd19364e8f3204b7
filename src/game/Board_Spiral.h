#pragma once

#include "game/Board.h"

// The spiral: one track of large balls given as a knot list, winding in
// from the left edge round and round to the chomper at its middle. No
// scenery covers the chain. Its track comes from
// "Levels\Spiral\Layout.xml".
class Board_Spiral : public Board {
public:
    explicit Board_Spiral(BoardHost* host);

    void DrawBackground() override;
};
