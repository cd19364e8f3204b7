/*
 * Builds the dream board by applying its loaded layout, and sends the theme through the layered
 * pass that its bridges use.
 */
#include "game/Board_Surreality.h"

#include "game/BoardLayout.h"

Board_Surreality::Board_Surreality(BoardHost* host) : Board(host) {
    mName = "Board_Surreality";
    BoardLayout layout;
    layout.Load("Levels\\Surreality\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Surreality::DrawBackground() { DrawLayoutBackground(); }

void Board_Surreality::DrawTheme() { DrawLayered(); }
