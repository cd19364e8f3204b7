/*
 * Loads the desert's layout into the base board at construction and hands both drawing passes to
 * Board.
 */
#include "game/Board_Egypt.h"

#include "game/BoardLayout.h"

Board_Egypt::Board_Egypt(BoardHost* host) : Board(host) {
    mName = "Board_Egypt";
    BoardLayout layout;
    layout.Load("Levels\\Egypt\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Egypt::DrawBackground() { DrawLayoutBackground(); }

void Board_Egypt::DrawTheme() { DrawLayered(); }
