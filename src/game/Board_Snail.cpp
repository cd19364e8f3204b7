/*
 * Turns the garden's layout into a board at construction and keeps Board's own theme pass.
 */
#include "game/Board_Snail.h"

#include "game/BoardLayout.h"

Board_Snail::Board_Snail(BoardHost* host) : Board(host) {
    mName = "Board_Snail";
    BoardLayout layout;
    layout.Load("Levels\\Snail\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Snail::DrawBackground() { DrawLayoutBackground(); }
