#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/SampleData.h"
#include "audio/SoundBuffer.h"
#include "platform/AudioDevice.h"

// Our software mixer: every playing buffer is resampled (linear interpolation)
// to the output rate, scaled by its gain, summed in 32 bits and saturated to
// 16-bit stereo. The device callback calls Render; everything else only
// changes buffer state under the same lock.
class Mixer : public AudioSource {
public:

    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // A new stopped buffer at the data's own rate and full volume. Returns
    // nothing for empty data or a channel count other than 1 or 2.
    std::unique_ptr<SoundBuffer> CreateBuffer(std::shared_ptr<const SampleData> data);

    // Writes frames interleaved stereo frames (2 x frames samples) to out.
    void Render(int16_t* out, int frames) override;

    // Gain factor of a volume in hundredths of a decibel (0 at -10000).
    static double UnitsToGain(int units);

    size_t BufferCount() const;

private:
    friend class SoundBuffer;
    void Attach(SoundBuffer* buffer);
    void Detach(SoundBuffer* buffer);
    static void MixBuffer(SoundBuffer& b, int32_t* acc, int frames);

    mutable std::mutex mLock;
    std::vector<SoundBuffer*> mBuffers;
};
