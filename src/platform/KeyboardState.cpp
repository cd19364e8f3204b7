/*
 * Read clears the table first, then walks SDL's scancode array and marks held keys where KeyMap
 * places them, so a failed read shows no key down.
 */
#include "platform/KeyboardState.h"

#include <SDL.h>

#include <cstring>

#include "platform/KeyMap.h"

namespace KeyboardState {
bool Available() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool Read(uint8_t state[256]) {
    std::memset(state, 0, 256);
    if (!Available()) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys) return false;
    for (int sc = 0; sc < count; ++sc) {
        if (!keys[sc]) continue;
        int index = KeyMap::StateIndexForScancode(sc);
        // Index 0 means the key is not reported, so state[0] stays 0.
        if (index > 0) state[index] = 0x80;
    }
    return true;
}
}  // namespace KeyboardState
