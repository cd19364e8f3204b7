#pragma once

#include "game/Board.h"

// The lagoon: one track of medium balls that runs under a bridge, over it
// for a stretch, and under three pieces of foreground scenery, with a
// stretch hidden under the foreground where balls cannot be hit. Its
// scenery and stretches come from "Levels\Aqua\Layout.xml".
class Board_Aqua : public Board {
public:
    explicit Board_Aqua(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
