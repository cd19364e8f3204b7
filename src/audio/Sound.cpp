/*
 * Loads one sound effect and plays it through a list of voices used in rotation. A load runs from
 * file bytes through a decoder into shared SampleData, from which MakeVoices builds the voices
 * that TakeNext hands to Play, PlayPitched and NextVoice. A failed load adds no voices, and a
 * Sound that has none stays silent when played. The Audio object is held by reference and must
 * outlive the Sound, because the voices still ask it about its state while they are destroyed.
 */
#include "audio/Sound.h"

#include "audio/Audio.h"
#include "audio/AudioMessageBox.h"
#include "audio/OggLoader.h"
#include "audio/WavLoader.h"
#include "core/Console.h"
#include "core/FileHelpers.h"
#include "core/String.h"

namespace {

// Paths may be data names ("Sounds\pop.ogg", found in any letter case under
// the data folder) or absolute paths.
std::string FindDataFile(const std::string& name) { return FileExists(String(name)) ? name : std::string(); }

bool ReadSoundFile(const std::string& path, std::vector<uint8_t>& bytes) { return ReadWholeFile(String(path), bytes); }

}  // namespace

Sound::Sound(Audio& audio) : mAudio(audio) {}

Sound::Sound() : Sound(Audio::Instance()) {}

Sound::~Sound() {
    // Voices leave the Audio list themselves unless Audio is shut down.
    mVoices.clear();
}

SoundInstance* Sound::Voice(size_t index) const { return index < mVoices.size() ? mVoices[index].get() : nullptr; }

void Sound::Load(const std::string& name, int extraVoices) {
    // Without a device nothing is loaded and no message appears.
    if (!mAudio.HasDevice()) return;
    // The first file that exists settles the choice: when the ".ogg" is there but does not decode,
    // the ".wav" is not tried.
    std::string path = FindDataFile(name + ".ogg");
    if (!path.empty()) {
        LoadOgg(path, extraVoices);
        return;
    }
    path = FindDataFile(name + ".wav");
    if (!path.empty()) {
        LoadWav(path, extraVoices);
        return;
    }
    AudioMessageBox::Show("Sound Error", "Error: Could not load sound: " + name);
}

void Sound::LoadWav(const std::string& path, int extraVoices) {
    std::vector<uint8_t> file;
    if (!mAudio.HasDevice()) return;
    if (!ReadSoundFile(path, file)) {
        Log("Sound %s: could not be read", path.c_str());
        return;
    }
    auto data = std::make_shared<SampleData>();
    const WavLoader::Result result = WavLoader::Decode(file, *data);
    // The boxes below give only a number; the log names the file and why.
    static const char* const kReasons[] = {"", "not a RIFF file", "not a WAVE file", "no data chunk",
                                           "a sample format or size that cannot be played"};
    // kReasons is indexed by the result code, so its entries must keep the order of
    // WavLoader::Result. The range test guards that index.
    if (result != WavLoader::kOk && result >= 0 && result <= WavLoader::kBadFormat)
        Log("Sound %s: could not load, %s", path.c_str(), kReasons[result]);
    switch (result) {
        case WavLoader::kOk:
            MakeVoices(std::move(data), extraVoices);
            return;
        case WavLoader::kNotRiff:
            AudioMessageBox::Show("HEY", "Could not load WAV sound (1)");
            return;
        case WavLoader::kNotWave:
            AudioMessageBox::Show("HEY", "Could not load WAV sound (2)");
            return;
        case WavLoader::kNoData:
            AudioMessageBox::Show("HEY", "Could not load sound (3)");
            return;
        case WavLoader::kBadFormat:
            AudioMessageBox::Show("HEY", "Could not load sound (4)");
            return;
    }
}

void Sound::LoadOgg(const std::string& path, int extraVoices) {
    std::vector<uint8_t> file;
    if (!mAudio.HasDevice()) return;
    if (!ReadSoundFile(path, file)) {
        Log("Sound %s: could not be read", path.c_str());
        return;
    }
    auto data = std::make_shared<SampleData>();
    // The samples become const and shared here; from now on the voices' buffers keep them alive.
    if (OggLoader::Decode(file, *data)) MakeVoices(std::move(data), extraVoices);
    else Log("Sound %s: could not load, not a playable Ogg Vorbis stream", path.c_str());
}

// extraVoices counts the voices beyond the first, so 3 asks for four in all and 0 or less leaves
// just one. Voices are appended, so those of an earlier load stay in the list.
void Sound::MakeVoices(std::shared_ptr<const SampleData> data, int extraVoices) {
    std::unique_ptr<SoundBuffer> first = mAudio.GetMixer().CreateBuffer(std::move(data));
    if (!first) return;
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    // Duplicates are taken while first still owns its buffer, since the move below leaves it null.
    // A duplicate that cannot be made is skipped, which only shortens the rotation.
    for (int i = 0; i < extraVoices; ++i)
        if (auto copy = first->Duplicate()) buffers.push_back(std::move(copy));
    mVoices.push_back(std::make_unique<SoundInstance>(mAudio, std::move(first)));
    for (auto& b : buffers) mVoices.push_back(std::make_unique<SoundInstance>(mAudio, std::move(b)));
    // The turn starts at the first extra voice: after a first load with three voices the order is
    // 1, 2, 0, 1. With a single voice, 1 is past the end and TakeNext wraps to 0.
    mNext = 1;
}

SoundInstance* Sound::TakeNext() {
    if (mVoices.empty()) return nullptr;
    // Wrapping before the access keeps the index valid even when mNext was left equal to the
    // list's size.
    if (mNext >= mVoices.size()) mNext = 0;
    return mVoices[mNext++].get();
}

void Sound::Play(float volume) {
    // A muted request ends here, before OnPlay is called and before a voice's turn is used up.
    if (!mAudio.HasDevice() || mAudio.GetSoundVolume() == 0.0f) return;
    OnPlay();
    if (SoundInstance* voice = TakeNext()) {
        // The voice may still carry the pitch of an earlier PlayPitched, as both methods share one
        // rotation.
        voice->ResetPitch();
        voice->PlayOnce(volume);
    }
}

void Sound::PlayPitched(float pitch, float volume) {
    if (!mAudio.HasDevice() || mAudio.GetSoundVolume() == 0.0f) return;
    OnPlay();
    if (SoundInstance* voice = TakeNext()) {
        voice->SetPitch(pitch);
        voice->PlayOnce(volume);
    }
}

// Uses up a turn like Play does, but calls no OnPlay, ignores the master volume and leaves the
// voice's pitch and volume as they were.
SoundInstance* Sound::NextVoice() {
    if (!mAudio.HasDevice()) return nullptr;
    return TakeNext();
}
