// The soundtrack's player on the real pieces of the data tree: loops without a
// seam, crossfades, the volume, ducking and focus, streaming within its
// look-ahead, and broken files that stay silent while the rest plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/Audio.h"
#include "audio/MusicPlayer.h"
#include "audio/MusicStream.h"
#include "support/LogCapture.h"

using namespace audiotest;

namespace {

std::string GamePath(const std::string& dataName) {
    std::string native = dataName;
    std::replace(native.begin(), native.end(), '\\', '/');
    return std::string(GLORB_GAME_DIR) + "/" + native;
}

// A player on the data tree's pieces, decoding only when the test pumps it.
struct PumpedPlayer {
    explicit PumpedPlayer(MusicPlayer::Locator locator = GamePath) : player(std::move(locator)) { player.Start(false); }

    // Renders `frames` frames of the bus alone, pumping the decoder every
    // 1024 frames as its thread would (every 23 ms, well within its pace).
    std::vector<int32_t> Render(int frames) {
        std::vector<int32_t> out(static_cast<size_t>(frames) * 2, 0);
        for (int done = 0; done < frames;) {
            player.Pump();
            const int n = std::min(1024, frames - done);
            player.MixInto(out.data() + 2 * done, n);
            done += n;
        }
        return out;
    }

    MusicPlayer player;
};

double RmsOf(const std::vector<int32_t>& x, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// The longest run of frames whose samples are all within +-limit.
int LongestQuiet(const std::vector<int32_t>& stereo, int limit) {
    int longest = 0, run = 0;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        run = std::abs(stereo[i]) <= limit && std::abs(stereo[i + 1]) <= limit ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

const MusicPiece kLoops[] = {MusicPiece::kTitle,  MusicPiece::kTemple, MusicPiece::kWorld1, MusicPiece::kWorld2,
                             MusicPiece::kWorld3, MusicPiece::kWorld4, MusicPiece::kWorld5};

constexpr int kMs = 44100 / 1000;

}  // namespace

TEST(Music, EveryLoopCarriesOnOverItsSeamWithoutAJumpOrAGap) {
    for (MusicPiece piece : kLoops) {
        SCOPED_TRACE(InfoOf(piece).mFile);
        MusicStream probe;
        ASSERT_TRUE(probe.Open(GamePath(InfoOf(piece).mFile), true)) << probe.Error();
        const int length = static_cast<int>(probe.Length());
        EXPECT_GE(length, 60 * 44100) << "a loop lasts a minute or more";
        EXPECT_LE(length, 120 * 44100);

        // Through the player: up to 50 ms before the seam, then 100 ms across it.
        PumpedPlayer p;
        p.player.Play(piece);
        p.Render(length - 50 * kMs);
        const std::vector<int32_t> seam = p.Render(100 * kMs);
        const size_t at = 2 * static_cast<size_t>(50 * kMs);  // the first frame of the next round
        int ownStep = 0;
        for (size_t i = 2; i < seam.size(); ++i)
            if (i != at && i != at + 1) ownStep = std::max(ownStep, std::abs(seam[i] - seam[i - 2]));
        for (size_t c = 0; c < 2; ++c)
            EXPECT_LE(std::abs(seam[at + c] - seam[at + c - 2]), ownStep) << "channel " << c;
        EXPECT_LT(LongestQuiet(seam, 4), 5 * kMs) << "no silence around the seam";
        EXPECT_GT(RmsOf(seam), 300.0);
    }
}

// The old piece fades out as the new one fades in, over one second.
TEST(Music, ACrossfadeTakesOneSecondAndKeepsTheMusicGoing) {
    PumpedPlayer p;
    p.player.Play(MusicPiece::kTitle);
    p.Render(2 * 44100);
    ASSERT_FLOAT_EQ(p.player.FadeLevel(MusicPiece::kTitle), 1.0f);
    p.player.Play(MusicPiece::kTemple);
    p.player.Pump();  // the new piece opens

    struct Step {
        int ms;
        float title, temple;
    };
    const Step timeline[] = {
        {250, 0.75f, 0.25f}, {500, 0.5f, 0.5f}, {750, 0.25f, 0.75f}, {1000, 0.0f, 1.0f}, {1500, 0.0f, 1.0f},
    };
    int at = 0;
    for (const Step& s : timeline) {
        const std::vector<int32_t> out = p.Render((s.ms - at) * kMs);
        at = s.ms;
        EXPECT_NEAR(p.player.FadeLevel(MusicPiece::kTitle), s.title, 0.01f) << s.ms << " ms";
        EXPECT_NEAR(p.player.FadeLevel(MusicPiece::kTemple), s.temple, 0.01f) << s.ms << " ms";
        EXPECT_GT(RmsOf(out), 300.0) << "music all through the fade, " << s.ms << " ms";
    }
    p.player.Pump();
    EXPECT_EQ(p.player.VoiceCount(), 1u) << "the faded piece is let go";
    EXPECT_EQ(p.player.Current(), MusicPiece::kTemple);

    // The same piece asked for again (the level-up panel over a world) goes on.
    p.player.Play(MusicPiece::kTemple);
    p.Render(100 * kMs);
    EXPECT_EQ(p.player.VoiceCount(), 1u);
    EXPECT_FLOAT_EQ(p.player.FadeLevel(MusicPiece::kTemple), 1.0f);
}

TEST(Music, ACueHandsOverToThePieceThatFollowsIt) {
    PumpedPlayer p;
    p.player.Play(MusicPiece::kWorldComplete);
    MusicStream probe;
    ASSERT_TRUE(probe.Open(GamePath(InfoOf(MusicPiece::kWorldComplete).mFile), false));
    const int length = static_cast<int>(probe.Length());
    EXPECT_LT(length, 15 * 44100) << "a cue is short";
    const std::vector<int32_t> cue = p.Render(length + 100 * kMs);
    EXPECT_GT(RmsOf(cue, 0, 2 * 44100), 300.0);
    EXPECT_EQ(p.player.Current(), MusicPiece::kTemple);
    const std::vector<int32_t> after = p.Render(2 * 44100);
    EXPECT_GT(RmsOf(after, 44100), 300.0) << "the temple theme took over";
}

TEST(Music, VolumeZeroDecodesNothingAndMixesNothing) {
    PumpedPlayer p;
    p.player.SetVolume(0.0f);
    p.player.Play(MusicPiece::kWorld1);
    const std::vector<int32_t> out = p.Render(44100);
    EXPECT_EQ(RmsOf(out), 0.0);
    EXPECT_EQ(p.player.VoiceCount(), 0u);
    EXPECT_EQ(p.player.MostBuffered(), 0) << "not one frame decoded";

    // Raised again, the piece that was asked for comes in.
    p.player.SetVolume(0.5f);
    EXPECT_GT(RmsOf(p.Render(2 * 44100), 44100 * 2), 150.0);
    // And down to 0 while it plays: silent at once, the stream let go.
    p.player.SetVolume(0.0f);
    EXPECT_EQ(RmsOf(p.Render(4410)), 0.0);
    EXPECT_EQ(p.player.VoiceCount(), 0u);
}

TEST(Music, AudioAtMusicVolumeZeroMixesNoMusicIntoTheOutput) {
    Audio audio;
    audio.SetDeviceFactory(FakeFactory());
    audio.Init("");
    ASSERT_TRUE(audio.HasDevice());
    audio.SetMusicVolume(0.0f);
    audio.PlayMusic(MusicPiece::kTitle);
    std::vector<int16_t> out(2 * 4410);
    int loud = 0;
    for (int i = 0; i < 20; ++i) {
        audio.GetMixer().Render(out.data(), 4410);
        for (int16_t s : out) loud += s != 0;
    }
    EXPECT_EQ(loud, 0);
    EXPECT_EQ(audio.GetMusicPlayer().MostBuffered(), 0);
    audio.Shutdown();
}

TEST(Music, PausedItStepsBackTenDecibelsAndWithoutFocusItHolds) {
    PumpedPlayer p;
    p.player.Play(MusicPiece::kWorld3);
    p.Render(2 * 44100);
    const double full = RmsOf(p.Render(44100));
    p.player.SetDucked(true);
    p.Render(300 * kMs);  // past the ramp
    const double ducked = RmsOf(p.Render(44100));
    // The piece's own level moves a little from second to second.
    EXPECT_NEAR(20 * std::log10(ducked / full), -10.0, 3.0);

    p.player.SetActive(false);
    EXPECT_EQ(RmsOf(p.Render(44100)), 0.0) << "silent without the focus";
    p.player.SetActive(true);
    EXPECT_GT(RmsOf(p.Render(44100)), 0.0);
}

TEST(Music, StreamingNeverHoldsMoreThanItsLookAhead) {
    MusicStream stream;
    ASSERT_TRUE(stream.Open(GamePath("Music/World5.ogg"), true));
    EXPECT_EQ(stream.FramesDecoded(), 0u) << "opening decodes nothing";
    uint64_t taken = 0;
    // The mixer takes blocks of changing size; the decoder tops up in between.
    const int blocks[] = {1, 256, 4410, 17, 13230, 999, 512};
    for (int round = 0; round < 200; ++round) {
        stream.Fill();
        ASSERT_LE(stream.Buffered(), MusicStream::kLookAheadFrames);
        ASSERT_EQ(stream.FramesDecoded() - taken, static_cast<uint64_t>(stream.Buffered()));
        taken += static_cast<uint64_t>(stream.Skip(blocks[round % 7]));
    }
    EXPECT_EQ(stream.MostBuffered(), MusicStream::kLookAheadFrames);

    PumpedPlayer p;
    p.player.Play(MusicPiece::kTitle);
    p.Render(3 * 44100);
    EXPECT_LE(p.player.MostBuffered(), MusicStream::kLookAheadFrames);
}

// A file missing, not Ogg at all, cut short or damaged in its middle: one log
// line names it, that piece is silent, the game's other pieces still play.
TEST(Music, ABrokenPieceIsLoggedOnceAndStaysSilent) {
    const std::vector<uint8_t> good = ReadFile(GamePath("Music/World2.ogg"));
    ASSERT_GT(good.size(), 100000u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // empty: no file at all
    };
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> garbled = good;
    for (size_t i = good.size() / 3; i < good.size() / 3 + 4000; ++i) garbled[i] = static_cast<uint8_t>(i * 7);
    const Case cases[] = {
        {"missing", {}},
        {"not ogg", std::vector<uint8_t>(5000, 0x41)},
        {"cut short", cut},
        {"garbled middle", garbled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (!c.bytes.empty()) WriteFile(dir.File("World2.ogg"), c.bytes);
        LogCapture log;
        PumpedPlayer p([&](const std::string& name) {
            if (name == InfoOf(MusicPiece::kWorld2).mFile) return dir.File("World2.ogg");
            return GamePath(name);
        });
        p.player.Play(MusicPiece::kWorld2);
        // Every page is checked at open: even damage deep inside is refused
        // before a frame plays.
        const std::vector<int32_t> out = p.Render(2 * 44100);
        p.player.Play(MusicPiece::kTitle);
        p.player.Play(MusicPiece::kWorld2);  // asked for again: no second line
        p.Render(44100);
        const std::string text = log.Take();
        const size_t first = text.find("Music: Music\\World2.ogg: ");
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.find("Music\\World2.ogg", first + 10), std::string::npos) << "logged once: " << text;
        EXPECT_EQ(RmsOf(out), 0.0);
        p.player.Pump();
        EXPECT_EQ(p.player.VoiceCount(), 0u) << "that piece stays silent";

        p.player.Play(MusicPiece::kTemple);
        EXPECT_GT(RmsOf(p.Render(2 * 44100), 44100 * 2), 300.0) << "the other pieces still play";
    }
}
