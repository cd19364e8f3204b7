#pragma once

#include "game/Board.h"

// The jungle: one track of medium balls along a vine that winds down the
// screen into the open mouth of a chameleon. No scenery covers the chain.
// Its track comes from "Levels\Chameleon\Layout.xml".
class Board_Chameleon : public Board {
public:
    explicit Board_Chameleon(BoardHost* host);

    void DrawBackground() override;
};
