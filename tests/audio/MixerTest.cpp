/*
 * Renders the mixer by hand and compares its 16-bit stereo output with values worked out from the
 * input. Most tests wrap samples in SampleData, let the mixer create a SoundBuffer on them, start
 * it with Play and pull frames with Render, which also moves each playing buffer's position
 * forward. They cover volume, resampling, stop and resume, shared samples and the limiter that
 * holds loud sums under a ceiling. The last test decodes the game's own sounds and mixes the eight
 * strongest. Expected values include the headroom, which halves a lone sound at full volume.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#include "audio/Mixer.h"
#include "audio/OggLoader.h"
#include "audio/WavLoader.h"

using namespace audiotest;

namespace {

// Stereo samples are interleaved. The default rate equals the output rate, so one source frame
// makes one output frame unless a test changes the frequency.
std::shared_ptr<SampleData> Data(std::vector<int16_t> samples, int channels = 1, uint32_t rate = 44100) {
    auto d = std::make_shared<SampleData>();
    d->mChannels = channels;
    d->mRate = rate;
    d->mSamples = std::move(samples);
    return d;
}

// The result is interleaved: frame i has its left sample at 2 * i and its right one at 2 * i + 1.
std::vector<int16_t> Render(Mixer& m, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    m.Render(out.data(), frames);
    return out;
}

// Output frames until the buffer stops (bounded).
int FramesUntilStopped(Mixer& m, SoundBuffer& b, int limit = 1000000) {
    // Rendering a single frame per pass makes the count exact, and the limit ends the loop if the
    // buffer never stops.
    int frames = 0;
    std::vector<int16_t> out(2);
    while (b.IsPlaying() && frames < limit) {
        m.Render(out.data(), 1);
        ++frames;
    }
    return frames;
}

}  // namespace

// The sum is mixed down by the headroom (-6 dB); a lone sound passes the
// limiter untouched.
TEST(Mixer, FullVolumeAtSourceRateReproducesSamplesWithHeadroomMonoOnBothChannels) {
    Mixer m;
    const auto samples = Sine(1000, 440, 44100, 30000);
    auto b = m.CreateBuffer(Data(samples));
    ASSERT_TRUE(b);
    b->Play();
    // 200 frames more than the sound has, so that its end and the silence after it are seen too.
    const auto out = Render(m, 1200);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_NEAR(out[2 * i], samples[i] * Mixer::kHeadroom, 0.5) << i;
        ASSERT_EQ(out[2 * i + 1], out[2 * i]) << i;
    }
    for (int i = 1000; i < 1200; ++i) ASSERT_EQ(out[2 * i], 0);
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(b->GetPosition(), 0u) << "a finished one-shot buffer is back at its start";
}

TEST(Mixer, StereoKeepsChannelsApart) {
    Mixer m;
    // Six samples in two channels are three frames; the fourth rendered frame, from out[6] on,
    // must be silent.
    auto b = m.CreateBuffer(Data({200, -400, 600, -800, 1000, -1200}, 2));
    b->Play();
    const auto out = Render(m, 4);
    EXPECT_EQ((std::vector<int16_t>(out.begin(), out.begin() + 6)),
              (std::vector<int16_t>{100, -200, 300, -400, 500, -600}));
    EXPECT_EQ(out[6], 0);
}

TEST(Mixer, VolumeUnitsScaleAmplitude) {
    struct Case {
        int units;
        double gain;
    };
    // The gain is 10^(units / 2000): -2000 gives 0.1 and -605 gives 0.49831. Values are clamped to
    // -10000..0 when set, so 500 plays and reads back as 0, and -20000 as -10000.
    for (const Case c :
         {Case{0, 1.0}, Case{-605, 0.49831}, Case{-2000, 0.1}, Case{-10000, 0.0}, Case{-20000, 0.0}, Case{500, 1.0}}) {
        Mixer m;
        auto b = m.CreateBuffer(Data(std::vector<int16_t>(100, 20000)));
        b->SetVolume(c.units);
        b->Play();
        const auto out = Render(m, 10);
        EXPECT_NEAR(out[0], 20000 * c.gain * Mixer::kHeadroom, 2.0) << c.units;
        EXPECT_EQ(b->GetVolume(), std::clamp(c.units, -10000, 0));
    }
}

TEST(Mixer, PitchChangesDurationAndFrequencyIsClamped) {
    Mixer m;
    auto b = m.CreateBuffer(Data(std::vector<int16_t>(4410, 1000)));
    b->Play();
    EXPECT_EQ(FramesUntilStopped(m, *b), 4410);

    // Reading 88200 source frames a second for 44100 output frames moves two samples per frame, so
    // 4410 samples last 2205 frames. At 22050 the step is a half and they last 8820. Play needs no
    // SetPosition in between, because a finished buffer is back at its start.
    b->SetFrequency(88200);  // pitch 2.0
    b->Play();
    EXPECT_EQ(FramesUntilStopped(m, *b), 2205);

    b->SetFrequency(22050);
    b->Play();
    EXPECT_EQ(FramesUntilStopped(m, *b), 8820);

    // Zero is no special case: it is raised to the minimum of 100, as 500000 is lowered to the
    // maximum of 100000.
    b->SetFrequency(0);
    EXPECT_EQ(b->GetFrequency(), 100u);
    b->SetFrequency(500000);
    EXPECT_EQ(b->GetFrequency(), 100000u);
}

TEST(Mixer, ResamplingInterpolatesLinearly) {
    Mixer m;
    auto b = m.CreateBuffer(Data({0, 2000, 4000, 6000}));
    b->SetFrequency(22050);  // half speed: every second output lies between two samples
    b->Play();
    const auto out = Render(m, 8);
    const std::vector<int16_t> left = {out[0], out[2], out[4], out[6], out[8], out[10], out[12], out[14]};
    // The positions read are 0, 0.5, 1 and so on. Position 0.5 gives 1000, halved by the headroom
    // to 500. The last one, 3.5, has no following sample to blend with and holds 6000, hence the
    // second 3000.
    EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));
}

TEST(Mixer, StopKeepsPositionAndPlayResumesThere) {
    Mixer m;
    std::vector<int16_t> ramp(1000);
    // The slope of 2 cancels the headroom of 0.5, so each output value equals the frame it came
    // from and the 300 below shows where playing resumed.
    for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<int16_t>(2 * i);
    auto b = m.CreateBuffer(Data(ramp));
    b->Play();
    Render(m, 300);
    b->Stop();
    EXPECT_EQ(b->GetPosition(), 300u);
    EXPECT_EQ(Render(m, 50)[0], 0) << "a stopped buffer is silent";
    EXPECT_EQ(b->GetPosition(), 300u);
    b->Play();
    EXPECT_EQ(Render(m, 1)[0], 300);

    b->SetPosition(5000);  // past the end: back to the start rather than lost
    EXPECT_EQ(b->GetPosition(), 0u);
}

TEST(Mixer, LoudSumIsLimitedBelowFullScaleInsteadOfClippingOrWrapping) {
    struct Case {
        int16_t level;
        int voices;
    };
    // Eight voices at 32767 sum to 131068 after the headroom. Cast to 16 bits without a limiter,
    // that would wrap to -4, which the sign check below would catch.
    for (const Case c : {Case{30000, 2}, Case{-30000, 2}, Case{32767, 8}, Case{-32768, 8}}) {
        Mixer m;
        std::vector<std::unique_ptr<SoundBuffer>> voices;
        for (int i = 0; i < c.voices; ++i) {
            voices.push_back(m.CreateBuffer(Data(std::vector<int16_t>(4410, c.level))));
            voices.back()->Play();
        }
        const auto out = Render(m, 4410);
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_LE(std::abs(out[i]), Mixer::kCeiling + 0.5f) << c.level << " x " << c.voices << " at " << i;
            ASSERT_EQ(out[i] > 0, c.level > 0) << "never wraps round: " << i;
        }
        // Taken from the very first frame, so the limiter must already hold the level there
        // without crushing it.
        EXPECT_GT(std::abs(out[0]), Mixer::kCeiling * 0.95f) << "held at the ceiling, not crushed";
    }
}

TEST(Mixer, LimiterLetsGoWithinAFractionOfASecond) {
    Mixer m;
    // The two loud buffers end together after 4410 frames, while the quiet one lasts a full
    // second. From then on it plays alone, and any drop below its plain 2000 is the limiter still
    // recovering.
    auto loud = m.CreateBuffer(Data(std::vector<int16_t>(4410, 32767)));
    auto again = loud->Duplicate();
    auto quiet = m.CreateBuffer(Data(std::vector<int16_t>(44100, 4000)));
    loud->Play();
    again->Play();
    quiet->Play();
    Render(m, 4410);  // 0.1 s of a sum far past the ceiling
    const auto just = Render(m, 1);
    EXPECT_LT(just[0], 4000 * Mixer::kHeadroom * 0.9f) << "still recovering right after";
    Render(m, 22050);
    EXPECT_NEAR(Render(m, 1)[0], 4000 * Mixer::kHeadroom, 2.0) << "back to the plain mix after half a second";
}

TEST(Mixer, DuplicatesShareSamplesAndPlayIndependently) {
    Mixer m;
    auto a = m.CreateBuffer(Data(std::vector<int16_t>(100, 1000)));
    auto b = a->Duplicate();
    ASSERT_TRUE(b);
    EXPECT_EQ(a->Data().get(), b->Data().get());
    EXPECT_EQ(m.BufferCount(), 2u);
    a->Play();
    Render(m, 40);
    EXPECT_EQ(a->GetPosition(), 40u);
    EXPECT_EQ(b->GetPosition(), 0u);
    b->Play();
    // a, at frame 40, and b, at its start, each add 1000; the sum of 2000 comes out as 1000.
    EXPECT_EQ(Render(m, 1)[0], static_cast<int16_t>(2000 * Mixer::kHeadroom));
    b.reset();
    EXPECT_EQ(m.BufferCount(), 1u);
}

TEST(Mixer, RejectsUnplayableData) {
    Mixer m;
    EXPECT_FALSE(m.CreateBuffer(nullptr));
    EXPECT_FALSE(m.CreateBuffer(Data({})));
    // Three samples make one whole frame here, so it is the channel count that is refused, not a
    // partial frame.
    EXPECT_FALSE(m.CreateBuffer(Data({1, 2, 3}, 3)));
}

// The game's own sounds: the eight with the most energy (each normalised near
// full scale) started together at full volume. The mix must never touch full
// scale, and a sound alone must still play at the headroom's level.
TEST(Mixer, EightLoudestGameSoundsTogetherNeverReachFullScale) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(GLORB_GAME_DIR) / "Sounds";
    if (!fs::exists(folder)) GTEST_SKIP() << "no generated game data";
    struct Loaded {
        std::string name;
        std::shared_ptr<SampleData> data;
        double energy;
    };
    std::vector<Loaded> sounds;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto data = std::make_shared<SampleData>();
        const std::string ext = entry.path().extension().string();
        // Every file without the .ogg extension is decoded as WAV, so a stray file of another kind
        // in the folder fails the test.
        const bool ok =
            ext == ".ogg" ? OggLoader::Decode(bytes, *data) : WavLoader::Decode(bytes, *data) == WavLoader::kOk;
        ASSERT_TRUE(ok) << entry.path();
        double sum = 0;
        for (int16_t v : data->mSamples) sum += static_cast<double>(v) * v;
        // The mean square rather than the sum, so that a long sound does not rank high for its
        // length alone; the maximum with 1 avoids dividing by zero.
        sounds.push_back({entry.path().filename().string(), data, sum / std::max<size_t>(data->mSamples.size(), 1)});
    }
    ASSERT_GE(sounds.size(), 8u);
    std::sort(sounds.begin(), sounds.end(), [](const Loaded& a, const Loaded& b) { return a.energy > b.energy; });

    Mixer m;
    // Destroying a buffer takes it off the mixer's count, so the mixer is declared first and
    // outlives the voices.
    std::vector<std::unique_ptr<SoundBuffer>> voices;
    uint32_t longest = 0;
    std::string names;
    for (size_t i = 0; i < 8; ++i) {
        voices.push_back(m.CreateBuffer(sounds[i].data));
        ASSERT_TRUE(voices.back()) << sounds[i].name;
        voices.back()->Play();
        // Length in output frames: 1000 frames at 22050 Hz become 2000, and the 1 makes up for the
        // division rounding down. The product needs 64 bits, since at 44100 it passes 32 bits
        // beyond 97391 frames, about 2.2 s.
        const uint64_t frames = uint64_t(sounds[i].data->Frames()) * Mixer::kOutputRate / sounds[i].data->mRate + 1;
        longest = std::max(longest, static_cast<uint32_t>(frames));
        names += sounds[i].name + " ";
    }
    const auto out = Render(m, static_cast<int>(longest));
    int loudest = 0;
    for (int16_t v : out) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_LT(loudest, 32767) << names;
    EXPECT_LE(loudest, Mixer::kCeiling + 0.5f) << names;

    // The loudest sound alone: the headroom, not a crushed mix.
    Mixer alone;
    // A second mixer, so that no limiter gain left over from the loud mix affects this
    // measurement; the decoded samples are shared.
    auto voice = alone.CreateBuffer(sounds[0].data);
    voice->Play();
    const auto solo = Render(alone, static_cast<int>(longest));
    int peak = 0;
    for (int16_t v : solo) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // With the headroom of 0.5 the bound is about 13926, which a sound reaches only if its own
    // peak is above 85% of full scale.
    EXPECT_GT(peak, 32767 * 0.85f * Mixer::kHeadroom) << sounds[0].name;
}
