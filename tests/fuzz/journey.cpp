// Fuzz target: the saved journey ("Journey.SAV") read as a resume reads it:
// the version, the journey state, the temple's and the game's blocks and
// every rule across them, then, whatever the board flag says, the board's
// block on a one-track board with one hole creature (as Aqua's) when the
// file asks for one. An accepted journey is written again and must be
// accepted again the same way; then the journey's rules and the restored
// board run on from the accepted state.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/IOBuffer.h"
#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/Eater.h"
#include "journey/Journey.h"

namespace {

std::unique_ptr<Board> OneTrackBoard() {
    auto board = std::make_unique<Board>(nullptr);
    board->AddTrack("%%Note:;\t0 100 m;\t3000 100 l;");
    board->AddEater(new Eater(board.get(), "", 3000, 100));
    board->SetSizeClass(1);
    board->BeginPlay();
    return board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceCache::BuiltIn().SetPicturesEnabled(false);
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
    IOBuffer file;
    file.WriteBytes(data, static_cast<int>(size));
    file.SetPosition(0);
    std::unique_ptr<Board> board;
    Journey journey;
    const Journey::Resume result = journey.Read(file, [&]() -> Board* {
        board = OneTrackBoard();
        return board.get();
    });
    if (result == Journey::Resume::kNothing || result == Journey::Resume::kDamaged) return 0;

    IOBuffer again;
    journey.Write(again, result == Journey::Resume::kLevel);
    again.SetPosition(0);
    std::unique_ptr<Board> other;
    Journey back;
    std::string why;
    const Journey::Resume second = back.Read(
        again,
        [&]() -> Board* {
            other = OneTrackBoard();
            return other.get();
        },
        &why);
    if (second != result) {
        std::fprintf(stderr, "an accepted journey does not read back: %s\n", why.c_str());
        __builtin_trap();
    }
    // The restored board plays on, and the rules run from the accepted state
    // without any counter overflowing.
    if (other != nullptr)
        for (int i = 0; i < 3; ++i) other->Tick();
    back.AddScore(INT_MAX);
    back.AddProgress(INT_MAX);
    for (int stat = 0; stat < 8; ++stat) back.CountLevelStat(stat, INT_MAX);
    back.DoorCompleted();
    back.LoseLife();
    return 0;
}
