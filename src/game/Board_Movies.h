#pragma once

#include "game/Board.h"

// The picture palace: one long track of small balls between the seats and
// the screen, into a film projector. A strip of film bridges the track and
// is drawn over the whole board; its colours in the middle stretch are the
// ones the launcher favours. Its track, bridge and stretches come from
// "Levels\Movies\Layout.xml".
class Board_Movies : public Board {
public:
    explicit Board_Movies(BoardHost* host);

    void DrawBackground() override;
};
