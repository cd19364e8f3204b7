#pragma once
#include <string>
#include <vector>

#include "platform/EventRecord.h"

class EventTranslator;

// Builds the records real input would give, for test scripts: the events go
// through the same translator as the window's own.
namespace SyntheticInput {
// Positions are back-buffer pixels; button -1 left, 1 right, 0 middle.
void Move(EventTranslator& translator, int x, int y, int buttonsHeld, std::vector<EventRecord>& out);
void Button(EventTranslator& translator, int button, bool down, int x, int y, std::vector<EventRecord>& out);
void Wheel(EventTranslator& translator, int steps, std::vector<EventRecord>& out);
// A key pressed and released ("Alt+NAME" with the left Alt key held); false
// for an unknown key name.
bool Key(EventTranslator& translator, const std::string& name, std::vector<EventRecord>& out);
void Text(EventTranslator& translator, const std::string& text, std::vector<EventRecord>& out);
}  // namespace SyntheticInput
