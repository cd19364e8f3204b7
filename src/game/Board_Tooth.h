#pragma once

#include "game/Board.h"

// The mouth: one track of medium balls, a groove of toothpaste that comes in
// from under a toothbrush, runs round the gums in two arches and ends on the
// tongue at a cavity germ. The chain is drawn first and the toothbrush and
// the tongue scrubber over it; the stretch under the brush's head cannot be
// hit. Its track and pieces come from "Levels\Tooth\Layout.xml".
class Board_Tooth : public Board {
public:
    explicit Board_Tooth(BoardHost* host);

    void DrawBackground() override;
    void DrawTheme() override;
};
