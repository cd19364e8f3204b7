#pragma once

#include <cstdint>

// What a sound output pulls its frames from: interleaved signed 16-bit
// stereo at kOutputRate. Render may be called on the device's own thread.
class AudioSource {
public:
    static constexpr uint32_t kOutputRate = 44100;
    static constexpr int kOutputChannels = 2;

    virtual ~AudioSource() = default;
    // Writes `frames` frames (kOutputChannels x frames samples) to out.
    virtual void Render(int16_t* out, int frames) = 0;
};

// A sound output: once open, it keeps asking its source for frames in the
// format above. The real one is SdlAudioDevice; tests use a device that
// opens but never pulls, and render by hand.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False when there is no usable output; the caller then stays silent.
    virtual bool Open(AudioSource& source) = 0;
    virtual void Close() = 0;
    // An open output that nobody hears (SDL's dummy driver): work that only
    // serves the ear, such as decoding music, can be left undone.
    virtual bool Discards() const { return false; }
};
