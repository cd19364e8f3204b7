/*
 * Runs sound output from start-up to shutdown. Init opens the device, connects the music player
 * and the message beep to the mixer, sets up the music library and then applies the stored
 * volumes; Shutdown takes this apart again, and a second call does nothing. Voices are raw
 * pointers listed under mVoicesLock, so that a pause, a volume change or the shutdown can reach
 * them together.
 */
#include "audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioMessageBox.h"
#include "audio/SoundInstance.h"
#include "core/Console.h"
#include "core/Registry.h"
#include "platform/Beep.h"

namespace {

constexpr int kMusicFrequency = 44100;

// The message beep: 60 ms of 880 Hz with 5 ms fades so it does not click.
std::shared_ptr<SampleData> MakeBeep() {
    constexpr uint32_t kRate = 44100;
    // 44100 * 60 / 1000 gives 2646 frames, and the fade truncates from 220.5 to 220. The envelope
    // is 0 at frame 0 and again at frame 2645, so the tone starts and ends at zero.
    constexpr int kFrames = kRate * 60 / 1000;
    constexpr int kFade = kRate * 5 / 1000;
    constexpr double kPi = 3.14159265358979323846;
    auto data = std::make_shared<SampleData>();
    data->mChannels = 1;
    data->mRate = kRate;
    data->mSamples.resize(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        double env = 1.0;
        if (i < kFade) env = static_cast<double>(i) / kFade;
        else if (i >= kFrames - kFade) env = static_cast<double>(kFrames - 1 - i) / kFade;
        const double s = std::sin(2.0 * kPi * 880.0 * i / kRate);
        data->mSamples[i] = static_cast<int16_t>(std::lround(s * env * 0.35 * 32767.0));
    }
    return data;
}

}  // namespace

Audio::Audio() = default;

Audio::~Audio() { Shutdown(); }

Audio& Audio::Instance() {
    static Audio audio;
    return audio;
}

void Audio::SetDeviceFactory(DeviceFactory factory) { mFactory = std::move(factory); }

void Audio::Init(const std::string& configPath) {
    // A repeated Init closes the previous session first, while mConfigPath still names the old
    // file, so the volumes are saved there.
    if (!mShutDown) Shutdown();
    mShutDown = false;
    mConfigPath = configPath;

    mDevice = mFactory ? mFactory() : nullptr;
    mHasDevice = mDevice && mDevice->Open(mMixer);
    if (mHasDevice) {
        Log("Audio: sound device open, 44100 Hz 16-bit stereo");
        // The program's message beep becomes a short tone through our mixer.
        ::Beep::SetPlayer([this] { Beep(); });
        mMixer.SetMusicBus(&mMusicPlayer);
        // Music is decoded only for an output someone hears.
        if (mDevice->Discards()) Log("Audio: the output is discarded, no music is decoded");
        else mMusicPlayer.Start();
    } else {
        Log("Audio: no sound device, sound effects are silent");
        mDevice.reset();  // silent from here on, and no message
    }

    InitMusic();
    LoadVolumes();
}

void Audio::InitMusic() {
    // Must come before Init: device 1 fails unless the output is reported available. Device 0 is
    // then tried, so the box appears only when both attempts fail, and it shows the second one's
    // error.
    mMusic.SetOutputAvailable(mHasDevice);
    if (!mMusic.Init(1, kMusicFrequency, 0) && !mMusic.Init(0, kMusicFrequency, 0)) {
        AudioMessageBox::Show("Music Interface Error", "The BASS music interface could not initialize because:\n\n[" +
                                                           MusicLib::ErrorText(mMusic.ErrorGetCode()) +
                                                           "]\n\nMusic will not play during the game.");
    }
    mMusic.Start();
}

void Audio::Update() {
    // Nothing is due every update: the mixer runs on the device's thread.
}

void Audio::SetActive(bool active) {
    mMusicPlayer.SetActive(active);
    std::lock_guard lock(mVoicesLock);
    for (SoundInstance* voice : mVoices) voice->SetPaused(!active);
}

void Audio::Shutdown() {
    if (mShutDown) return;
    SaveVolumes();
    mMusicPlayer.Stop();
    // SetMusicBus waits for the lock that Render holds, so once it returns the device thread is no
    // longer inside the music player.
    mMixer.SetMusicBus(nullptr);
    mMusic.Free();
    {
        std::lock_guard lock(mVoicesLock);
        // Voices are not owned, only told to release their buffers and then forgotten; a
        // RemoveVoice that comes later finds no entry and changes nothing.
        for (SoundInstance* voice : mVoices) voice->ReleaseBuffer();
        mVoices.clear();
    }
    // The installed lambda captures this, so it must not outlive the object.
    if (mHasDevice) ::Beep::SetPlayer(nullptr);
    mBeep.reset();
    if (mDevice) {
        mDevice->Close();
        mDevice.reset();
    }
    mHasDevice = false;
    mShutDown = true;
}

int32_t Audio::VolumeToDeviceUnits(float v) const {
    if (!mEnabled) return SoundBuffer::kMinVolume;
    // Out-of-range volumes are clamped; NaN counts as silence.
    if (!(v > 0.0f)) v = 0.0f;
    v = std::min(v, 1.0f);
    // Volume 1 gives log10(10) - 1 = 0 units; 0.5 gives log10(5.5) - 1 = -0.26, so -605 units or
    // about -6 dB; 0 gives -2333, which becomes full silence.
    const auto u = static_cast<int32_t>((std::log10(9.0f * v + 1.0f) - 1.0f) * 2333.0f);
    return u <= -2333 ? SoundBuffer::kMinVolume : u;
}

namespace {
// Volumes come from the settings file: anything outside 0..1, or not a
// number at all, is brought into range before it is used or converted.
float ClampVolume(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }
}  // namespace

void Audio::SetSoundVolume(float v, bool apply) {
    mSoundVolume = ClampVolume(v);
    if (!apply) return;
    std::lock_guard lock(mVoicesLock);
    // Each voice is handed its own volume again so that it takes up the new master. The mutex is
    // not recursive, so SetVolume must not add or remove voices.
    for (SoundInstance* voice : mVoices) voice->SetVolume(voice->GetVolume());
}

void Audio::SetMusicVolume(float v) {
    mMusicVolume = ClampVolume(v);
    // The same taper as the sounds; 0 (or audio turned off) stops decoding.
    mMusicPlayer.SetVolume(static_cast<float>(Mixer::UnitsToGain(VolumeToDeviceUnits(mMusicVolume))));
    mMusic.SetConfig(MusicLib::kConfigGlobalMusicVolume, static_cast<int>(mMusicVolume * 100.0f));
}

void Audio::LoadVolumes() {
    float sound = 1.0f;
    float music = 0.75f;
    if (!mConfigPath.empty()) {
        Registry settings;
        settings.Load(String(mConfigPath));
        // Missing keys get their defaults and are saved back. With an empty path the same defaults
        // replace whatever was set before.
        if (!settings.Exists(kSoundVolumeKey)) settings.SetFloat(kSoundVolumeKey, 1.0f);
        if (!settings.Exists(kMusicVolumeKey)) settings.SetFloat(kMusicVolumeKey, 0.75f);
        sound = settings.GetFloat(kSoundVolumeKey);
        music = settings.GetFloat(kMusicVolumeKey);
        settings.Save();
    }
    SetSoundVolume(sound, true);
    SetMusicVolume(music);
    mVolumesLoaded = true;
}

void Audio::SaveVolumes() {
    // Before LoadVolumes has run the members hold only defaults, which must not overwrite the
    // stored settings.
    if (!mVolumesLoaded || mConfigPath.empty()) return;
    Registry settings;
    settings.Load(String(mConfigPath));
    settings.SetFloat(kSoundVolumeKey, mSoundVolume);
    settings.SetFloat(kMusicVolumeKey, mMusicVolume);
    settings.Save();
}

void Audio::Beep() {
    if (!mHasDevice) return;
    if (!mBeep) mBeep = mMixer.CreateBuffer(MakeBeep());
    if (!mBeep) return;
    // The buffer is built on the first beep and kept; stopping and rewinding restarts a beep that
    // is still sounding.
    mBeep->Stop();
    mBeep->SetPosition(0);
    mBeep->Play();
}

void Audio::AddVoice(SoundInstance* voice) {
    std::lock_guard lock(mVoicesLock);
    mVoices.push_back(voice);
}

void Audio::RemoveVoice(SoundInstance* voice) {
    std::lock_guard lock(mVoicesLock);
    auto it = std::find(mVoices.begin(), mVoices.end(), voice);
    if (it != mVoices.end()) mVoices.erase(it);
}

size_t Audio::VoiceCount() const {
    std::lock_guard lock(mVoicesLock);
    return mVoices.size();
}
