/*
 * Sets up the board from the Bobsled layout, whose pieces the layered drawing then weaves with the
 * chain.
 */
#include "game/Board_Bobsled.h"

#include "game/BoardLayout.h"

Board_Bobsled::Board_Bobsled(BoardHost* host) : Board(host) {
    mName = "Board_Bobsled";
    BoardLayout layout;
    layout.Load("Levels\\Bobsled\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Bobsled::DrawBackground() { DrawLayoutBackground(); }

void Board_Bobsled::DrawTheme() { DrawLayered(); }
