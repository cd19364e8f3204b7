/*
 * Asks SDL about display 0 and needs its video subsystem running.
 */
#include "platform/DisplayInfo.h"

#include <SDL.h>

#include <algorithm>

bool DisplayInfo::Desktop(int& width, int& height, int& depth) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    depth = SDL_BYTESPERPIXEL(mode.format) * 8;
    if (depth == 24 && SDL_BITSPERPIXEL(mode.format) == 24 && SDL_BYTESPERPIXEL(mode.format) == 4) depth = 32;
    // An unknown format has 0 bytes per pixel and is taken as 32 bits.
    if (depth == 0) depth = 32;
    return true;
}

std::vector<std::pair<int, int>> DisplayInfo::Modes() {
    std::vector<std::pair<int, int>> out;
    // A failure gives a negative count, so the loop is skipped and the list is empty.
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        std::pair<int, int> size(mode.w, mode.h);
        // The same size can come again with another refresh rate; SDL's order is kept.
        if (std::find(out.begin(), out.end(), size) == out.end()) out.push_back(size);
    }
    return out;
}

int DisplayInfo::RefreshRate() {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return 0;
    return mode.refresh_rate;
}
