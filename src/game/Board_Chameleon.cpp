#include "game/Board_Chameleon.h"

#include "game/BoardLayout.h"

Board_Chameleon::Board_Chameleon(BoardHost* host) : Board(host) {
    mName = "Board_Chameleon";
    SetSizeClass(1);
    // The fuse's bomb sits a little turned towards the chameleon's jaw.
    SetFuseOffset(0, -4.0f);
    BoardLayout layout;
    layout.Load("Levels\\Chameleon\\Layout.xml");
    ApplyLayout(layout);
}

void Board_Chameleon::DrawBackground() { DrawLayoutBackground(); }
