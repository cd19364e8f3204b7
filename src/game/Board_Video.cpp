/*
 * Creates the television board from its layout; Board supplies the background helper and the theme
 * pass.
 */
#include "game/Board_Video.h"

#include "game/BoardLayout.h"

Board_Video::Board_Video(BoardHost* host) : Board(host) {
    mName = "Board_Video";
    BoardLayout layout;
    layout.Load("Levels\\Video\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Video::DrawBackground() { DrawLayoutBackground(); }
