/*
 * Init asks whether a keyboard can be polled; Shutdown also releases gKeyboard.
 */
#include "input/InputManager.h"

#include "input/Keyboard.h"
#include "platform/KeyboardState.h"

InputManager gInputManager;

void InputManager::Init() { mReady = KeyboardState::Available(); }

void InputManager::Shutdown() {
    gKeyboard.Release();
    mReady = false;
}
