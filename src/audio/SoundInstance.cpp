/*
 * Wraps one mixer buffer as a voice and adds the master volume, a base pitch and counted pauses.
 * The constructor enters the voice in Audio's list and the destructor takes it out again. Audio
 * may drop the buffer earlier through ReleaseBuffer, so each method that uses the buffer checks
 * for null first.
 */
#include "audio/SoundInstance.h"

#include <algorithm>

#include "audio/Audio.h"
#include "audio/Mixer.h"

SoundInstance::SoundInstance(Audio& audio, std::unique_ptr<SoundBuffer> buffer)
    : mAudio(audio), mBuffer(std::move(buffer)) {
    // The buffer's own rate, kept as the reference for SetPitch and ResetPitch.
    if (mBuffer) mBaseFrequency = mBuffer->GetFrequency();
    mAudio.AddVoice(this);
}

SoundInstance::~SoundInstance() {
    if (!mAudio.IsShutDown()) {
        mAudio.RemoveVoice(this);
        mBuffer.reset();
    }
    // After a shutdown the buffer is already gone; nothing touches Audio.
}

void SoundInstance::SetVolume(float v) {
    mVolume = v;
    // mVolume keeps the unscaled v, so calling SetVolume(GetVolume()) applies a changed master
    // volume. With v 0.5 and a master of 0.5, 0.25 is converted to device units.
    if (mBuffer) mBuffer->SetVolume(mAudio.VolumeToDeviceUnits(v * mAudio.GetSoundVolume()));
}

void SoundInstance::SetPitch(float factor) {
    if (!mBuffer) return;
    // The factor applies to the base rate, not the current one, so calls do not add up: 1.5 on
    // 22050 Hz gives 33075 however often it is set.
    const double f = static_cast<double>(mBaseFrequency) * factor;
    uint32_t hz;
    if (!(f >= 100.0))  // also catches NaN and negative factors
        hz = SoundBuffer::kMinFrequency;
    else if (f >= SoundBuffer::kMaxFrequency) hz = SoundBuffer::kMaxFrequency;
    else hz = static_cast<uint32_t>(f);  // whole Hz, truncated
    mBuffer->SetFrequency(hz);
}

void SoundInstance::ResetPitch() {
    if (mBuffer) mBuffer->SetFrequency(mBaseFrequency);
}

void SoundInstance::Stop() {
    if (mBuffer) mBuffer->Stop();
}

bool SoundInstance::IsPlaying() const { return mBuffer && mBuffer->IsPlaying(); }

void SoundInstance::PlayOnce(float v) {
    Stop();
    SetVolume(v);
    if (mBuffer) {
        mBuffer->SetLooping(false);
        mBuffer->Play();
    }
}

void SoundInstance::PlayLooping(float v) {
    if (!mBuffer) return;
    if (mVolume != v || !mBuffer->IsPlaying()) SetVolume(v);
    // Also calls off a running fade, and must happen in the paused case too, so that the resume
    // restarts a loop.
    mBuffer->SetLooping(true);
    // While paused the loop waits for the resume.
    if (mPauseCount == 0) mBuffer->Play();
    else mWasPlaying = true;
}

bool SoundInstance::IsLooping() const { return mBuffer && mBuffer->IsLooping(); }

void SoundInstance::FadeOut(int ms) {
    // The length is counted in output frames: 500 ms is half of kOutputRate. Zero or negative
    // times become 1 ms.
    if (mBuffer) mBuffer->FadeOut(static_cast<uint32_t>(std::max(ms, 1)) * Mixer::kOutputRate / 1000);
}

void SoundInstance::SetPaused(bool paused) {
    if (paused) {
        ++mPauseCount;
        if (mPauseCount == 1) {
            // State and position are read before Stop, which clears the playing flag. After two
            // pauses the first resume leaves the count at 1 and the voice silent; the second
            // restarts it.
            mWasPlaying = IsPlaying();
            mSavedPosition = mBuffer ? mBuffer->GetPosition() : 0;
            Stop();
        }
        return;
    }
    // The floor of 0 keeps a resume without a pause from cancelling a later pause.
    mPauseCount = std::max(0, mPauseCount - 1);
    if (mPauseCount == 0 && mWasPlaying) {
        if (mBuffer) {
            // Position first, so the mixer never plays a block from elsewhere.
            mBuffer->SetPosition(mSavedPosition);
            mBuffer->Play();
        }
        mWasPlaying = false;
    }
}

void SoundInstance::ReleaseBuffer() { mBuffer.reset(); }
