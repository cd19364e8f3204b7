/*
 * Prepares the spiral board from its layout, overriding just the background pass to draw it.
 */
#include "game/Board_Spiral.h"

#include "game/BoardLayout.h"

Board_Spiral::Board_Spiral(BoardHost* host) : Board(host) {
    mName = "Board_Spiral";
    BoardLayout layout;
    layout.Load("Levels\\Spiral\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Spiral::DrawBackground() { DrawLayoutBackground(); }
