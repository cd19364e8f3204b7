/*
 * Checks Audio as the owner of the mixer, the music library and the volume settings, from Init to
 * Shutdown and back. A fake device stands in for the sound card and never pulls, so a test that
 * wants output calls the mixer's Render itself. Init reads or creates the volumes in the settings
 * file, and Shutdown writes them back and detaches the voices that Sound objects still hold.
 * Message boxes are captured, so the tests can tell a reported failure from a silent fallback.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/Sound.h"
#include "audio/SoundInstance.h"
#include "platform/Beep.h"

using namespace audiotest;

TEST(Audio, VolumeToDeviceUnitsTable) {
    Audio audio;
    struct Case {
        float v;
        int32_t units;
    };
    // Units are hundredths of a decibel, but the curve is not the plain 2000 * log10(v): that
    // would give -602 at 0.5 and -4000 at 0.01, where the table has -605 and -2245. Volumes
    // outside 0 to 1 give the same units as the nearer end.
    for (const Case c : {Case{1.0f, 0}, Case{0.75f, -258}, Case{0.5f, -605}, Case{0.25f, -1138}, Case{0.1f, -1682},
                         Case{0.01f, -2245}, Case{0.0f, -10000}, Case{-0.5f, -10000}, Case{2.0f, 0}})
        EXPECT_EQ(audio.VolumeToDeviceUnits(c.v), c.units) << c.v;
    // Switching sound off overrides even full volume with the floor value.
    audio.SetEnabled(false);
    EXPECT_EQ(audio.VolumeToDeviceUnits(1.0f), -10000);
}

TEST(Audio, FirstStartWritesDefaultVolumesAndShutdownSavesTheLastOnes) {
    TempDir dir;
    const std::string cfg = dir.File("config.cfg");
    WriteFile(cfg, {'D', 'X', ':', ':', 'V', 'S', 'y', 'n', 'c', '=', 't', 'r', 'u', 'e', '\r', '\n'});
    Audio audio;
    audio.SetDeviceFactory(FakeFactory());
    audio.Init(cfg);
    // The line that was already there stays first and unchanged; the missing volumes are added
    // after it.
    EXPECT_EQ(ReadText(cfg), "DX::VSync=true\r\nAudio::SoundVolume=1.000000\r\nAudio::MusicVolume=0.750000\r\n");
    EXPECT_FLOAT_EQ(audio.GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.GetMusicVolume(), 0.75f);
    EXPECT_EQ(audio.GetMusicLib().GetConfig(MusicLib::kConfigGlobalMusicVolume), 75);

    audio.SetSoundVolume(0.25f, true);  // options screen, not saved yet
    audio.SetMusicVolume(0.5f);
    audio.Shutdown();
    EXPECT_EQ(ReadText(cfg), "DX::VSync=true\r\nAudio::SoundVolume=0.250000\r\nAudio::MusicVolume=0.500000\r\n");

    // The next start reads them back; a text that is not a number reads as 0.
    WriteFile(cfg, {});
    {
        std::string text = "Audio::SoundVolume=loud\r\nAudio::MusicVolume=0.3\r\n";
        WriteFile(cfg, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // The same object starts again, so 0.25 and 0.5 are still its last volumes; the checks prove
    // that the file's values replace them.
    audio.Init(cfg);
    EXPECT_FLOAT_EQ(audio.GetSoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.GetMusicVolume(), 0.3f);
    EXPECT_EQ(audio.GetMusicLib().GetConfig(MusicLib::kConfigGlobalMusicVolume), 30);
    audio.Shutdown();
}

TEST(Audio, MusicVolumeGoesToTheLibraryAsPercent) {
    Audio audio;
    audio.SetDeviceFactory(FakeFactory());
    audio.Init("");
    audio.SetMusicVolume(0.75f);
    EXPECT_EQ(audio.GetMusicLib().GetConfig(MusicLib::kConfigGlobalMusicVolume), 75);
    // The percentage is cut off, not rounded: 99.9 becomes 99.
    audio.SetMusicVolume(0.999f);
    EXPECT_EQ(audio.GetMusicLib().GetConfig(MusicLib::kConfigGlobalMusicVolume), 99);
}

TEST(Audio, MusicLibraryTriesDeviceOneThenDeviceZero) {
    MessageCapture capture;
    {
        Audio audio;
        audio.SetDeviceFactory(FakeFactory(true));
        audio.Init("");
        EXPECT_EQ(audio.GetMusicLib().Device(), 1);
    }
    {
        Audio audio;
        audio.SetDeviceFactory(FakeFactory(false));
        audio.Init("");
        EXPECT_FALSE(audio.HasDevice());
        EXPECT_EQ(audio.GetMusicLib().Device(), 0);
    }
    EXPECT_TRUE(capture.Messages().empty()) << "no sound card is not worth a message";
}

TEST(Audio, MusicLibraryFailureShowsTheErrorText) {
    struct Case {
        int code;
        const char* text;
    };
    // The first three codes have texts of their own; 42 has none and gets the fallback, which
    // carries the number.
    for (const Case c : {Case{3, "There is no available device driver... the device may already be in use."},
                         Case{1, "There is insufficent memory."}, Case{-1, "Some other mystery problem!"},
                         Case{42, "Unknown error (42)."}}) {
        MessageCapture capture;
        Audio audio;
        audio.SetDeviceFactory(FakeFactory());
        // The error has to be set before Init, because Init is what starts the music library and
        // shows the box.
        audio.GetMusicLib().ForceError(c.code);
        audio.Init("");
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].first, "Music Interface Error");
        EXPECT_EQ(capture.Messages()[0].second,
                  std::string("The BASS music interface could not initialize because:\n\n[") + c.text +
                      "]\n\nMusic will not play during the game.");
        audio.GetMusicLib().ForceError(0);
    }
}

TEST(Audio, BeepIsAShortToneThroughTheMixer) {
    Audio audio;
    audio.SetDeviceFactory(FakeFactory());
    audio.Init("");
    ::Beep::Play();  // the program's message beep
    // 4410 stereo frames are 100 ms, which leaves 40 ms after the beep to check for silence.
    std::vector<int16_t> out(2 * 4410);
    audio.GetMixer().Render(out.data(), 4410);
    const auto left = Channel(out, 0);
    // Sounds for 60 ms, starts and ends softly, then silence.
    const std::vector<double> tone(left.begin(), left.begin() + 2646);
    EXPECT_GT(ToneLevel(tone, 880, 44100), 8000 * Mixer::kHeadroom);
    EXPECT_LT(std::abs(left[1]), 200);
    EXPECT_LT(std::abs(left[2645]), 200);
    for (size_t i = 2646; i < left.size(); ++i) ASSERT_EQ(left[i], 0) << i;

    audio.Shutdown();
    ::Beep::Play();  // back to a log line: the mixer stays silent
    audio.GetMixer().Render(out.data(), 100);
    EXPECT_EQ(out[0], 0);

    Audio silent;
    silent.SetDeviceFactory(FakeFactory(false));
    silent.Init("");
    silent.Beep();  // no device: nothing, and nothing breaks
    silent.GetMixer().Render(out.data(), 100);
    EXPECT_EQ(out[0], 0);
}

TEST(Audio, ShutdownReleasesEveryVoiceButTheSoundsKeepThem) {
    TempDir dir;
    WriteFile(dir.File("a.wav"), MakeWav(Pcm16(std::vector<int16_t>(100, 1000))));
    Audio audio;
    audio.SetDeviceFactory(FakeFactory());
    audio.Init("");
    auto sound = std::make_unique<Sound>(audio);
    // The number passed to Load counts the extra voices: 2 gives the first voice and two more, 3
    // in all.
    sound->Load(dir.File("a"), 2);
    ASSERT_EQ(sound->VoiceCount(), 3u);
    EXPECT_EQ(audio.VoiceCount(), 3u);
    EXPECT_EQ(audio.GetMixer().BufferCount(), 3u);

    audio.Shutdown();
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_EQ(audio.GetMixer().BufferCount(), 0u);
    ASSERT_EQ(sound->VoiceCount(), 3u);
    // The voice objects survive in the Sound, but their buffers are gone, so code that uses a
    // voice after Shutdown must expect a null buffer.
    EXPECT_EQ(sound->Voice(0)->GetBuffer(), nullptr);
    sound->Voice(0)->PlayOnce(1.0f);  // harmless without a buffer
    EXPECT_FALSE(sound->Voice(0)->IsPlaying());
    sound.reset();  // after shutdown a voice does not touch Audio

    // A restart initialises the same object again.
    audio.Init("");
    EXPECT_TRUE(audio.HasDevice());
    // Declared after audio and therefore destroyed before it, so this voice goes while Audio still
    // exists.
    Sound again(audio);
    again.Load(dir.File("a"), 0);
    EXPECT_EQ(audio.VoiceCount(), 1u);
}

TEST(Audio, VolumesOutOfRangeInTheSettingsAreBroughtIntoRange) {
    // 1e39 is beyond the largest float, about 3.4e38, and must end at 1 like infinity. A NaN fails
    // every ordered comparison, so clamping by comparisons alone could let it through; it has to
    // come out as 0.
    const struct {
        const char* text;
        float volume;
    } cases[] = {{"1e39", 1.0f}, {"-1e39", 0.0f}, {"nan", 0.0f},  {"+inf", 1.0f},
                 {"-inf", 0.0f}, {"2", 1.0f},     {"-0.5", 0.0f}, {"0.4", 0.4f}};
    TempDir dir;
    const std::string cfg = dir.File("config.cfg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text =
            std::string("Audio::SoundVolume=") + c.text + "\r\nAudio::MusicVolume=" + c.text + "\r\n";
        WriteFile(cfg, std::vector<uint8_t>(text.begin(), text.end()));
        Audio audio;
        audio.SetDeviceFactory(FakeFactory());
        audio.Init(cfg);
        EXPECT_FLOAT_EQ(audio.GetSoundVolume(), c.volume);
        EXPECT_FLOAT_EQ(audio.GetMusicVolume(), c.volume);
        // Uses the same cut-off conversion to percent, so 0.4 expects 40.
        EXPECT_EQ(audio.GetMusicLib().GetConfig(MusicLib::kConfigGlobalMusicVolume),
                  static_cast<int>(c.volume * 100.0f));
        audio.Shutdown();
    }
}
