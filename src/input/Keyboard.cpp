/*
 * Polls the keyboard into two buffers in turn, with mCurrent naming the newest. Init takes the
 * device only once gInputManager is ready, and until then Update does nothing.
 */
#include "input/Keyboard.h"

#include <cstring>

#include "input/InputManager.h"
#include "platform/Host.h"
#include "platform/KeyboardState.h"

Keyboard gKeyboard;

void Keyboard::Init(Window* window) {
    (void)window;
    if (!gInputManager.IsReady() || mDevice) return;
    mDevice = true;
    mCurrent = 0;
    Reacquire();
}

void Keyboard::Update() {
    if (!mDevice) return;
    mCurrent = 1 - mCurrent;
    // The device only reads while the game window has the focus.
    const bool foreground = CurrentHost().InForeground();
    Reader read = mReader ? mReader : &KeyboardState::Read;
    // Clearing both buffers keeps a key held at the moment focus went, or a read failed, from
    // staying down.
    if (!foreground || !read(mState[mCurrent])) Reacquire();
}

void Keyboard::Reacquire() {
    if (!mDevice) return;
    std::memset(mState, 0, sizeof mState);
}

bool Keyboard::IsKeyDown(int code) const {
    if (code < 0 || code > 255) return false;
    return (mState[mCurrent][code] & 0x80) != 0;
}

void Keyboard::Release() {
    mDevice = false;
    std::memset(mState, 0, sizeof mState);
}
