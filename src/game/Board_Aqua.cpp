/*
 * Loads the Aqua layout once at construction, then leaves the background and layered chain to the
 * shared drawing.
 */
#include "game/Board_Aqua.h"

#include "game/BoardLayout.h"

Board_Aqua::Board_Aqua(BoardHost* host) : Board(host) {
    mName = "Board_Aqua";
    BoardLayout layout;
    layout.Load("Levels\\Aqua\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Aqua::DrawBackground() { DrawLayoutBackground(); }

void Board_Aqua::DrawTheme() { DrawLayered(); }
