#pragma once

#include "game/Board.h"

// The bakery: one track of large balls laid along a giant pretzel, so it
// crosses itself three times where the dough twists. At each crossing one
// stretch runs over a bridge of dough and the other under it; a bee keeps
// watch over the pretzel, drawn over everything. Its track, bridges and
// their stretches come from "Levels\Pretzel\Layout.xml".
class Board_Pretzel : public Board {
public:
    explicit Board_Pretzel(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
