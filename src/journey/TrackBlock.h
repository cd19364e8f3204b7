#pragma once

#include <cstdint>

class CheckedReader;
class Glorb;
class IOBuffer;
class Track;

// The chain state of one track in a saved journey: marks and counters, the
// wave queue and the retired waves, every ball with its flags, the robots,
// segments and pending checks as ball indices, and the shot being inserted.
// The track's geometry is not saved; Read expects a track already built from
// the same layout (the level is rebuilt before its state is read).
//
// Read refuses anything that could send the game out of bounds: counts that
// the bytes left cannot hold, indices outside the ball list, a ball in two
// segments, colours that are neither a ball's (0..7) nor a robot's (-100 and
// below), floats that are not finite. On refusal the track is left empty.
class TrackBlock {
public:
    // Bytes of one ball record, and of a robot's extra fields before it.
    static constexpr int kBallBytes = 86;
    static constexpr int kRobotExtraBytes = 16;
    static constexpr int kWaveBytes = 41;
    static constexpr int kMaxBalls = 100000;
    static constexpr int kMaxWaves = 4096;

    static void Write(const Track& track, IOBuffer& out);
    static bool Read(Track& track, CheckedReader& in);

    // One ball's record; gap partners are written as indices into `track`'s
    // ball list (-1 when none or when track is null).
    static void WriteBall(const Glorb& ball, const Track* track, IOBuffer& out);
    // Reads a record into ball; gap indices come back in gapA and gapB.
    static void ReadBall(Glorb& ball, CheckedReader& in, int32_t& gapA, int32_t& gapB, int32_t ballCount);

private:
    static void ClearChain(Track& track);
};
