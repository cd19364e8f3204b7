/*
 * Reads the woods layout once, while the board is constructed; both drawing overrides forward to
 * Board helpers.
 */
#include "game/Board_Forest.h"

#include "game/BoardLayout.h"

Board_Forest::Board_Forest(BoardHost* host) : Board(host) {
    mName = "Board_Forest";
    BoardLayout layout;
    layout.Load("Levels\\Forest\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Forest::DrawBackground() { DrawLayoutBackground(); }

void Board_Forest::DrawTheme() { DrawLayered(); }
