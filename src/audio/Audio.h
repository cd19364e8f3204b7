#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "audio/MusicLib.h"
#include "audio/MusicPiece.h"
#include "audio/MusicPlayer.h"
#include "platform/AudioDevice.h"

class SoundInstance;
class SoundBuffer;

// Process-wide owner of sound output: the device and our mixer, the music
// player on the mixer's music bus (decoding only while a device someone hears
// is open and the music volume is above 0), the music library stand-in, the
// two master volumes kept in the settings file, and every voice of every
// Sound (so a focus change can pause them all).
//
// The application frame calls, on Audio::Instance():
//   Init(configPath)   at start-up, after input and the keyboard
//   Update()           every 10 ms update, before the keyboard's
//   SetActive(bool)    when the focus state changes, before graphics hears
//   Shutdown()         from the application's destructor, before input
//                      shuts down (it writes the volumes)
// Init may run again on the same object after a restart. While a device is
// open, the platform's message beep plays a short tone through our mixer.
class Audio {
public:
    using DeviceFactory = std::function<std::unique_ptr<AudioDevice>()>;

    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The one instance the game uses.
    static Audio& Instance();

    // Opens the device, starts the music library, loads the volumes from the
    // settings file at configPath (an empty path keeps the volumes in memory).
    void Init(const std::string& configPath);
    void Update();
    void SetActive(bool active);
    void Shutdown();

    // Hundredths of a decibel for a volume 0..1 (a logarithmic taper).
    int32_t VolumeToDeviceUnits(float v) const;

    void SetSoundVolume(float v, bool apply);
    void SetMusicVolume(float v);
    float GetSoundVolume() const { return mSoundVolume; }
    float GetMusicVolume() const { return mMusicVolume; }
    void LoadVolumes();
    void SaveVolumes();

    // When false every volume converts to silence.
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

    // True while a device is open: sounds load and play only then.
    bool HasDevice() const { return mHasDevice; }
    bool IsShutDown() const { return mShutDown; }

    // A short tone for the program's "message beep".
    void Beep();

    // Voices register themselves on creation (loader thread) and leave on
    // destruction; the list is guarded because the main thread walks it.
    void AddVoice(SoundInstance* voice);
    void RemoveVoice(SoundInstance* voice);
    size_t VoiceCount() const;

    // The screen's piece of music, and lowering it while the game is paused.
    void PlayMusic(MusicPiece piece) { mMusicPlayer.Play(piece); }
    void SetMusicDucked(bool ducked) { mMusicPlayer.SetDucked(ducked); }
    MusicPlayer& GetMusicPlayer() { return mMusicPlayer; }

    Mixer& GetMixer() { return mMixer; }
    MusicLib& GetMusicLib() { return mMusic; }

    // Replaces how the device is made (tests use a device that never pulls).
    // An empty factory restores the SDL device.
    void SetDeviceFactory(DeviceFactory factory);

    static constexpr const char* kSoundVolumeKey = "Audio::SoundVolume";
    static constexpr const char* kMusicVolumeKey = "Audio::MusicVolume";

private:
    void InitMusic();

    bool mVolumesLoaded = false;
    std::string mConfigPath;
    Mixer mMixer;
    MusicPlayer mMusicPlayer;  // on mMixer's bus while a device is open
    DeviceFactory mFactory;
    std::unique_ptr<AudioDevice> mDevice;
    bool mHasDevice = false;
    MusicLib mMusic;
    float mSoundVolume = 1.0f;
    float mMusicVolume = 0.75f;
    mutable std::mutex mVoicesLock;
    std::vector<SoundInstance*> mVoices;
    std::unique_ptr<SoundBuffer> mBeep;
    bool mEnabled = true;
    bool mShutDown = true;
};
