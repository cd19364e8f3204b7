#pragma once

#include "game/Board.h"

// The desert: one track of large balls below the pyramids that crosses
// itself on two stone bridges. The entry and the climb near the end run
// under both bridges, every other stretch over them. Its track, bridges and
// their stretches come from "Levels\Egypt\Layout.xml".
class Board_Egypt : public Board {
public:
    explicit Board_Egypt(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
