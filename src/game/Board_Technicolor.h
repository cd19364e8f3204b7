#pragma once

#include "game/Board.h"

// The rainbow: one track of small balls on a ribbon of the seven colours
// that arches three times over a sunburst, each arch inside the one before,
// and ends in a paint pot. No scenery covers the chain. Its track comes
// from "Levels\Technicolor\Layout.xml".
class Board_Technicolor : public Board {
public:
    explicit Board_Technicolor(BoardHost* host);

    void DrawBackground() override;
};
