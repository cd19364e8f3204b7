/*
 * Hands the Cheeze layout to the shared board code, which also draws its background.
 */
#include "game/Board_Cheeze.h"

#include "game/BoardLayout.h"

Board_Cheeze::Board_Cheeze(BoardHost* host) : Board(host) {
    mName = "Board_Cheeze";
    BoardLayout layout;
    layout.Load("Levels\\Cheeze\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Cheeze::DrawBackground() { DrawLayoutBackground(); }
