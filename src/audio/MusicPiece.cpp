#include "audio/MusicPiece.h"

#include <algorithm>
#include <iterator>

namespace {
const MusicPieceInfo kPieces[] = {
    {"", false, MusicPiece::kNone},
    {"Music\\Title.ogg", true, MusicPiece::kNone},
    {"Music\\Temple.ogg", true, MusicPiece::kNone},
    {"Music\\World1.ogg", true, MusicPiece::kNone},
    {"Music\\World2.ogg", true, MusicPiece::kNone},
    {"Music\\World3.ogg", true, MusicPiece::kNone},
    {"Music\\World4.ogg", true, MusicPiece::kNone},
    {"Music\\World5.ogg", true, MusicPiece::kNone},
    // A world complete plays over the temple, which takes over afterwards.
    {"Music\\WorldComplete.ogg", false, MusicPiece::kTemple},
    // The journey won, over the temple's last picture: its theme follows.
    {"Music\\YouWin.ogg", false, MusicPiece::kTemple},
};
}  // namespace

const MusicPieceInfo& InfoOf(MusicPiece piece) {
    const auto i = static_cast<size_t>(piece);
    return i < std::size(kPieces) ? kPieces[i] : kPieces[0];
}

MusicPiece WorldMusic(int world) {
    return static_cast<MusicPiece>(static_cast<int>(MusicPiece::kWorld1) + std::clamp(world, 0, 4));
}
