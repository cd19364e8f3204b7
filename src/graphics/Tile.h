#pragma once

#include "graphics/Sprite.h"

// A sprite whose picture carries a one-pixel frame that is never shown.
class Tile : public Sprite {
public:
    Tile() { mBordered = true; }
};
