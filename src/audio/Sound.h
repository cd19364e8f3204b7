#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SampleData.h"
#include "audio/SoundInstance.h"

class Audio;

// One sound effect: its samples decoded once, played through one or more
// voices in turn so the same effect can sound several times at once.
class Sound {
public:
    explicit Sound(Audio& audio);
    Sound();  // on Audio::Instance()
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // name without extension, such as "Sounds\pop": the ".ogg" file when it
    // exists, else the ".wav" file, else a "Sound Error" message.
    void Load(const std::string& name, int extraVoices);
    void LoadWav(const std::string& path, int extraVoices);
    void LoadOgg(const std::string& path, int extraVoices);

    void Play(float volume);
    void PlayPitched(float pitch, float volume);
    // The next voice in turn, for callers that drive a voice themselves.
    SoundInstance* NextVoice();

    size_t VoiceCount() const { return mVoices.size(); }
    SoundInstance* Voice(size_t index) const;

protected:
    // Called at the start of every play request.
    virtual void OnPlay() {}

private:
    // Voices over already decoded samples; next = 1 afterwards.
    void MakeVoices(std::shared_ptr<const SampleData> data, int extraVoices);
    SoundInstance* TakeNext();

    Audio& mAudio;
    std::vector<std::unique_ptr<SoundInstance>> mVoices;
    size_t mNext = 0;
};
