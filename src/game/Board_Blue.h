#pragma once

#include "game/Board.h"

// Two twin tracks of large balls on cool blue ice, one coming in from each
// side and each ending at its own creature (track 0 the lower one, track 1
// the upper one; a wave aimed at track 1 comes only on the upper one). No
// scenery covers the chains. The tracks come from "Levels\Blue\Layout.xml".
class Board_Blue : public Board {
public:
    explicit Board_Blue(BoardHost* host);

    void DrawBackground() override;
};
