/*
 * Moves text through SDL's clipboard, giving empty or false while video is not initialised.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

namespace Clipboard {
std::string GetText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    // SDL allocated the buffer, so copy, then SDL_free.
    std::string result = text;
    SDL_free(text);
    return result;
}

bool SetText(const std::string& text) { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0; }
}  // namespace Clipboard
