#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/OggLoader.h"

using namespace audiotest;

namespace {

std::vector<uint8_t> Fixture(const char* name) {
    return ReadFile(std::string(GLORB_SOURCE_DIR) + "/tests/fixtures/" + name);
}

std::vector<double> Channel(const SampleData& d, int ch) {
    std::vector<double> out;
    for (size_t i = static_cast<size_t>(ch); i < d.mSamples.size(); i += static_cast<size_t>(d.mChannels))
        out.push_back(d.mSamples[i]);
    return out;
}

}  // namespace

// The fixtures are sine tones at half of full scale: stereo 22050 Hz, 0.25 s,
// 440 Hz left and 880 Hz right; mono 11025 Hz, 0.2 s, 1000 Hz.
TEST(OggLoader, DecodesTheStereoFixture) {
    const auto file = Fixture("tone_stereo_22050.ogg");
    ASSERT_FALSE(file.empty());
    SampleData d;
    ASSERT_TRUE(OggLoader::Decode(file, d));
    EXPECT_EQ(d.mChannels, 2);
    EXPECT_EQ(d.mRate, 22050u);
    EXPECT_EQ(d.Frames(), 5512u);
    const auto left = Channel(d, 0), right = Channel(d, 1);
    EXPECT_NEAR(ToneLevel(left, 440, 22050), 16384, 1500);
    EXPECT_LT(ToneLevel(left, 880, 22050), 1000);
    EXPECT_NEAR(ToneLevel(right, 880, 22050), 16384, 1500);
    EXPECT_LT(ToneLevel(right, 440, 22050), 1000);
}

TEST(OggLoader, DecodesTheMonoFixture) {
    SampleData d;
    ASSERT_TRUE(OggLoader::Decode(Fixture("tone_mono_11025.ogg"), d));
    EXPECT_EQ(d.mChannels, 1);
    EXPECT_EQ(d.mRate, 11025u);
    EXPECT_EQ(d.Frames(), 2205u);
    EXPECT_NEAR(ToneLevel(Channel(d, 0), 1000, 11025), 16384, 1500);
}

TEST(OggLoader, RejectsWhatIsNotAVorbisStream) {
    SampleData d;
    EXPECT_FALSE(OggLoader::Decode({}, d));
    EXPECT_FALSE(OggLoader::Decode(MakeWav(Pcm16({1, 2, 3})), d));
    auto head = Fixture("tone_mono_11025.ogg");
    head.resize(100);  // not even the headers
    EXPECT_FALSE(OggLoader::Decode(head, d));
}

TEST(OggLoader, ChainedStreamStopsWhereTheFormatChanges) {
    auto first = Fixture("tone_mono_11025.ogg");
    const auto second = Fixture("tone_stereo_22050.ogg");
    first.insert(first.end(), second.begin(), second.end());
    SampleData d;
    ASSERT_TRUE(OggLoader::Decode(first, d));
    EXPECT_EQ(d.mChannels, 1);
    EXPECT_EQ(d.mRate, 11025u);
    // Only the first link is decoded; the rest of the buffer stays silent.
    const auto mono = Channel(d, 0);
    const std::vector<double> head(mono.begin(), mono.begin() + 2205);
    EXPECT_NEAR(ToneLevel(head, 1000, 11025), 16384, 1500);
    const std::vector<double> tail(mono.begin() + 2205, mono.end());
    EXPECT_EQ(Rms(tail), 0.0);
}

TEST(OggLoader, TruncatedStreamIsRefused) {
    // Without its last pages the stream cannot tell its length, so no buffer
    // size can be made for it: refused quietly, like any other bad stream.
    auto file = Fixture("tone_stereo_22050.ogg");
    file.resize(file.size() * 2 / 3);
    SampleData d;
    EXPECT_FALSE(OggLoader::Decode(file, d));
}
