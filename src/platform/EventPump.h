#pragma once
#include <vector>

#include "platform/EventRecord.h"

class EventTranslator;

// Takes waiting SDL events on the main thread and translates them.
namespace EventPump {
// Takes one event; false when none was waiting. Records go to out.
bool TakeOne(EventTranslator& translator, std::vector<EventRecord>& out);
}  // namespace EventPump
