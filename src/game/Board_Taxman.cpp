#include "game/Board_Taxman.h"

#include "game/BoardLayout.h"

Board_Taxman::Board_Taxman(BoardHost* host) : Board(host) {
    mName = "Board_Taxman";
    BoardLayout layout;
    layout.Load("Levels\\Taxman\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Taxman::DrawBackground() { DrawLayoutBackground(); }

// The hand has no stretch drawn over it, so the layered pass draws every
// ball, then the hand, then the creatures and the shots.
void Board_Taxman::DrawTheme() { DrawLayered(); }
