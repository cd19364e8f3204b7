#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/SampleData.h"
#include "audio/SoundBuffer.h"
#include "platform/AudioDevice.h"

// A source mixed under the limiter along with the buffers (the music). Its
// MixInto runs on the device's thread with the mixer's lock held, adds
// `frames` stereo frames to acc and must not call back into the mixer.
class MixerBus {
public:
    virtual ~MixerBus() = default;
    virtual void MixInto(int32_t* acc, int frames) = 0;
};

// Our software mixer: every playing buffer is resampled (linear interpolation)
// to the output rate, scaled by its gain and summed in 32 bits. The sum is
// mixed down with headroom and then goes through a limiter: where overlapping
// sounds would still pass the ceiling, the gain drops at once just enough and
// recovers over a tenth of a second, so the output never clips and never
// reaches full scale. The device callback calls Render; everything else only
// changes buffer state under the same lock.
class Mixer : public AudioSource {
public:
    // Gain of the sum (-6 dB): one sound normalised near full scale plays at
    // half of it, two together still pass untouched.
    static constexpr float kHeadroom = 0.5f;
    // The limiter's ceiling, -1 dBFS.
    static constexpr float kCeiling = 0.89f * 32767.0f;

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

    // The music bus, mixed with the sounds (null removes it). The bus must
    // stay alive until it is removed again.
    void SetMusicBus(MixerBus* bus);

private:
    friend class SoundBuffer;
    void Attach(SoundBuffer* buffer);
    void Detach(SoundBuffer* buffer);
    static void MixBuffer(SoundBuffer& b, int32_t* acc, int frames);

    mutable std::mutex mLock;
    std::vector<SoundBuffer*> mBuffers;
    MixerBus* mMusic = nullptr;
    float mLimiterGain = 1.0f;
};
