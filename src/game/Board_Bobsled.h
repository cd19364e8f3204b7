#pragma once

#include "game/Board.h"

// The bobsled run: one track of medium balls given as a knot list, down a
// snowy slope. Its middle stretch (1000 to 1500) runs over two bridges that
// carry it across the earlier and the later part of the run; a footbridge
// and pines stand over every ball. Its track and pieces come from
// "Levels\Bobsled\Layout.xml".
class Board_Bobsled : public Board {
public:
    explicit Board_Bobsled(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
