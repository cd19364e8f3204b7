#pragma once

#include "game/Board.h"

// The volcano: one track of large balls over dark basalt between rivers of
// glowing lava. The chain is drawn first, then the four lava pieces over it:
// where the track dives under a lava fall its balls are hidden. Its track,
// pieces and their stretches come from "Levels\Lava\Layout.xml".
class Board_Lava : public Board {
public:
    explicit Board_Lava(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
