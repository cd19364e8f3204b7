#pragma once

#include <cstdint>

#include "audio/AudioDevice.h"

// The default sound output: one SDL audio device at 44100 Hz, signed 16-bit,
// stereo, whose callback runs our mixer. SDL converts when the hardware
// wants another format, so the mixer never sees anything else.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    bool Open(Mixer& mixer) override;
    void Close() override;

private:
    static void Callback(void* user, uint8_t* stream, int len);

    Mixer* mMixer = nullptr;
    uint32_t mDevice = 0;
    bool mSubsystem = false;
};
