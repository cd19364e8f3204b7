#pragma once
#include <cstdint>

// Key numbering tables. Scancodes and keycodes are SDL's values, passed as
// integers so callers need no SDL header.
namespace KeyMap {
// The keyboard-state index (the classic 256-entry numbering, 0x1D left Ctrl,
// 0x2A left Shift ...) of a scancode; 0 when the key is not reported.
int StateIndexForScancode(int scancode);
// The virtual-key code of a key event. Letters and digits follow the keyboard
// layout through the keycode; other keys go by their position. numLock selects
// digits or navigation keys on the keypad. 0 when the key has no code.
uint32_t VirtualKeyFor(int scancode, int keycode, bool numLock);
// The scancode of a key name used by test scripts ("P", "Pause", "Return",
// "F1", "Left" ...), case-insensitive; 0 when unknown.
int ScancodeForName(const char* name);
}  // namespace KeyMap
