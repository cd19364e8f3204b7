/*
 * Loads and applies the rainbow's layout in the constructor, overriding the background pass but
 * not the theme pass.
 */
#include "game/Board_Technicolor.h"

#include "game/BoardLayout.h"

Board_Technicolor::Board_Technicolor(BoardHost* host) : Board(host) {
    mName = "Board_Technicolor";
    BoardLayout layout;
    layout.Load("Levels\\Technicolor\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Technicolor::DrawBackground() { DrawLayoutBackground(); }
