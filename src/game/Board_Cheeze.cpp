#include "game/Board_Cheeze.h"

#include "game/BoardLayout.h"

Board_Cheeze::Board_Cheeze(BoardHost* host) : Board(host) {
    mName = "Board_Cheeze";
    SetSizeClass(2);
    // The fuse's bomb sits a little turned towards the mouse's teeth.
    SetFuseOffset(0, -5.0f);
    BoardLayout layout;
    layout.Load("Levels\\Cheeze\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Cheeze::DrawBackground() { DrawLayoutBackground(); }
