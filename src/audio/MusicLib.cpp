/*
 * Keeps the state of a music library without playing anything. Init checks its arguments and
 * records an error code, Start succeeds only while the library is initialised, and Free clears
 * that state so that Init can run again. The volume and the last error survive Free.
 */
#include "audio/MusicLib.h"

#include <cstdio>

bool MusicLib::Init(int device, int freq, int flags) {
    (void)flags;
    // The checks run in order and the first failure wins: a second Init reports kErrorAlready even
    // with a bad frequency. A failed call leaves mInitialised and mDevice as they were.
    if (mForcedError != kOk) {
        mError = mForcedError;
        return false;
    }
    if (mInitialised) {
        mError = kErrorAlready;
        return false;
    }
    if (freq <= 0) {
        mError = kErrorFormat;
        return false;
    }
    if (device == 1 && !mOutputAvailable) {
        mError = kErrorDriver;
        return false;
    }
    if (device != 0 && device != 1) {
        mError = kErrorDevice;
        return false;
    }
    mInitialised = true;
    mDevice = device;
    mError = kOk;
    return true;
}

bool MusicLib::Start() {
    mStarted = mInitialised;
    return mStarted;
}

bool MusicLib::SetConfig(int option, int value) {
    if (option != kConfigGlobalMusicVolume) return false;
    mMusicVolume = value;
    return true;
}

int MusicLib::GetConfig(int option) const { return option == kConfigGlobalMusicVolume ? mMusicVolume : -1; }

void MusicLib::Free() {
    mInitialised = false;
    mStarted = false;
    mDevice = -1;
}

std::string MusicLib::ErrorText(int code) {
    switch (code) {
        case kErrorMemory:
            return "There is insufficent memory.";
        case kErrorDriver:
            return "There is no available device driver... the device may already be in use.";
        case kErrorFormat:
            return "The specified format is not supported by the device.";
        case kErrorAlready:
            return "BASS has already been initialized.";
        case kErrorNo3D:
            return "The device has no 3D support.";
        case kErrorDevice:
            return "The device number specified is invalid.";
        case kErrorUnknown:
            return "Some other mystery problem!";
        default:
            break;
    }
    // The longest int, -2147483648, makes a text of 28 characters, so 48 bytes cannot truncate it.
    char text[48];
    std::snprintf(text, sizeof text, "Unknown error (%d).", code);
    return text;
}
