/*
 * Takes the board's set-up from the Cosmic layout and forwards background drawing to shared code.
 */
#include "game/Board_Cosmic.h"

#include "game/BoardLayout.h"

Board_Cosmic::Board_Cosmic(BoardHost* host) : Board(host) {
    mName = "Board_Cosmic";
    BoardLayout layout;
    layout.Load("Levels\\Cosmic\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Cosmic::DrawBackground() { DrawLayoutBackground(); }
