#pragma once

#include "game/Board.h"

// The cheese: one track of large balls carved round a block of holey
// cheese into the mouth of a mouse. No scenery covers the chain. Its track
// comes from "Levels\Cheeze\Layout.xml".
class Board_Cheeze : public Board {
public:
    explicit Board_Cheeze(BoardHost* host);

    void DrawBackground() override;
};
