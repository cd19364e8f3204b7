#pragma once

#include "game/Board.h"

// The garden: one track of medium balls that enters along the bottom and
// winds inwards round a snail's shell to the snail at its heart. The launcher
// favours the colours of the middle turn. Its scenery and stretches come
// from "Levels\Snail\Layout.xml"; nothing is drawn over the chain.
class Board_Snail : public Board {
public:
    explicit Board_Snail(BoardHost* host);

    void DrawBackground() override;
};
