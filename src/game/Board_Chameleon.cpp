/*
 * Configures the board from the Chameleon layout; an unreadable file means an empty layout is
 * applied instead.
 */
#include "game/Board_Chameleon.h"

#include "game/BoardLayout.h"

Board_Chameleon::Board_Chameleon(BoardHost* host) : Board(host) {
    mName = "Board_Chameleon";
    BoardLayout layout;
    layout.Load("Levels\\Chameleon\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Chameleon::DrawBackground() { DrawLayoutBackground(); }
