#pragma once

#include "game/Board.h"

// The woods: one track of large balls, given as a knot list, that first
// ducks under a fallen log and later rolls along the top of it on its way
// to the hole. Its scenery and stretches come from
// "Levels\Forest\Layout.xml".
class Board_Forest : public Board {
public:
    explicit Board_Forest(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
