#pragma once
#include <cstdint>

class Window;

// The state of all 256 keys (classic keyboard numbering: 0x1D left Ctrl,
// 0x9D right Ctrl, 0x2A left Shift, 0x36 right Shift), read once per update
// into one of two buffers. A key is down when the high bit of its byte is set;
// while the window is in the background every key reads as up.
class Keyboard {
public:
    using Reader = bool (*)(uint8_t state[256]);

    Keyboard() = default;
    virtual ~Keyboard() = default;

    void Init(Window* window);
    void Update();
    void Reacquire();
    bool IsKeyDown(int code) const;
    void Release();
    bool HasDevice() const { return mDevice; }
    // Tests read from their own table instead of the real keyboard.
    void SetReader(Reader reader) { mReader = reader; }

    int32_t mCurrent = 0;
    uint8_t mState[2][256] = {};

private:
    bool mDevice = false;
    Reader mReader = nullptr;
};

extern Keyboard gKeyboard;
