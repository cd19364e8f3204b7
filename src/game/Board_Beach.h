#pragma once

#include "game/Board.h"

// The beach: one track of large balls that runs in from the sea under a
// boardwalk, loops round the bay and comes back over the boardwalk, and
// passes under an inner tube floating in the shallows. Its scenery and
// stretches come from "Levels\Beach\Layout.xml".
class Board_Beach : public Board {
public:
    explicit Board_Beach(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
