#include "platform/EventPump.h"

#include <SDL.h>

#include "platform/EventTranslator.h"

namespace EventPump {
bool TakeOne(EventTranslator& translator, std::vector<EventRecord>& out) {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  SDL_Event event;
  if (!SDL_PollEvent(&event)) return false;
  translator.Translate(event, out);
  return true;
}
}  // namespace EventPump
