// The loader's own share of start-up: every resource of the catalogue read
// from the generated data tree, without a window or frames competing for the
// CPU. bench/startup_load.sh measures the whole start as a player sees it
// (target: under 1.5 s from launch to "Resources loaded").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/GlorbBurstersApp.h"
#include "audio/Audio.h"
#include "platform/AudioDevice.h"

namespace {

// Sounds are decoded only while a device is open; this one never plays.
class SilentDevice : public AudioDevice {
public:
    bool Open(AudioSource&) override { return true; }
    void Close() override {}
};

// Benchmarks are built without the tests' defines: the game folder is found
// beside the build's benchmark executables.
std::filesystem::path GameFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path() / "game";
}

void BM_LoadResources(benchmark::State& state) {
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(GameFolder());
    for (auto _ : state) {
        GlorbBurstersApp app;
        Audio::Instance().SetDeviceFactory([] { return std::make_unique<SilentDevice>(); });
        Audio::Instance().Init("");
        app.LoadResources();
        if (app.mLoadProgress.load() != GlorbBurstersApp::LoadSteps()) state.SkipWithError("loading stopped early");
    }
    std::filesystem::current_path(old);
}
BENCHMARK(BM_LoadResources)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
