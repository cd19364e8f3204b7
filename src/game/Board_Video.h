#pragma once

#include "game/Board.h"

// An old television's picture: one track of large balls that sweeps across
// the screen in four scan lines, left to right and back, and ends at a
// little TV set with a hungry mouth. No scenery covers the chain. Its track
// comes from "Levels\Video\Layout.xml".
class Board_Video : public Board {
public:
    explicit Board_Video(BoardHost* host);

    void DrawBackground() override;
};
