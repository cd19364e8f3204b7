/*
 * Connects an AudioSource to an SDL audio device. Open starts the audio subsystem, stores the
 * source and unpauses the device; from then on SDL calls Callback on its own thread, which has the
 * source render straight into SDL's buffer. Close undoes these steps and copes with a
 * half-finished Open, so Open uses it on failure as well.
 */
#include "platform/SdlAudioDevice.h"

#include <SDL.h>

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(AudioSource& source) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    mSubsystem = true;
    // Must be set before the device is unpaused: Callback uses it without a null check.
    mSource = &source;

    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = static_cast<int>(AudioSource::kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = AudioSource::kOutputChannels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have;
    // No allowed changes: SDL converts to whatever the hardware really uses.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice == 0) {
        Close();
        return false;
    }
    SDL_PauseAudioDevice(mDevice, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    mDiscards = driver != nullptr && SDL_strcmp(driver, "dummy") == 0;
    return true;
}

void SdlAudioDevice::Close() {
    if (mDevice != 0) {
        // Closing the device ends the callbacks, so this has to come before mSource is cleared.
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
    }
    if (mSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystem = false;
    }
    mSource = nullptr;
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // len is in bytes; with 16-bit stereo a frame takes 4, so 4096 bytes are 1024 frames.
    const int frames = len / static_cast<int>(sizeof(int16_t) * AudioSource::kOutputChannels);
    self->mSource->Render(reinterpret_cast<int16_t*>(stream), frames);
}
