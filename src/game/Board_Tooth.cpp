#include "game/Board_Tooth.h"

#include "game/BoardLayout.h"

Board_Tooth::Board_Tooth(BoardHost* host) : Board(host) {
    mName = "Board_Tooth";
    BoardLayout layout;
    layout.Load("Levels\\Tooth\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Tooth::DrawBackground() { DrawLayoutBackground(); }

// No piece claims a stretch, so every ball goes before the brushes.
void Board_Tooth::DrawTheme() { DrawLayered(); }
