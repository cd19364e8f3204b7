#pragma once

// What the player means, whatever the device. Keys and pad buttons become
// actions through ActionMap; the pointer keeps its own path (hover, drag,
// hit shapes) and is no action.
enum class PlayerAction : int {
    kNone = 0,
    // In play.
    kSlideLeft,   // held: the launcher slides left (analogue slides come as a value)
    kSlideRight,  // held: the launcher slides right
    kFire,
    kSwap,
    kPause,
    kMenu,
    // In menus.
    kUp,
    kDown,
    kLeft,
    kRight,
    kAccept,
    kBack,
};

// Where an action goes: the board while it is the top layer, otherwise the
// focus of the screen on top.
enum class ActionContext : int { kPlay = 0, kMenu = 1 };

// Controller buttons, numbered as the platform's game-controller layout
// (south A, east B, west X, north Y). The right trigger is an axis on the
// device; it is handed on as a button once pressed past half way.
enum class PadButton : int {
    kA = 0,
    kB,
    kX,
    kY,
    kBack,
    kGuide,
    kStart,
    kLeftStick,
    kRightStick,
    kLeftShoulder,
    kRightShoulder,
    kDpadUp,
    kDpadDown,
    kDpadLeft,
    kDpadRight,
    kCount,
    kRightTrigger = 32,
    kLeftTrigger = 33,
};

// Controller axes in the same numbering; values run from -1 to 1 (triggers 0 to 1).
enum class PadAxis : int { kLeftX = 0, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger, kCount };
