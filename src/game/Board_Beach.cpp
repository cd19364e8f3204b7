/*
 * Applies the Beach layout during construction; both drawing overrides then only forward to the
 * shared layout drawing.
 */
#include "game/Board_Beach.h"

#include "game/BoardLayout.h"

Board_Beach::Board_Beach(BoardHost* host) : Board(host) {
    mName = "Board_Beach";
    BoardLayout layout;
    layout.Load("Levels\\Beach\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Beach::DrawBackground() { DrawLayoutBackground(); }

void Board_Beach::DrawTheme() { DrawLayered(); }
