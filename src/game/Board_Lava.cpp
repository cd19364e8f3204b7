/*
 * Fills the volcano board from its layout in the constructor, then draws through Board's
 * background and layered helpers.
 */
#include "game/Board_Lava.h"

#include "game/BoardLayout.h"

Board_Lava::Board_Lava(BoardHost* host) : Board(host) {
    mName = "Board_Lava";
    BoardLayout layout;
    layout.Load("Levels\\Lava\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Lava::DrawBackground() { DrawLayoutBackground(); }

void Board_Lava::DrawTheme() { DrawLayered(); }
