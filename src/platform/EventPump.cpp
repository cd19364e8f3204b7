/*
 * Polls one SDL event per call for the translator; when none is waiting, the image clipboard gets
 * its turn through Pump.
 */
#include "platform/EventPump.h"

#include <SDL.h>

#include "platform/EventTranslator.h"
#include "platform/ImageClipboard.h"

namespace EventPump {
bool TakeOne(EventTranslator& translator, std::vector<EventRecord>& out) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    SDL_Event event;
    if (!SDL_PollEvent(&event)) {
        ImageClipboard::Pump();
        return false;
    }
    translator.Translate(event, out);
    return true;
}
}  // namespace EventPump
