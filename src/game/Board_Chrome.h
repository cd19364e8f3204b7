#pragma once

#include "game/Board.h"

// The chrome works: one track of large balls in a polished steel channel
// that zigzags down the factory floor to a crusher. No scenery covers the
// chain. The track comes from "Levels\Chrome\Layout.xml".
class Board_Chrome : public Board {
public:
    explicit Board_Chrome(BoardHost* host);

    void DrawBackground() override;
};
