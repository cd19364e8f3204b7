/*
 * Plays a short ramp through Sound's pool of voices and checks which voice sounds, at what rate,
 * volume and position, and what loading does with good, missing and broken files. Sound creates
 * its voices in Load and hands them out in turn, while the Audio they belong to carries the master
 * volume and the focus state for all of them. Since no device pulls samples, time passes only when
 * a test calls Render, so positions are exact to the frame. The last tests cover a missing device,
 * loading on a second thread and the log lines for bad files.
 */
#include <gtest/gtest.h>

#include <thread>

#include "AudioTestSupport.h"
#include "audio/Sound.h"
#include "audio/SoundInstance.h"
#include "support/LogCapture.h"

using namespace audiotest;

namespace {

// An Audio on a device that never pulls, with one WAV sound file in a temp folder.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mAudio.SetDeviceFactory(FakeFactory());
        mAudio.Init("");
        // Sample i holds 10 * i, so an output value tells the position it came from: 4000 is frame
        // 400. The largest value, 9990, fits in 16 bits.
        std::vector<int16_t> ramp(1000);
        for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<int16_t>(10 * i);
        WavSpec spec;
        spec.rate = 22050;
        WriteFile(mDir.File("ramp.wav"), MakeWav(Pcm16(ramp), spec));
    }

    std::vector<int16_t> Render(int frames) {
        // Two samples per output frame, so out[0] belongs to the first frame rendered.
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        mAudio.GetMixer().Render(out.data(), frames);
        return out;
    }

    size_t IndexOf(const Sound& s, const SoundInstance* v) {
        for (size_t i = 0; i < s.VoiceCount(); ++i)
            if (s.Voice(i) == v) return i;
        // Larger than any index in the pools used here, so a foreign or null voice fails the
        // comparison.
        return 99;
    }

    // Declared before mAudio so that it is destroyed after it.
    TempDir mDir;
    Audio mAudio;
};

}  // namespace

TEST_F(SoundFixture, VoicesAreUsedSecondThirdFirstSecond) {
    Sound s(mAudio);
    // The second argument counts the extra voices: 2 gives three, 0 gives one.
    s.Load(mDir.File("ramp"), 2);
    ASSERT_EQ(s.VoiceCount(), 3u);
    // Each play leaves its volume on the voice it took.
    for (float v : {0.1f, 0.2f, 0.3f, 0.4f}) s.Play(v);
    // The four plays went to voices 1, 2, 0 and 1, so the 0.4 of the last play replaced the 0.1 of
    // the first.
    EXPECT_FLOAT_EQ(s.Voice(1)->GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(s.Voice(2)->GetVolume(), 0.2f);
    EXPECT_FLOAT_EQ(s.Voice(0)->GetVolume(), 0.3f);

    // A fresh Sound, because the plays above have already moved the turn of s. NextVoice moves the
    // turn itself, even when nothing is played on the voice.
    Sound t(mAudio);
    t.Load(mDir.File("ramp"), 2);
    std::vector<size_t> taken;
    for (int i = 0; i < 4; ++i) taken.push_back(IndexOf(t, t.NextVoice()));
    EXPECT_EQ(taken, (std::vector<size_t>{1, 2, 0, 1}));

    // With a single voice the turn comes back to voice 0 each time.
    Sound one(mAudio);
    one.Load(mDir.File("ramp"), 0);
    EXPECT_EQ(one.NextVoice(), one.Voice(0));
    EXPECT_EQ(one.NextVoice(), one.Voice(0));
}

TEST_F(SoundFixture, PitchUsesTheFileRateAndIsLimited) {
    Sound s(mAudio);
    s.Load(mDir.File("ramp"), 0);
    SoundInstance* v = s.Voice(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetBaseFrequency(), 22050u);
    struct Case {
        float factor;
        uint32_t hz;
    };
    // The result is held between 100 and 100000 Hz and its fraction is dropped: 22050 * 4.535 is
    // about 99996.7 and gives 99996, while 22050 * 0.00449 is about 99.0 and is raised to 100.
    for (const Case c : {Case{2.0f, 44100}, Case{0.5f, 11025}, Case{0.0f, 100}, Case{-1.0f, 100}, Case{0.00449f, 100},
                         Case{0.0046f, 101}, Case{10.0f, 100000}, Case{4.535f, 99996}}) {
        // The factor applies to the file's rate, not to the current one: 0.5 straight after 2.0
        // gives 11025, not 22050.
        v->SetPitch(c.factor);
        EXPECT_EQ(v->GetBuffer()->GetFrequency(), c.hz) << c.factor;
    }
    v->ResetPitch();
    EXPECT_EQ(v->GetBuffer()->GetFrequency(), 22050u);

    // PlayPitched(2) on a 22050 Hz file plays at the output rate: 1000 frames.
    s.PlayPitched(2.0f, 1.0f);
    // Stops one frame short of the end, so the next single frame must finish the voice.
    Render(999);
    EXPECT_TRUE(v->IsPlaying());
    Render(1);
    EXPECT_FALSE(v->IsPlaying());
    // Play resets the pitch: twice as long.
    s.Play(1.0f);
    // At 22050 Hz each source frame lasts two output frames, so the voice needs 2000 and is still
    // playing after 1999.
    Render(1999);
    EXPECT_TRUE(v->IsPlaying());
}

TEST_F(SoundFixture, PlayingABusyVoiceAgainContinuesFromItsPosition) {
    Sound s(mAudio);
    s.Load(mDir.File("ramp"), 0);
    s.PlayPitched(2.0f, 1.0f);  // one source frame per output frame
    Render(400);
    // The only voice is still busy at frame 400, so this play takes it again and changes its
    // volume without rewinding it.
    s.PlayPitched(2.0f, 0.5f);
    const auto out = Render(1);
    // The buffer volume is in hundredths of a decibel: -605 is a factor of 10^(-605/2000), about
    // 0.4983, which turns the ramp's 4000 into about 1993 before the headroom.
    EXPECT_EQ(s.Voice(0)->GetBuffer()->GetVolume(), -605);
    EXPECT_NEAR(out[0], 4000 * 0.4983 * Mixer::kHeadroom, 2.0) << "goes on at frame 400, at the new volume";
}

TEST_F(SoundFixture, MasterVolumeZeroStopsNewPlaysButNotPlayingVoices) {
    Sound s(mAudio);
    s.Load(mDir.File("ramp"), 1);
    s.PlayPitched(2.0f, 1.0f);
    // In a pool of two the first play takes voice 1, so voice 0 is the one the next play would
    // use.
    SoundInstance* playing = s.Voice(1);
    ASSERT_TRUE(playing->IsPlaying());

    mAudio.SetSoundVolume(0.0f, true);
    s.Play(1.0f);
    s.PlayPitched(1.0f, 1.0f);
    EXPECT_FALSE(s.Voice(0)->IsPlaying()) << "no new play at master volume 0";
    EXPECT_TRUE(playing->IsPlaying()) << "a sounding voice goes on, silently";
    // These ten silent frames still move the voice forward, which is why the first audible sample
    // below is 100, the ramp's value at frame 10.
    EXPECT_EQ(Render(10)[0], 0);

    mAudio.SetSoundVolume(1.0f, true);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_EQ(Render(1)[0], 100 * Mixer::kHeadroom) << "audible again from where it got to";
}

TEST_F(SoundFixture, FocusLossPausesCountedAndResumesInPlace) {
    Sound s(mAudio);
    s.Load(mDir.File("ramp"), 1);
    s.PlayPitched(2.0f, 1.0f);
    Render(300);
    SoundInstance* a = s.Voice(1);
    SoundInstance* idle = s.Voice(0);

    // Each loss of focus adds one to the voice's pause count, so two losses need two returns
    // before it sounds again.
    mAudio.SetActive(false);
    mAudio.SetActive(false);
    EXPECT_FALSE(a->IsPlaying());
    // Unlike a voice at master volume 0, a paused one does not advance, so these 20 frames leave
    // it at frame 300.
    EXPECT_EQ(Render(20)[0], 0) << "silent while in the background";
    mAudio.SetActive(true);
    EXPECT_FALSE(a->IsPlaying()) << "still paused once";
    mAudio.SetActive(true);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(idle->IsPlaying()) << "a voice that was silent stays silent";
    EXPECT_EQ(a->GetPauseCount(), 0);
    EXPECT_EQ(Render(1)[0], 3000 * Mixer::kHeadroom) << "continues from frame 300";

    // More resumes than pauses never go below zero or start anything.
    mAudio.SetActive(true);
    EXPECT_EQ(a->GetPauseCount(), 0);
    EXPECT_FALSE(idle->IsPlaying());
}

TEST_F(SoundFixture, LoadPrefersOggAndReportsMissingFiles) {
    MessageCapture capture;
    const std::string fixture = std::string(GLORB_SOURCE_DIR) + "/tests/fixtures/tone_mono_11025.ogg";
    // The two files differ in rate, so the base frequency shows which one was loaded.
    WriteFile(mDir.File("both.ogg"), ReadFile(fixture));
    WriteFile(mDir.File("both.wav"), MakeWav(Pcm16({1, 2, 3, 4})));
    Sound both(mAudio);
    both.Load(mDir.File("both"), 0);
    ASSERT_EQ(both.VoiceCount(), 1u);
    EXPECT_EQ(both.Voice(0)->GetBaseFrequency(), 11025u) << "the Ogg file wins";

    // Data names use backslashes.
    std::filesystem::create_directories(mDir.File("Sounds"));
    WriteFile(mDir.File("Sounds/pop.wav"), MakeWav(Pcm16({1, 2, 3, 4})));
    Sound pop(mAudio);
    pop.Load(mDir.File("Sounds") + "\\pop", 0);
    EXPECT_EQ(pop.VoiceCount(), 1u);

    // Relative names are data names: found under the working folder in any
    // letter case.
    const std::string folder = "audio_test_data_" + std::to_string(reinterpret_cast<uintptr_t>(this));
    std::filesystem::create_directories(folder + "/SOUNDS");
    WriteFile(folder + "/SOUNDS/Pop.WAV", MakeWav(Pcm16({1, 2, 3, 4})));
    Sound data(mAudio);
    data.Load(folder + "\\sounds\\pop", 0);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(data.VoiceCount(), 1u);

    Sound missing(mAudio);
    const std::string name = mDir.File("nothing");
    // Three extra voices are asked for, but a failed load makes none at all.
    missing.Load(name, 3);
    EXPECT_EQ(missing.VoiceCount(), 0u);
    // One box for the whole load, although two file types were possible. The loads before it
    // showed none.
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].first, "Sound Error");
    EXPECT_EQ(capture.Messages()[0].second, "Error: Could not load sound: " + name);
    missing.Play(1.0f);  // no voices: nothing
    EXPECT_EQ(missing.NextVoice(), nullptr);
}

TEST(SoundWithoutDevice, EverythingIsSilentAndNothingIsShown) {
    MessageCapture capture;
    TempDir dir;
    WriteFile(dir.File("a.wav"), MakeWav(Pcm16({1, 2, 3, 4})));
    Audio audio;
    // Without a working device even a file that exists gives no voices, and the missing one shows
    // no box.
    audio.SetDeviceFactory(FakeFactory(false));
    audio.Init("");
    Sound s(audio), missing(audio);
    s.Load(dir.File("a"), 2);
    missing.Load(dir.File("none"), 0);
    EXPECT_EQ(s.VoiceCount(), 0u);
    s.Play(1.0f);
    EXPECT_EQ(s.NextVoice(), nullptr);
    EXPECT_TRUE(capture.Messages().empty());
}

// Sounds load on the loader thread while the main thread changes the focus.
TEST_F(SoundFixture, VoiceListSurvivesLoadingDuringFocusChanges) {
    // Written by the loader thread and read by the main thread, so it has to be atomic.
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            // Each pass creates and destroys a Sound with four voices, so the Audio's voice list
            // both grows and shrinks while SetActive is being called.
            Sound s(mAudio);
            s.Load(mDir.File("ramp"), 3);
        }
        done = true;
    });
    Sound kept(mAudio);
    kept.Load(mDir.File("ramp"), 0);
    kept.Play(1.0f);
    int flips = 0;
    // At least ten flips, even if the loader finishes first. Losses and returns come in pairs, so
    // no pause is left over at the end.
    while (!done || flips < 10) {
        mAudio.SetActive(false);
        mAudio.SetActive(true);
        ++flips;
    }
    loader.join();
    // Only the voice of kept remains, so the loader's Sounds have all taken theirs off the list.
    EXPECT_EQ(mAudio.VoiceCount(), 1u);
    EXPECT_TRUE(kept.Voice(0)->IsPlaying());
}

TEST_F(SoundFixture, AFileThatCannotBeLoadedIsNamedInTheLogWithItsReason) {
    MessageCapture capture;
    std::vector<uint8_t> notRiff = MakeWav(Pcm16({1, 2, 3, 4}));
    // Spoils the last letter of the RIFF tag. Byte 11 below is the last letter of WAVE.
    notRiff[3] = 'X';
    std::vector<uint8_t> notWave = MakeWav(Pcm16({1, 2, 3, 4}));
    notWave[11] = 'X';
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* reason;
        const char* box;  // unchanged boxes: the number only
    } cases[] = {
        {"a.wav", notRiff, "not a RIFF file", "Could not load WAV sound (1)"},
        {"b.wav", notWave, "not a WAVE file", "Could not load WAV sound (2)"},
        {"c.ogg", {'O', 'g', 'g', 'S', 0, 1, 2, 3}, "not a playable Ogg Vorbis stream", nullptr},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(mDir.File(c.file), c.bytes);
        const std::string name = mDir.File(c.file);
        Sound sound(mAudio);
        // Load adds the extension itself, so the four characters of ".wav" or ".ogg" are cut off.
        // The log line must still name the full file.
        sound.Load(name.substr(0, name.size() - 4), 0);
        EXPECT_EQ(sound.VoiceCount(), 0u);
        const std::string added = log.Take();
        EXPECT_NE(added.find("Sound " + name + ": could not load, " + c.reason), std::string::npos) << added;
        if (c.box != nullptr) {
            ASSERT_FALSE(capture.Messages().empty());
            // The capture lives through all the cases, so the newest box is the one that belongs
            // to this file.
            EXPECT_EQ(capture.Messages().back().second, c.box);
        }
        std::filesystem::remove(name);
    }
}
