/*
 * Holds the play state of one mixer buffer: position, speed, gain, looping and fade-out. The
 * setters only change fields under the mixer's lock, and the mixer, a friend class, works from the
 * same fields. Position and step are 32.32 fixed point, so rates between whole frames need no
 * floating point.
 */
#include "audio/SoundBuffer.h"

#include <algorithm>
#include <cmath>

#include "audio/Mixer.h"

namespace {

// Source frames per output frame in 32.32: a rate of half the output rate gives 0x80000000, half a
// frame. The widening must come before the shift, which would not fit in 32 bits.
uint64_t StepFor(uint32_t hz) { return (static_cast<uint64_t>(hz) << 32) / Mixer::kOutputRate; }

}  // namespace

SoundBuffer::SoundBuffer(Mixer& mixer, std::shared_ptr<const SampleData> data) : mMixer(mixer), mData(std::move(data)) {
    mFrequency = std::clamp(mData->mRate, kMinFrequency, kMaxFrequency);
    mStep = StepFor(mFrequency);
}

SoundBuffer::~SoundBuffer() { mMixer.Detach(this); }

void SoundBuffer::Play() {
    std::lock_guard lock(mMixer.mLock);
    mPlaying = true;
    // Clearing both counters calls a fade off; mPos is left alone, so playback goes on from where
    // it stood.
    mFadeTotal = mFadeLeft = 0;
}

void SoundBuffer::Stop() {
    std::lock_guard lock(mMixer.mLock);
    mPlaying = false;
    mFadeTotal = mFadeLeft = 0;
}

void SoundBuffer::SetLooping(bool looping) {
    std::lock_guard lock(mMixer.mLock);
    mLooping = looping;
    if (looping) mFadeTotal = mFadeLeft = 0;
}

bool SoundBuffer::IsLooping() const {
    std::lock_guard lock(mMixer.mLock);
    // A fading voice answers false here even while mLooping is still set.
    return mPlaying && mLooping && mFadeTotal == 0;
}

void SoundBuffer::FadeOut(uint32_t frames) {
    std::lock_guard lock(mMixer.mLock);
    // A second call during a fade changes nothing, so the first fade keeps its length.
    if (!mPlaying || mFadeTotal != 0) return;
    // At least 1, because a total of 0 means that no fade is under way.
    mFadeTotal = mFadeLeft = std::max<uint32_t>(frames, 1);
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard lock(mMixer.mLock);
    return mPlaying;
}

void SoundBuffer::SetVolume(int units) {
    units = std::clamp(units, kMinVolume, kMaxVolume);
    // 16.16 fixed point: a gain of 0.5 is stored as 32768. It is worked out before locking to keep
    // the lock short.
    const auto gain = static_cast<int32_t>(std::lround(Mixer::UnitsToGain(units) * 65536.0));
    std::lock_guard lock(mMixer.mLock);
    mVolume = units;
    mGain = gain;
}

int SoundBuffer::GetVolume() const {
    std::lock_guard lock(mMixer.mLock);
    return mVolume;
}

void SoundBuffer::SetFrequency(uint32_t hz) {
    hz = std::clamp(hz, kMinFrequency, kMaxFrequency);
    std::lock_guard lock(mMixer.mLock);
    mFrequency = hz;
    mStep = StepFor(hz);
}

uint32_t SoundBuffer::GetFrequency() const {
    std::lock_guard lock(mMixer.mLock);
    return mFrequency;
}

uint32_t SoundBuffer::GetPosition() const {
    std::lock_guard lock(mMixer.mLock);
    return static_cast<uint32_t>(mPos >> 32);
}

void SoundBuffer::SetPosition(uint32_t frame) {
    std::lock_guard lock(mMixer.mLock);
    // A position past the end would stop the voice at once; start over instead.
    mPos = frame < mData->Frames() ? static_cast<uint64_t>(frame) << 32 : 0;
}

// Only the samples are handed over; this buffer's volume, frequency, position and loop are not.
std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const { return mMixer.CreateBuffer(mData); }
