#pragma once

#include "graphics/Rect.h"
#include "graphics/TextureLimits.h"

#include <vector>

// Cuts a picture too large for one texture into power-of-two tiles.
class TextureMosaic {
public:
    // Tiles for a width x height picture with the device's limits.
    void Split(int width, int height);
    void Split(int width, int height, const TextureLimits& limits);

    // The texture size for a piece of w x h: exact gives the next power of two,
    // otherwise the tile-table size that wastes little.
    static void TileSize(int w, int h, bool exact, const TextureLimits& limits, int& outW, int& outH);
    // The tile-table size for one side.
    static int TableSize(int w);

    std::vector<Rect> tiles;
};
