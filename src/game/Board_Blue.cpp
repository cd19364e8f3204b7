/*
 * Applies the Blue layout at construction and overrides only the background, drawn from that
 * layout.
 */
#include "game/Board_Blue.h"

#include "game/BoardLayout.h"

Board_Blue::Board_Blue(BoardHost* host) : Board(host) {
    mName = "Board_Blue";
    BoardLayout layout;
    layout.Load("Levels\\Blue\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Blue::DrawBackground() { DrawLayoutBackground(); }
