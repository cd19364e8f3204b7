#include "game/Board_Lava.h"

#include "game/BoardLayout.h"

Board_Lava::Board_Lava(BoardHost* host) : Board(host) {
    mName = "Board_Lava";
    SetSizeClass(2);
    SetOwnPass(true);
    BoardLayout layout;
    layout.Load("Levels\\Lava\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Lava::DrawBackground() { DrawLayoutBackground(); }

void Board_Lava::DrawTheme() { DrawLayered(); }
