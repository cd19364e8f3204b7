#pragma once

#include "game/Board.h"

// The golf green: one track of large balls that winds round the green in
// the shape of a G and ends at the cup, where a gopher waits. The fuse's
// bomb sits turned a little further at the cup. Its scenery and stretches
// come from "Levels\Green\Layout.xml".
class Board_Green : public Board {
public:
    explicit Board_Green(BoardHost* host);

    void DrawBackground() override;
};
