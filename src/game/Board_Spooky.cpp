#include "game/Board_Spooky.h"

#include "game/BoardLayout.h"

Board_Spooky::Board_Spooky(BoardHost* host) : Board(host) {
    mName = "Board_Spooky";
    BoardLayout layout;
    layout.Load("Levels\\Spooky\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Spooky::DrawBackground() { DrawLayoutBackground(); }

// Pieces claim no stretch of the track, so the layered pass draws every
// ball, then the pieces over them, then the creature and the shots.
void Board_Spooky::DrawTheme() { DrawLayered(); }
