#pragma once

#include "game/Board.h"

// Deep space: two tracks of medium balls wind in from opposite edges as the
// two arms of a spiral galaxy and both end in the mouth of one creature at
// its core (both tracks use creature and fuse offset 0). No scenery covers
// the chains. The tracks come from "Levels\Cosmic\Layout.xml".
class Board_Cosmic : public Board {
public:
    explicit Board_Cosmic(BoardHost* host);

    void DrawBackground() override;
};
