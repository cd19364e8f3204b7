/*
 * Constructs the bakery board by loading a local layout and applying it, with both draw calls
 * passed on to Board.
 */
#include "game/Board_Pretzel.h"

#include "game/BoardLayout.h"

Board_Pretzel::Board_Pretzel(BoardHost* host) : Board(host) {
    mName = "Board_Pretzel";
    BoardLayout layout;
    layout.Load("Levels\\Pretzel\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Pretzel::DrawBackground() { DrawLayoutBackground(); }

void Board_Pretzel::DrawTheme() { DrawLayered(); }
