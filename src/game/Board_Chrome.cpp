/*
 * Builds the board from the Chrome layout, read into a local that lasts only through construction.
 */
#include "game/Board_Chrome.h"

#include "game/BoardLayout.h"

Board_Chrome::Board_Chrome(BoardHost* host) : Board(host) {
    mName = "Board_Chrome";
    BoardLayout layout;
    layout.Load("Levels\\Chrome\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Chrome::DrawBackground() { DrawLayoutBackground(); }
