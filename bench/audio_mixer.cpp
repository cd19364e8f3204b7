// Mixing cost: 32 voices at different pitches, one second of 44100 Hz stereo
// output per iteration. The budget is 1 % of one core, i.e. under 10 ms of
// CPU time per second of audio.
// With music: a world's loop streamed from the data tree (decoded on this
// thread, as the decoder's share counts too) under the rolling sound and a
// few effects, as in play; a crossfade doubles the decoding for a second.
// The budget is 3 % of a core, under 30 ms per second of audio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "audio/MusicPlayer.h"

namespace {

std::shared_ptr<SampleData> Tone(int channels, uint32_t rate, int frames) {
    auto d = std::make_shared<SampleData>();
    d->mChannels = channels;
    d->mRate = rate;
    d->mSamples.resize(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < d->mSamples.size(); ++i)
        d->mSamples[i] = static_cast<int16_t>(8000.0 * std::sin(0.03 * static_cast<double>(i)));
    return d;
}

void BM_Mix32VoicesOneSecond(benchmark::State& state) {
    Mixer mixer;
    // Long enough that no voice ends during a second, even at the highest pitch.
    const auto mono = Tone(1, 22050, 22050 * 4);
    const auto stereo = Tone(2, 44100, 44100 * 4);
    std::vector<std::unique_ptr<SoundBuffer>> voices;
    for (int i = 0; i < 32; ++i) {
        auto b = mixer.CreateBuffer(i % 2 ? stereo : mono);
        const double pitch = 0.5 + 1.5 * i / 31.0;  // 0.5 .. 2.0
        b->SetFrequency(static_cast<uint32_t>(b->Data()->mRate * pitch));
        b->SetVolume(-(i * 50));
        voices.push_back(std::move(b));
    }
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        for (auto& v : voices) {
            v->SetPosition(0);
            v->Play();
        }
        // The device asks in blocks of 1024 frames.
        for (int done = 0; done < 44100; done += 1024) {
            mixer.Render(out.data(), std::min(1024, 44100 - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
}

void MixWithMusic(benchmark::State& state, bool crossfade) {
    Mixer mixer;
    MusicPlayer music([](const std::string& name) {
        std::string native = name;
        for (char& c : native)
            if (c == '\\') c = '/';
        return std::string(GLORB_GAME_DIR) + "/" + native;
    });
    mixer.SetMusicBus(&music);
    music.Start(false);
    music.SetVolume(0.7f);
    music.Play(MusicPiece::kWorld1);
    const auto roll = Tone(1, 44100, 44100 * 2);
    const auto effect = Tone(1, 22050, 22050 * 4);
    std::vector<std::unique_ptr<SoundBuffer>> voices;
    for (int i = 0; i < 4; ++i) voices.push_back(mixer.CreateBuffer(i == 0 ? roll : effect));
    voices[0]->SetLooping(true);
    std::vector<int16_t> out(1024 * 2);
    bool other = false;
    for (auto _ : state) {
        if (crossfade) {
            music.Play(other ? MusicPiece::kWorld1 : MusicPiece::kWorld2);
            other = !other;
        }
        for (auto& v : voices) v->Play();
        for (int done = 0; done < 44100; done += 1024) {
            if (done % 4096 == 0) music.Pump();  // the decoder's pace: every 93 ms
            mixer.Render(out.data(), std::min(1024, 44100 - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    if (music.VoiceCount() == 0) state.SkipWithError("no music (is the data tree built?)");
    mixer.SetMusicBus(nullptr);
}

void BM_MixMusicAndEffectsOneSecond(benchmark::State& state) { MixWithMusic(state, false); }
void BM_MixMusicCrossfadeOneSecond(benchmark::State& state) { MixWithMusic(state, true); }

}  // namespace

BENCHMARK(BM_MixMusicAndEffectsOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixMusicCrossfadeOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);  // CPU column = ms per second of audio

BENCHMARK_MAIN();
