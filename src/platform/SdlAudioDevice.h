#pragma once

#include <cstdint>

#include "platform/AudioDevice.h"

// The default sound output: one SDL audio device at 44100 Hz, signed 16-bit,
// stereo, whose callback runs the source. SDL converts when the hardware
// wants another format, so the source never sees anything else.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    bool Open(AudioSource& source) override;
    void Close() override;
    bool Discards() const override { return mDiscards; }

private:
    static void Callback(void* user, uint8_t* stream, int len);

    AudioSource* mSource = nullptr;
    uint32_t mDevice = 0;
    bool mSubsystem = false;
    bool mDiscards = false;
};
