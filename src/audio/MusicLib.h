#pragma once

#include <string>

// The music side of Audio. The game never loads music, so this is a small
// library of our own that only keeps the initialisation outcome, the error
// codes and the global music volume; nothing is played.
class MusicLib {
public:
    // Error codes a failed Init leaves behind.
    static constexpr int kOk = 0;
    static constexpr int kErrorMemory = 1;
    static constexpr int kErrorDriver = 3;
    static constexpr int kErrorFormat = 6;
    static constexpr int kErrorAlready = 14;
    static constexpr int kErrorNo3D = 21;
    static constexpr int kErrorDevice = 23;
    static constexpr int kErrorUnknown = -1;

    static constexpr int kConfigGlobalMusicVolume = 6;

    // Device 1 is the real output and works when Audio opened its device;
    // device 0 is "no sound" and always works. Any other number is invalid.
    bool Init(int device, int freq, int flags);
    int ErrorGetCode() const { return mError; }
    bool Start();
    bool SetConfig(int option, int value);
    int GetConfig(int option) const;
    void Free();

    bool IsInitialised() const { return mInitialised; }
    int Device() const { return mDevice; }
    void SetOutputAvailable(bool available) { mOutputAvailable = available; }

    // Makes every Init fail with this code (0 turns it off), so the message
    // box text can be checked.
    void ForceError(int code) { mForcedError = code; }

    // The text shown for an error code.
    static std::string ErrorText(int code);

private:
    bool mInitialised = false;
    bool mStarted = false;
    bool mOutputAvailable = false;
    int mDevice = -1;
    int mError = kOk;
    int mForcedError = kOk;
    int mMusicVolume = 10000;
};
