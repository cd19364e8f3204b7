/*
 * Runs Audio on the real SDL device instead of a fake one, steering SDL through environment
 * variables so that no sound card is needed. One test has SDL write its output to a file, then
 * finds the tone in it and measures level and pitch. The other names a driver that does not exist
 * and checks that sounds, beep and music go quiet without a message box. The variables must be set
 * before Audio::Init, which opens the device.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTestSupport.h"
#include "audio/Sound.h"
#include "platform/SdlAudioDevice.h"

using namespace audiotest;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name) {
        if (const char* old = std::getenv(name)) {
            mHad = true;
            // Copied, because the text getenv returns may change once setenv runs.
            mOld = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (mHad) setenv(mName, mOld.c_str(), 1);
        else unsetenv(mName);
    }

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass literals.
    const char* mName;
    bool mHad = false;
    std::string mOld;
};

}  // namespace

// End to end through SDL's file-writing driver: what the device really got.
TEST(AudioDevice, PlayedSoundReachesTheOutput) {
    TempDir dir;
    const std::string raw = dir.File("out.raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", raw);

    WriteFile(dir.File("tone.wav"), MakeWav(Pcm16(Sine(13230, 1000, 44100, 12000))));  // 0.3 s
    Audio audio;
    audio.SetDeviceFactory([] { return std::make_unique<SdlAudioDevice>(); });
    audio.Init("");
    ASSERT_TRUE(audio.HasDevice()) << "the disk driver should open";
    Sound tone(audio);
    tone.Load(dir.File("tone"), 0);
    ASSERT_EQ(tone.VoiceCount(), 1u);
    tone.Play(1.0f);
    for (int i = 0; i < 100 && tone.Voice(0)->IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(tone.Voice(0)->IsPlaying()) << "the device pulled the whole sound";
    audio.Shutdown();

    const auto bytes = ReadFile(raw);
    // 13230 frames of two 16-bit channels are 52920 bytes; silence around the tone only makes the
    // file longer.
    ASSERT_GE(bytes.size(), 13230u * 4);
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    const auto left = Channel(out, 0), right = Channel(out, 1);
    // Judge the loudest 0.25 s stretch, wherever the device placed it.
    const size_t window = 11025;
    size_t best = 0;
    double bestRms = 0;
    // The tone is 2205 frames longer than the window, so steps of 1024 put at least one window
    // wholly inside it.
    for (size_t at = 0; at + window <= left.size(); at += 1024) {
        const double r = Rms(std::vector<double>(left.begin() + at, left.begin() + at + window));
        if (r > bestRms) {
            bestRms = r;
            best = at;
        }
    }
    const std::vector<double> l(left.begin() + best, left.begin() + best + window);
    const std::vector<double> r(right.begin() + best, right.begin() + best + window);
    // The mix plays with the mixer's headroom.
    const double level = 12000 * Mixer::kHeadroom;
    // A sine's RMS is its amplitude over the square root of 2: with a headroom of 0.5, 6000 gives
    // about 4243.
    EXPECT_NEAR(Rms(l), level / std::sqrt(2.0), 250);
    EXPECT_NEAR(ToneLevel(l, 1000, 44100), level, 400);
    EXPECT_LT(ToneLevel(l, 1500, 44100), 200);
    EXPECT_NEAR(ToneLevel(r, 1000, 44100), level, 400) << "mono plays on both channels";
}

TEST(AudioDevice, NoDriverMeansSilenceWithoutMessages) {
    MessageCapture capture;
    ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
    TempDir dir;
    WriteFile(dir.File("a.wav"), MakeWav(Pcm16({1, 2, 3, 4})));
    Audio audio;
    audio.SetDeviceFactory([] { return std::make_unique<SdlAudioDevice>(); });
    audio.Init("");
    EXPECT_FALSE(audio.HasDevice());
    Sound s(audio);
    s.Load(dir.File("a"), 1);
    EXPECT_EQ(s.VoiceCount(), 0u);
    s.Play(1.0f);
    audio.Beep();
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(audio.GetMusicLib().Device(), 0) << "music falls back to the no-sound device";
}
