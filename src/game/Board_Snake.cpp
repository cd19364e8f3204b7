/*
 * Gives the snake pit its layout on construction; DrawTheme is not overridden, unlike the
 * background.
 */
#include "game/Board_Snake.h"

#include "game/BoardLayout.h"

Board_Snake::Board_Snake(BoardHost* host) : Board(host) {
    mName = "Board_Snake";
    BoardLayout layout;
    layout.Load("Levels\\Snake\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Snake::DrawBackground() { DrawLayoutBackground(); }
