#pragma once
#include <cstdint>

// Reads the keys held right now into a 256-entry table in the classic keyboard
// numbering (0x80 = down). False when the keyboard cannot be read.
namespace KeyboardState {
bool Available();
bool Read(uint8_t state[256]);
}  // namespace KeyboardState
