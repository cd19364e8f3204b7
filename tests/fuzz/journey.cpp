// Fuzz target: the saved journey ("Journey.SAV"): the journey state, the
// temple's and the game's blocks, then the board's block on a one-track
// board with one hole creature (as Aqua's), read with every check the game
// makes. An accepted board block is written again, must read back, and the
// restored board plays on.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/CheckedReader.h"
#include "core/IOBuffer.h"
#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/Eater.h"
#include "journey/BoardBlock.h"
#include "journey/JourneyFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceCache::BuiltIn().SetPicturesEnabled(false);
    ResourceCache::BuiltIn().SetSoundsEnabled(false);
    IOBuffer file;
    file.WriteBytes(data, static_cast<int>(size));
    file.SetPosition(0);
    CheckedReader in(file);
    JourneyFile journey;
    if (!journey.Read(in) || !journey.mBoardPresent) return 0;
    Board board(nullptr);
    board.AddTrack("%%Note:;\t0 100 m;\t3000 100 l;");
    board.AddEater(new Eater(&board, "", 3000, 100));
    board.SetSizeClass(1);
    board.BeginPlay();
    if (!BoardBlock::Read(board, in)) return 0;
    IOBuffer again;
    BoardBlock::Write(board, again);
    again.SetPosition(0);
    CheckedReader back(again);
    Board other(nullptr);
    other.AddTrack("%%Note:;\t0 100 m;\t3000 100 l;");
    other.AddEater(new Eater(&other, "", 3000, 100));
    other.SetSizeClass(1);
    other.BeginPlay();
    if (!BoardBlock::Read(other, back)) {
        std::fprintf(stderr, "an accepted board block does not read back: %s\n", back.Why().c_str());
        __builtin_trap();
    }
    // The restored board plays on.
    for (int i = 0; i < 3; ++i) other.Tick();
    return 0;
}
