/*
 * Feeds WavLoader::Decode with WAV files built in memory and checks the samples, the format or the
 * error code that comes back. MakeWav builds a file from a WavSpec whose fields let a test bend
 * one header value or slip in extra chunks. Without extra chunks the data tag lies at byte 36, its
 * size at 40 and the samples from 44 on, and the tests that patch or cut bytes depend on that
 * layout. The last test goes through Sound and real files to check the box shown for each code.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/Sound.h"
#include "audio/SoundInstance.h"
#include "audio/WavLoader.h"

using namespace audiotest;

namespace {

// Builds one RIFF chunk. An odd body gets a pad byte that the size field does not count: a body of
// 7 bytes says 7 but takes up 8.
std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> c;
    PutTag(c, tag);
    Put32(c, static_cast<uint32_t>(body.size()));
    c.insert(c.end(), body.begin(), body.end());
    if (body.size() % 2) c.push_back(0);
    return c;
}

}  // namespace

TEST(WavLoader, DecodesEightAndSixteenBitMonoAndStereo) {
    SampleData d;
    ASSERT_EQ(WavLoader::Decode(MakeWav(Pcm16({1, -2, 32767, -32768})), d), WavLoader::kOk);
    EXPECT_EQ(d.mChannels, 1);
    EXPECT_EQ(d.mRate, 44100u);
    EXPECT_EQ(d.mSamples, (std::vector<int16_t>{1, -2, 32767, -32768}));

    WavSpec eight;
    eight.bits = 8;
    eight.rate = 8000;
    // Eight-bit samples are unsigned with silence at 128 and become (b - 128) * 256, so 255 gives
    // 32512 and 129 gives 256. The same d is used again, so Decode must replace the old samples,
    // not add to them.
    ASSERT_EQ(WavLoader::Decode(MakeWav({0, 128, 255, 129}, eight), d), WavLoader::kOk);
    EXPECT_EQ(d.mRate, 8000u);
    EXPECT_EQ(d.mSamples, (std::vector<int16_t>{-32768, 0, 32512, 256}));

    WavSpec stereo;
    stereo.channels = 2;
    ASSERT_EQ(WavLoader::Decode(MakeWav(Pcm16({10, 20, 30, 40}), stereo), d), WavLoader::kOk);
    EXPECT_EQ(d.mChannels, 2);
    // Frames counts samples per channel: four samples in two channels are two frames.
    EXPECT_EQ(d.Frames(), 2u);
}

TEST(WavLoader, FindsDataAfterOtherChunksAndFmtAfterList) {
    SampleData d;
    WavSpec extra;
    extra.beforeData = Chunk("fact", {4, 0, 0, 0});
    // Seven bytes on purpose: a reader that forgets the pad byte lands one byte off and misses the
    // data tag.
    const auto more = Chunk("LIST", {'I', 'N', 'F', 'O', 'a', 'b', 'c'});
    extra.beforeData.insert(extra.beforeData.end(), more.begin(), more.end());
    ASSERT_EQ(WavLoader::Decode(MakeWav(Pcm16({5, 6, 7}), extra), d), WavLoader::kOk);
    EXPECT_EQ(d.mSamples, (std::vector<int16_t>{5, 6, 7}));

    // A "LIST" chunk before "fmt ": the format is still found.
    WavSpec listFirst;
    // Neither value is the default of mono and 44100 Hz, so the result must come from the fmt
    // chunk behind the LIST.
    listFirst.channels = 2;
    listFirst.rate = 22050;
    listFirst.beforeFmt = Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 2, 0, 0, 0, 'x', 0});
    ASSERT_EQ(WavLoader::Decode(MakeWav(Pcm16({1, 2, 3, 4}), listFirst), d), WavLoader::kOk);
    EXPECT_EQ(d.mChannels, 2);
    EXPECT_EQ(d.mRate, 22050u);
    EXPECT_EQ(d.mSamples, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(WavLoader, DataSizeIsClampedToTheFileAndWholeFrames) {
    SampleData d;
    WavSpec liar;
    // The header claims 1000000 bytes where only 6 follow.
    liar.claimedDataSize = 1000000;
    ASSERT_EQ(WavLoader::Decode(MakeWav(Pcm16({1, 2, 3}), liar), d), WavLoader::kOk);
    EXPECT_EQ(d.mSamples, (std::vector<int16_t>{1, 2, 3})) << "only the bytes that are there";

    // A stereo file cut in the middle of a frame keeps whole frames only.
    WavSpec stereo;
    stereo.channels = 2;
    auto cut = MakeWav(Pcm16({1, 2, 3, 4, 5, 6}), stereo);
    // Three frames of 4 bytes make 12. Cutting 3 leaves 9, which is two whole frames and one stray
    // byte that is dropped.
    cut.resize(cut.size() - 3);
    ASSERT_EQ(WavLoader::Decode(cut, d), WavLoader::kOk);
    EXPECT_EQ(d.mSamples, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(WavLoader, RejectsBrokenFilesWithTheirCodes) {
    const auto good = MakeWav(Pcm16({1, 2, 3, 4}));
    // Overwrites bytes in a copy, so good stays intact for the other cases and the length does not
    // change.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        auto f = good;
        std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<long>(at));
        return f;
    };
    // Changes a header field before the file is built, where patched changes bytes afterwards.
    auto with = [](auto change) {
        WavSpec s;
        change(s);
        return MakeWav(Pcm16({1, 2, 3, 4}), s);
    };
    auto noData = good;
    noData[36] = 'D';  // "Data" is not "data"

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        WavLoader::Result result;
    };
    // The code depends on how far a file gets. Nothing at all is kNotRiff, the bare tag is
    // kNotWave, 35 bytes are kBadFormat, and 43 bytes, one short of a full data size, are kNoData.
    // A block align of 4 is wrong because one 16-bit channel needs 2. A data chunk that is present
    // but empty counts as kBadFormat, not as kNoData.
    const std::vector<Case> cases = {
        {"empty", {}, WavLoader::kNotRiff},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'}), WavLoader::kNotRiff},
        {"only RIFF", {'R', 'I', 'F', 'F'}, WavLoader::kNotWave},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '}), WavLoader::kNotWave},
        {"under 36 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 35), WavLoader::kBadFormat},
        {"no data chunk", noData, WavLoader::kNoData},
        {"data tag without size", std::vector<uint8_t>(good.begin(), good.begin() + 43), WavLoader::kNoData},
        {"compressed", with([](WavSpec& s) { s.tag = 2; }), WavLoader::kBadFormat},
        {"three channels", with([](WavSpec& s) { s.channels = 3; }), WavLoader::kBadFormat},
        {"24 bits", with([](WavSpec& s) { s.bits = 24; }), WavLoader::kBadFormat},
        {"bad block align", with([](WavSpec& s) { s.blockAlign = 4; }), WavLoader::kBadFormat},
        {"rate 99", with([](WavSpec& s) { s.rate = 99; }), WavLoader::kBadFormat},
        {"rate 100001", with([](WavSpec& s) { s.rate = 100001; }), WavLoader::kBadFormat},
        {"no samples", MakeWav({}), WavLoader::kBadFormat},
    };
    for (const Case& c : cases) {
        SampleData d;
        EXPECT_EQ(WavLoader::Decode(c.file, d), c.result) << c.what;
    }
}

TEST(WavLoader, SoundShowsTheMessageAndStaysWithoutVoices) {
    Audio audio;
    audio.SetDeviceFactory(FakeFactory());
    audio.Init("");
    TempDir dir;
    auto notWave = MakeWav(Pcm16({1, 2}));
    // Spoils the first letter of WAVE. Byte 36 below is the first letter of the data tag.
    notWave[8] = 'X';
    auto noData = MakeWav(Pcm16({1, 2}));
    noData[36] = 'x';
    WavSpec bad;
    // Neither 8 nor 16, the two sample sizes the loader takes.
    bad.bits = 12;
    struct Case {
        std::vector<uint8_t> file;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{'J', 'U', 'N', 'K', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "Could not load WAV sound (1)"},
        {notWave, "Could not load WAV sound (2)"},
        {noData, "Could not load sound (3)"},
        {MakeWav(Pcm16({1, 2}), bad), "Could not load sound (4)"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count below covers this load alone.
        MessageCapture capture;
        WriteFile(dir.File("bad.wav"), c.file);
        Sound s(audio);
        s.Load(dir.File("bad"), 2);
        EXPECT_EQ(s.VoiceCount(), 0u);
        // Exactly one box: a file that was found but is broken shows its number and not also the
        // "Sound Error" box of a missing file.
        ASSERT_EQ(capture.Messages().size(), 1u) << c.text;
        EXPECT_EQ(capture.Messages()[0].first, "HEY");
        EXPECT_EQ(capture.Messages()[0].second, c.text);
    }
    // The failed loads left no voices behind in the Audio either.
    EXPECT_EQ(audio.VoiceCount(), 0u);

    // A file that exists but cannot be read as a file: nothing, no message.
    MessageCapture capture;
    std::filesystem::create_directories(dir.File("folder.wav"));
    Sound s(audio);
    s.Load(dir.File("folder"), 0);
    EXPECT_EQ(s.VoiceCount(), 0u);
    EXPECT_TRUE(capture.Messages().empty());
}
