#pragma once

#include <cstdint>
#include <memory>

#include "audio/SoundBuffer.h"

class Audio;

// One voice of a Sound: a mixer buffer of its own (sharing the sound's
// samples) with the volume, pitch and pause bookkeeping the game relies on.
class SoundInstance {
public:
    // Takes the buffer and joins the voice list of audio.
    SoundInstance(Audio& audio, std::unique_ptr<SoundBuffer> buffer);
    ~SoundInstance();
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;

    // v in 0..1, scaled by the master sound volume.
    void SetVolume(float v);
    // Plays at baseFrequency x factor Hz, limited to 100..100000.
    void SetPitch(float factor);
    void ResetPitch();
    void Stop();
    bool IsPlaying() const;
    // Stop, set the volume, then play once from the current position.
    void PlayOnce(float v);
    // Plays round and round from where it is, sample-exactly, at volume v;
    // a voice already looping goes on (a fade-out under way is called off).
    void PlayLooping(float v);
    // Looping and not fading out.
    bool IsLooping() const;
    // Fades a playing voice to silence over `ms` milliseconds, then stops it.
    void FadeOut(int ms);
    // Pauses are counted: only the first pause stops and only the last
    // resume restarts.
    void SetPaused(bool paused);

    // Drops the buffer (Audio shutting down); the voice stays, silent.
    void ReleaseBuffer();

    float GetVolume() const { return mVolume; }
    int GetPauseCount() const { return mPauseCount; }
    uint32_t GetBaseFrequency() const { return mBaseFrequency; }
    SoundBuffer* GetBuffer() const { return mBuffer.get(); }

private:
    Audio& mAudio;
    std::unique_ptr<SoundBuffer> mBuffer;
    float mVolume = 1.0f;
    int32_t mPauseCount = 0;
    uint32_t mSavedPosition = 0;
    bool mWasPlaying = false;
    uint32_t mBaseFrequency = 44100;
};
