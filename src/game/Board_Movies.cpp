/*
 * Sets up the picture palace from its layout; the background is forwarded, the theme pass
 * inherited.
 */
#include "game/Board_Movies.h"

#include "game/BoardLayout.h"

Board_Movies::Board_Movies(BoardHost* host) : Board(host) {
    mName = "Board_Movies";
    BoardLayout layout;
    layout.Load("Levels\\Movies\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Movies::DrawBackground() { DrawLayoutBackground(); }
