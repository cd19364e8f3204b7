#pragma once

#include <cstdint>
#include <memory>

#include "audio/SampleData.h"

class Mixer;

// One playable buffer of the mixer: the shared samples plus this voice's own
// play state. Every call locks the mixer briefly, so buffers may be created,
// controlled and destroyed on any thread while the device renders.
class SoundBuffer {
public:
    static constexpr int kMinVolume = -10000;  // hundredths of a decibel: silence
    static constexpr int kMaxVolume = 0;
    static constexpr uint32_t kMinFrequency = 100;
    static constexpr uint32_t kMaxFrequency = 100000;

    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Plays once from the current position; a buffer already playing goes on.
    void Play();
    // Stops; the position stays where it stopped (and a loop stays a loop).
    void Stop();
    bool IsPlaying() const;

    // A looping buffer goes from its last frame straight on to its first,
    // sample-exactly, until it is stopped or faded out.
    void SetLooping(bool looping);
    // Playing, looping and not fading out.
    bool IsLooping() const;
    // Lowers a playing buffer to silence over `frames` output frames, then
    // stops it at its start and ends the loop. Play, SetLooping(true) or
    // Stop call the fade off.
    void FadeOut(uint32_t frames);

    // Volume in hundredths of a decibel, clamped to -10000..0.
    void SetVolume(int units);
    int GetVolume() const;
    // Playback rate in Hz, clamped to 100..100000.
    void SetFrequency(uint32_t hz);
    uint32_t GetFrequency() const;

    // Play position in frames of the source data.
    uint32_t GetPosition() const;
    void SetPosition(uint32_t frame);

    // Another buffer on the same samples (no sample memory is copied).
    std::unique_ptr<SoundBuffer> Duplicate() const;

    const std::shared_ptr<const SampleData>& Data() const { return mData; }

private:
    friend class Mixer;
    SoundBuffer(Mixer& mixer, std::shared_ptr<const SampleData> data);

    // Everything below is guarded by the mixer's lock.
    Mixer& mMixer;
    std::shared_ptr<const SampleData> mData;
    bool mPlaying = false;
    bool mLooping = false;
    uint32_t mFadeTotal = 0;  // frames of the fade-out under way (0: none)
    uint32_t mFadeLeft = 0;
    uint64_t mPos = 0;   // 32.32 fixed point, in source frames
    uint64_t mStep = 0;  // position increment per output frame, 32.32
    uint32_t mFrequency = 44100;
    int mVolume = 0;
    int32_t mGain = 65536;  // 16.16 amplitude factor derived from mVolume
};
