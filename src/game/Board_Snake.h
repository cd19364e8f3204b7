#pragma once

#include "game/Board.h"

// The snake pit: two tracks of large balls that both end in one snake's
// open jaws (one creature, one hole). The snake's rattle lies over the whole
// board. Its tracks, the rattle and the stretch it hides come from
// "Levels\Snake\Layout.xml".
class Board_Snake : public Board {
public:
    explicit Board_Snake(BoardHost* host);

    void DrawBackground() override;
};
