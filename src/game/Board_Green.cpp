/*
 * Applies the golf green's layout during construction; only background drawing is overridden, so
 * DrawTheme stays Board's.
 */
#include "game/Board_Green.h"

#include "game/BoardLayout.h"

Board_Green::Board_Green(BoardHost* host) : Board(host) {
    mName = "Board_Green";
    BoardLayout layout;
    layout.Load("Levels\\Green\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Green::DrawBackground() { DrawLayoutBackground(); }
