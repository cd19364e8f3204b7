// Cost of one chain tick on a busy track, and of sampling a board's track.
// The whole board update must stay under 50 us (20,000 updates a second for
// fast bot runs); the chain of one track should take a small part of that.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/Glorb.h"
#include "game/Track.h"
#include "game/TrackHost.h"
#include "game/WaveRecord.h"

namespace {

// A winding path of about 3,500 units across the play field.
const char* kPath =
    "%%Note:;\t-50 480 m;\t200 620 600 620 750 480 c;\t900 340 600 300 400 320 c;"
    "\t200 340 -50 300 100 180 c;\t250 60 600 60 700 150 c;\t800 240 700 300 600 280 y;";

struct BusyHost : TrackHost {
    unsigned state = 99;
    int RandomInt(int n) override {
        state = state * 1103515245u + 12345u;
        return n > 0 ? static_cast<int>((state >> 16) % static_cast<unsigned>(n)) : 0;
    }
    float RandomFloat() override { return static_cast<float>(RandomInt(10001)) / 10000.0f; }
};

void BM_TrackTickWithShots(benchmark::State& state) {
    BusyHost host;
    auto track = std::make_unique<Track>(&host);
    track->mSpline.LoadPath(kPath);
    track->BuildSamples(32.0f, 1058.0f, 0.6f, 0.25f);
    WaveRecord wave;
    wave.Count = 40;
    wave.Delay_Ticks = 0;
    wave.Max_Same_Type_Chain = 2;
    wave.Same_Type_Probability = 0.5f;
    track->AddWave(wave);
    long tick = 0;
    for (auto _ : state) {
        track->Update();
        if (++tick % 9 == 0 && !track->Balls().empty()) {
            Glorb* target = track->Balls()[host.RandomInt(static_cast<int>(track->Balls().size()))];
            auto shot = std::make_unique<Glorb>();
            shot->mColour = target->mIsPusher ? 0 : target->mColour;
            shot->mX = target->mX + 10.0f;
            shot->mY = target->mY + 10.0f;
            track->TryInsert(std::move(shot));  // a refused shot comes back and is dropped
        }
        if (track->Lost() || tick % 20000 == 0) {
            state.PauseTiming();
            track = std::make_unique<Track>(&host);
            track->mSpline.LoadPath(kPath);
            track->BuildSamples(32.0f, 1058.0f, 0.6f, 0.25f);
            track->AddWave(wave);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TrackTickWithShots);

void BM_BuildSamples(benchmark::State& state) {
    for (auto _ : state) {
        Track track;
        track.mSpline.LoadPath(kPath);
        track.BuildSamples(53.0f, 2888.0f, 1.0f, 0.25f);
        benchmark::DoNotOptimize(track.mSampleCount);
    }
}
BENCHMARK(BM_BuildSamples)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
