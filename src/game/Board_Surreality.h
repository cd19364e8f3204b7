#pragma once

#include "game/Board.h"

// The dream: one track of large balls that comes in from the left on a
// causeway of piano keys and spirals out twice round the middle, passing
// under the causeway on each turn. The first turn (700 to 1400) runs under
// both key bridges, the late turns (past 1500) under the first bridge but
// over the second, every other stretch over both. Its track and bridges
// come from "Levels\Surreality\Layout.xml".
class Board_Surreality : public Board {
public:
    explicit Board_Surreality(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
