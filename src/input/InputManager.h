#pragma once

// Owner of the polled keyboard device. Init fails (silently) only when the
// platform has no keyboard to read; window events work either way.
class InputManager {
public:
    InputManager() = default;
    virtual ~InputManager() = default;

    void Init();
    void Shutdown();
    bool IsReady() const { return mReady; }

private:
    bool mReady = false;
};

extern InputManager gInputManager;
