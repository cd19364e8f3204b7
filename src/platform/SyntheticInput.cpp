/*
 * Fills in SDL events by hand and runs them through the given EventTranslator, which appends its
 * records to out. Nothing enters SDL's own queue, so the records are there when the call returns.
 * Events carry the translator's window ID, as those of the real window would. No state is kept
 * between calls: a test script passes held buttons and positions itself.
 */
#include "platform/SyntheticInput.h"

#include <SDL.h>

#include <strings.h>

#include <cstring>

#include "platform/EventTranslator.h"
#include "platform/KeyMap.h"

namespace SyntheticInput {
namespace {
uint8_t SdlButton(int button) {
    return button < 0 ? SDL_BUTTON_LEFT : (button > 0 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE);
}
}  // namespace

void Move(EventTranslator& translator, int x, int y, int buttonsHeld, std::vector<EventRecord>& out) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = translator.WindowId();
    e.motion.x = x;
    e.motion.y = y;
    // Handed on unchanged, so the caller must give SDL's button mask, not the -1, 0, 1 numbering
    // of Button.
    e.motion.state = static_cast<Uint32>(buttonsHeld);
    translator.Translate(e, out);
}

void Button(EventTranslator& translator, int button, bool down, int x, int y, std::vector<EventRecord>& out) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = translator.WindowId();
    e.button.button = SdlButton(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    translator.Translate(e, out);
}

void Wheel(EventTranslator& translator, int steps, std::vector<EventRecord>& out) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = translator.WindowId();
    e.wheel.y = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    translator.Translate(e, out);
}

bool Key(EventTranslator& translator, const std::string& name, std::vector<EventRecord>& out) {
    // "Alt+NAME" holds the left Alt key down with it (Alt+Return switches full screen).
    const bool alt = name.size() > 4 && strncasecmp(name.c_str(), "alt+", 4) == 0;
    int scancode = KeyMap::ScancodeForName(name.c_str() + (alt ? 4 : 0));
    if (scancode == 0) return false;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = translator.WindowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    // Alt appears just as a modifier bit; no press or release of the Alt key itself is sent.
    e.key.keysym.mod = static_cast<Uint16>(KMOD_NUM | (alt ? KMOD_LALT : 0));
    translator.Translate(e, out);
    // The same event is reused, so the release carries the same key and modifiers as the press.
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    translator.Translate(e, out);
    return true;
}

void Text(EventTranslator& translator, const std::string& text, std::vector<EventRecord>& out) {
    // A text event holds at most 31 bytes; cut longer texts between characters.
    size_t at = 0;
    while (at < text.size()) {
        // Stepping back over UTF-8 continuation bytes avoids splitting a character: 30 ASCII bytes
        // followed by a two-byte one are cut at 30, not 31. Stopping at at + 1 guarantees progress
        // even on malformed text.
        size_t end = at + 31 < text.size() ? at + 31 : text.size();
        while (end > at + 1 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = translator.WindowId();
        // No terminator is copied; the event was zeroed and at most 31 of its 32 text bytes are
        // filled.
        std::memcpy(e.text.text, text.data() + at, end - at);
        translator.Translate(e, out);
        at = end;
    }
}
}  // namespace SyntheticInput
