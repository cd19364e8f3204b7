#pragma once

class Board;
class CheckedReader;
class IOBuffer;

// A board's part of a saved journey: its timers and flags, every track's
// chain (TrackBlock), the shots in flight, the hole creatures' fuses, the
// falling bonuses and the launcher with its two balls. Read expects the board
// of the same level already built (tracks and creatures from its layout) and
// refuses a block whose track or creature count differs from the board's,
// whose shot or bonus kinds are unknown, or whose counts cannot fit the bytes
// left. On refusal the board may be half restored and must be thrown away.
class BoardBlock {
public:
    static constexpr int kMaxShots = 64;
    static constexpr int kMaxBonuses = 256;
    static constexpr int kMaxFusePoints = 100000;

    static void Write(const Board& board, IOBuffer& out);
    static bool Read(Board& board, CheckedReader& in);
};
