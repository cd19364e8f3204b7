// Updates per second of Aqua played by the automatic player with drawing
// off: the cost of one board tick (tracks, shots, launcher) plus the bot's
// thinking. Target: at least 20,000 updates a second (under 50 us each), so
// bot runs tune levels a hundred times faster than real time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/Random.h"
#include "gadgets/GadgetManager.h"
#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/Board_Aqua.h"
#include "game/Bot.h"
#include "input/MouseButton.h"
#include "platform/DataPath.h"
#include "screens/Game.h"

namespace {

// The game's data lies in "game" beside the benchmark programs.
void FindData() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) DataPath::Shared().SetRoot((self.parent_path() / "game").string());
}

struct Session {
    Game game;
    Board* board = nullptr;
    Bot bot;
    bool pressed = false;

    void NewBoard() {
        if (board != nullptr) {
            game.Children()->Remove(board);
            delete board;
        }
        game.Model().mLives = Journey::kStartLives;
        game.mGameOver = false;
        game.ResumeLevel();
        game.Model().StartLevelProgress();
        board = new Board_Aqua(&game);
        game.mBoard = board;
        game.AddChild(board);
        board->LoadLevel("Aqua");
        board->BuildTitle();
        board->BeginPlay();
    }

    void Step() {
        if (pressed) {
            board->OnMouseUp(static_cast<int>(board->AimX()), 300, kMouseLeft);
            pressed = false;
        } else {
            Bot::Action action = bot.Think(*board);
            if (action.move) board->OnMouseMove(static_cast<int>(action.x), 300);
            if (action.swap) board->OnMouseDown(static_cast<int>(board->AimX()), 300, kMouseRight);
            if (action.fire) {
                board->OnMouseDown(static_cast<int>(board->AimX()), 300, kMouseLeft);
                pressed = true;
            }
        }
        board->Update();
        game.Update();
        if (board->State().mFinished || game.mLevelsWon > 0 || game.mNextLevelDelay >= 0) {
            game.mLevelsWon = 0;
            game.mNextLevelDelay = -1;
            game.mGameOverTimer = -1;
            NewBoard();
        }
    }
};

void BM_AquaBotUpdate(benchmark::State& state) {
    FindData();
    ResourceCache::BuiltIn().SetPicturesEnabled(false);
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
    Random::Shared().Seed(7);
    Session session;
    session.NewBoard();
    // Past the start delay and the first waves, into steady play.
    for (int i = 0; i < 2000; ++i) session.Step();
    for (auto _ : state) session.Step();
    state.counters["launched"] = static_cast<double>(session.game.mTotalLaunched);
    state.counters["popped"] = static_cast<double>(session.game.mTotalPopped);
    state.counters["updates_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AquaBotUpdate)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
