/*
 * Covers a picture with tiles of sizes the device limits allow. Split takes a base size from
 * TileSize, works out separate sizes for the leftover right column, bottom row and corner, lays
 * the tiles out row by row and then merges neighbours. Sizes that are rounded up let the right and
 * bottom tiles reach past the picture.
 */
#include "graphics/TextureMosaic.h"

#include "graphics/Graphics.h"

#include <algorithm>

namespace {

bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Stopping at 1 << 30 keeps the shift from overflowing an int; zero and negative values give 1.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

}  // namespace

int TextureMosaic::TableSize(int w) {
    // Computed for any width: a fixed table would stop at 1023, while devices allow much more.
    int p = NextPowerOfTwo(w);
    // Up to 64 wasted texels are accepted: 200 gives 256. Otherwise the largest smaller power is
    // taken whose remainder is at most 63 or itself a power of two: 300 gives 256 (remainder 44),
    // 400 gives 128 (remainder 16).
    if (p - w < 65) return p;
    for (int q = p / 2; q >= 1; q /= 2) {
        int r = w % q;
        if (r <= 63 || IsPowerOfTwo(r)) return q;
    }
    return 1;
}

void TextureMosaic::TileSize(int w, int h, bool exact, const TextureLimits& limits, int& outW, int& outH) {
    if (limits.anySize) {
        outW = std::min(w, limits.maxWidth);
        outH = std::min(h, limits.maxHeight);
    } else {
        // A side at or above the limit gets the limit itself, and Split repeats that tile.
        outW = w < limits.maxWidth ? (exact ? NextPowerOfTwo(w) : TableSize(w)) : limits.maxWidth;
        outH = h < limits.maxHeight ? (exact ? NextPowerOfTwo(h) : TableSize(h)) : limits.maxHeight;
    }
    if (outW < limits.minWidth) outW = limits.minWidth;
    if (outH < limits.minHeight) outH = limits.minHeight;
    // The shorter side is doubled until the ratio fits: 512 x 16 with an aspect limit of 8 becomes
    // 512 x 64. The 64-bit product cannot overflow.
    int aspect = limits.maxAspect < 1 ? 1 : limits.maxAspect;
    while (outW > (long long)aspect * outH) outH *= 2;
    while (outH > (long long)aspect * outW) outW *= 2;
}

void TextureMosaic::Split(int width, int height) { Split(width, height, gGraphics.Limits()); }

void TextureMosaic::Split(int width, int height, const TextureLimits& limits) {
    tiles.clear();
    if (width <= 0 || height <= 0) return;
    int tw, th;
    TileSize(width, height, false, limits, tw, th);

    // With the default limits a 300 x 200 picture has a 256 x 256 base tile, leaving rx 44 and ry
    // 200. One row of two tiles results: 256 x 256 and a 64 x 256 corner.
    int rx = width % tw, ry = height % th;
    int lastColW = tw, lastColH = th, lastRowW = tw, lastRowH = th, cornerW = tw, cornerH = th;
    if (rx != 0) TileSize(rx, th, true, limits, lastColW, lastColH);
    if (ry != 0) TileSize(tw, ry, true, limits, lastRowW, lastRowH);
    if (rx != 0 || ry != 0) TileSize(rx ? rx : tw, ry ? ry : th, true, limits, cornerW, cornerH);

    int columns = (width + tw - 1) / tw, rows = (height + th - 1) / th;
    float x = 0, y = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            bool lastCol = c == columns - 1 && rx != 0, lastRow = r == rows - 1 && ry != 0;
            int w = tw, h = th;
            if (lastCol && lastRow) {
                w = cornerW;
                h = cornerH;
            } else if (lastCol) {
                w = lastColW;
                h = lastColH;
            } else if (lastRow) {
                w = lastRowW;
                h = lastRowH;
            }
            tiles.push_back(Rect(x, y, (float)w, (float)h));
            x += (float)w;
            if (x >= (float)width) {
                x = 0;
                y += (float)h;
            }
        }
    }

    // Merge neighbours whose joined size is still a valid power-of-two texture.
    int aspect = limits.maxAspect < 1 ? 1 : limits.maxAspect;
    // Tiles were added row by row, so comparing list neighbours is enough here. Each merge ends
    // the pass because erasing shifts the entries; the loop terminates since every merge removes a
    // tile.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i + 1 < tiles.size() && !merged; ++i) {
            Rect& a = tiles[i];
            const Rect& b = tiles[i + 1];
            int sum = (int)(a.width + b.width);
            if (a.y == b.y && a.height == b.height && a.x + a.width == b.x && IsPowerOfTwo(sum) &&
                sum <= limits.maxWidth && sum <= aspect * a.height) {
                a.width = (float)sum;
                tiles.erase(tiles.begin() + (long)i + 1);
                merged = true;
            }
        }
    }
    // Tiles above one another need not be adjacent in the list, so all ordered pairs are tried,
    // with a as the upper one.
    merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < tiles.size() && !merged; ++i)
            for (size_t j = 0; j < tiles.size() && !merged; ++j) {
                if (i == j) continue;
                Rect& a = tiles[i];
                const Rect& b = tiles[j];
                int sum = (int)(a.height + b.height);
                if (a.x == b.x && a.width == b.width && a.y + a.height == b.y && IsPowerOfTwo(sum) &&
                    sum <= limits.maxHeight && sum <= aspect * a.width) {
                    a.height = (float)sum;
                    tiles.erase(tiles.begin() + (long)j);
                    merged = true;
                }
            }
    }
}
