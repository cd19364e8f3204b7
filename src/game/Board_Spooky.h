#pragma once

#include "game/Board.h"

// The haunted manor: one track of large balls that winds through the
// graveyard to a jack-o'-lantern. The chain is drawn first and every piece
// of scenery after it, so the stone bridge hides the stretch beneath it,
// where balls cannot be hit. Its track and scenery come from
// "Levels\Spooky\Layout.xml".
class Board_Spooky : public Board {
public:
    explicit Board_Spooky(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
