/*
 * Answers what a key or pad button means by looking it up in one constant table, whose rows carry
 * separate actions for play and for menus. ForKey and ForPad add the device to the code and hand
 * both to Find, which picks the column by context.
 */
#include "input/ActionMap.h"

namespace ActionMap {

namespace {
using A = PlayerAction;
using K = Device;
using P = PadButton;

// A scoped enum does not convert by itself, and a row keeps key codes and button numbers in the
// same unsigned field.
constexpr uint32_t Pad(P button) { return static_cast<uint32_t>(button); }
}  // namespace

const std::vector<Binding>& Table() {
    // Menu actions of the play keys matter too: the in-game menu and the
    // panels over a board are walked with the same hands.
    static const std::vector<Binding> table = {
        {K::kKey, Keys::kLeft, A::kSlideLeft, A::kLeft, "Left"},
        {K::kKey, Keys::kA, A::kSlideLeft, A::kNone, "A"},
        {K::kKey, Keys::kRight, A::kSlideRight, A::kRight, "Right"},
        {K::kKey, Keys::kD, A::kSlideRight, A::kNone, "D"},
        {K::kKey, Keys::kSpace, A::kFire, A::kAccept, "Space"},
        {K::kKey, Keys::kUp, A::kFire, A::kUp, "Up"},
        {K::kKey, Keys::kW, A::kFire, A::kNone, "W"},
        {K::kKey, Keys::kDown, A::kSwap, A::kDown, "Down"},
        {K::kKey, Keys::kS, A::kSwap, A::kNone, "S"},
        {K::kKey, Keys::kTab, A::kSwap, A::kDown, "Tab"},
        {K::kKey, Keys::kP, A::kPause, A::kNone, "P"},
        {K::kKey, Keys::kPause, A::kPause, A::kNone, "Pause"},
        // F1 has always paused as well.
        {K::kKey, Keys::kF1, A::kPause, A::kNone, "F1"},
        {K::kKey, Keys::kEscape, A::kMenu, A::kBack, "Escape"},
        {K::kKey, Keys::kReturn, A::kNone, A::kAccept, "Return"},
        {K::kPad, Pad(P::kDpadLeft), A::kSlideLeft, A::kLeft, "D-pad left"},
        {K::kPad, Pad(P::kDpadRight), A::kSlideRight, A::kRight, "D-pad right"},
        {K::kPad, Pad(P::kDpadUp), A::kNone, A::kUp, "D-pad up"},
        {K::kPad, Pad(P::kDpadDown), A::kNone, A::kDown, "D-pad down"},
        {K::kPad, Pad(P::kA), A::kFire, A::kAccept, "A"},
        {K::kPad, Pad(P::kRightTrigger), A::kFire, A::kNone, "Right trigger"},
        {K::kPad, Pad(P::kX), A::kSwap, A::kNone, "X"},
        {K::kPad, Pad(P::kB), A::kSwap, A::kBack, "B"},
        {K::kPad, Pad(P::kStart), A::kMenu, A::kBack, "Start"},
    };
    return table;
}

namespace {
// The first matching row wins, so a second row for the same device and code would never be
// reached. The device must match as well, because the numbers overlap: 32 is both the space key
// and kRightTrigger. A found row can still answer kNone, as W does in menus.
PlayerAction Find(Device device, uint32_t code, ActionContext context) {
    for (const Binding& b : Table())
        if (b.device == device && b.code == code) return context == ActionContext::kPlay ? b.play : b.menu;
    return PlayerAction::kNone;
}
}  // namespace

PlayerAction ForKey(uint32_t key, ActionContext context) { return Find(Device::kKey, key, context); }

PlayerAction ForPad(PadButton button, ActionContext context) {
    return Find(Device::kPad, static_cast<uint32_t>(button), context);
}

const char* Name(PlayerAction action) {
    switch (action) {
        case A::kNone: return "none";
        case A::kSlideLeft: return "slide left";
        case A::kSlideRight: return "slide right";
        case A::kFire: return "fire";
        case A::kSwap: return "swap";
        case A::kPause: return "pause";
        case A::kMenu: return "menu";
        case A::kUp: return "up";
        case A::kDown: return "down";
        case A::kLeft: return "left";
        case A::kRight: return "right";
        case A::kAccept: return "accept";
        case A::kBack: return "back";
    }
    // Reached only by a value that is no enumerator. Leaving out a default case lets the compiler
    // warn when a new action has no name here.
    return "none";
}

}  // namespace ActionMap
