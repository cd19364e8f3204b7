#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/Mixer.h"

using namespace audiotest;

namespace {

std::shared_ptr<SampleData> Data(std::vector<int16_t> samples, int channels = 1, uint32_t rate = 44100)
{
    auto d = std::make_shared<SampleData>();
    d->mChannels = channels;
    d->mRate = rate;
    d->mSamples = std::move(samples);
    return d;
}

std::vector<int16_t> Render(Mixer& m, int frames)
{
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    m.Render(out.data(), frames);
    return out;
}

// Output frames until the buffer stops (bounded).
int FramesUntilStopped(Mixer& m, SoundBuffer& b, int limit = 1000000)
{
    int frames = 0;
    std::vector<int16_t> out(2);
    while (b.IsPlaying() && frames < limit) {
        m.Render(out.data(), 1);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(Mixer, FullVolumeAtSourceRateReproducesSamplesMonoOnBothChannels)
{
    Mixer m;
    const auto samples = Sine(1000, 440, 44100, 30000);
    auto b = m.CreateBuffer(Data(samples));
    ASSERT_TRUE(b);
    b->Play();
    const auto out = Render(m, 1200);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(out[2 * i], samples[i]) << i;
        ASSERT_EQ(out[2 * i + 1], samples[i]) << i;
    }
    for (int i = 1000; i < 1200; ++i)
        ASSERT_EQ(out[2 * i], 0);
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(b->GetPosition(), 0u) << "a finished one-shot buffer is back at its start";
}

TEST(Mixer, StereoKeepsChannelsApart)
{
    Mixer m;
    auto b = m.CreateBuffer(Data({100, -200, 300, -400, 500, -600}, 2));
    b->Play();
    const auto out = Render(m, 4);
    EXPECT_EQ((std::vector<int16_t>(out.begin(), out.begin() + 6)),
              (std::vector<int16_t>{100, -200, 300, -400, 500, -600}));
    EXPECT_EQ(out[6], 0);
}

TEST(Mixer, VolumeUnitsScaleAmplitude)
{
    struct Case { int units; double gain; };
    for (const Case c : {Case{0, 1.0}, Case{-605, 0.49831}, Case{-2000, 0.1}, Case{-10000, 0.0},
                         Case{-20000, 0.0}, Case{500, 1.0}}) {
        Mixer m;
        auto b = m.CreateBuffer(Data(std::vector<int16_t>(100, 20000)));
        b->SetVolume(c.units);
        b->Play();
        const auto out = Render(m, 10);
        EXPECT_NEAR(out[0], 20000 * c.gain, 2.0) << c.units;
        EXPECT_EQ(b->GetVolume(), std::clamp(c.units, -10000, 0));
    }
}

TEST(Mixer, PitchChangesDurationAndFrequencyIsClamped)
{
    Mixer m;
    auto b = m.CreateBuffer(Data(std::vector<int16_t>(4410, 1000)));
    b->Play();
    EXPECT_EQ(FramesUntilStopped(m, *b), 4410);

    b->SetFrequency(88200);  // pitch 2.0
    b->Play();
    EXPECT_EQ(FramesUntilStopped(m, *b), 2205);

    b->SetFrequency(22050);
    b->Play();
    EXPECT_EQ(FramesUntilStopped(m, *b), 8820);

    b->SetFrequency(0);
    EXPECT_EQ(b->GetFrequency(), 100u);
    b->SetFrequency(500000);
    EXPECT_EQ(b->GetFrequency(), 100000u);
}

TEST(Mixer, ResamplingInterpolatesLinearly)
{
    Mixer m;
    auto b = m.CreateBuffer(Data({0, 1000, 2000, 3000}));
    b->SetFrequency(22050);  // half speed: every second output lies between two samples
    b->Play();
    const auto out = Render(m, 8);
    const std::vector<int16_t> left = {out[0], out[2], out[4], out[6], out[8], out[10], out[12], out[14]};
    EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));
}

TEST(Mixer, StopKeepsPositionAndPlayResumesThere)
{
    Mixer m;
    std::vector<int16_t> ramp(1000);
    for (int i = 0; i < 1000; ++i)
        ramp[i] = static_cast<int16_t>(i);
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

TEST(Mixer, SumSaturatesInsteadOfWrapping)
{
    Mixer m;
    auto a = m.CreateBuffer(Data(std::vector<int16_t>(10, 30000)));
    auto b = m.CreateBuffer(Data(std::vector<int16_t>(10, 30000)));
    auto c = m.CreateBuffer(Data(std::vector<int16_t>(10, -30000)));
    auto d = m.CreateBuffer(Data(std::vector<int16_t>(10, -30000)));
    a->Play();
    b->Play();
    auto out = Render(m, 1);
    EXPECT_EQ(out[0], 32767);
    a->Stop();
    b->Stop();
    c->Play();
    d->Play();
    out = Render(m, 1);
    EXPECT_EQ(out[0], -32768);
}

TEST(Mixer, DuplicatesShareSamplesAndPlayIndependently)
{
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
    EXPECT_EQ(Render(m, 1)[0], 2000);
    b.reset();
    EXPECT_EQ(m.BufferCount(), 1u);
}

TEST(Mixer, RejectsUnplayableData)
{
    Mixer m;
    EXPECT_FALSE(m.CreateBuffer(nullptr));
    EXPECT_FALSE(m.CreateBuffer(Data({})));
    EXPECT_FALSE(m.CreateBuffer(Data({1, 2, 3}, 3)));
}
