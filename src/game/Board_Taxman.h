#pragma once

#include "game/Board.h"

// The tax office: one track of large balls laid out as a dollar's S across
// a ledger sheet. The tax collector's hand deals the balls in at the top
// right, over the chain: every ball is drawn first, then the hand, then the
// creatures; the entry under the hand is covered, so its balls cannot be
// hit. The fuse's bomb sits turned a little at the collector's mouth. Its
// track, stretches and the hand come from "Levels\Taxman\Layout.xml".
class Board_Taxman : public Board {
public:
    explicit Board_Taxman(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
