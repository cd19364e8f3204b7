#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "input/PlayerAction.h"

// The one table of controls: which key (virtual-key numbering, as the window
// events carry it) or pad button means which action in play and in menus.
// The README's controls section lists the same rows.
namespace ActionMap {

enum class Device : int { kKey, kPad };

struct Binding {
    Device device;
    uint32_t code;  // virtual key, or PadButton
    PlayerAction play;
    PlayerAction menu;
    const char* label;  // how the README names it
};

const std::vector<Binding>& Table();

// kNone when the key or button means nothing in that context.
PlayerAction ForKey(uint32_t key, ActionContext context);
PlayerAction ForPad(PadButton button, ActionContext context);

// A readable name for logs and tests ("fire", "accept").
const char* Name(PlayerAction action);

// Virtual keys the table uses.
namespace Keys {
constexpr uint32_t kTab = 0x09, kReturn = 0x0D, kPause = 0x13, kEscape = 0x1B, kSpace = 0x20;
constexpr uint32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr uint32_t kA = 0x41, kD = 0x44, kP = 0x50, kS = 0x53, kW = 0x57, kF1 = 0x70;
}  // namespace Keys

}  // namespace ActionMap
