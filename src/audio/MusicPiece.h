#pragma once

// The pieces of the soundtrack, the screen asks for one (title and menus,
// temple, a world's boards) or for a cue that plays once (a world complete,
// the journey won) and then hands over to the piece that follows it.
enum class MusicPiece {
    kNone,  // silence
    kTitle,
    kTemple,
    kWorld1,
    kWorld2,
    kWorld3,
    kWorld4,
    kWorld5,
    kWorldComplete,
    kYouWin,
};

struct MusicPieceInfo {
    const char* mFile;    // data name of the Ogg Vorbis file
    bool mLoops;          // a loop plays until another piece is asked for
    MusicPiece mThen;     // a cue's follower (kNone: silence)
};

// The table row of a piece (kNone gives an empty file name).
const MusicPieceInfo& InfoOf(MusicPiece piece);
// The loop of a world, 0 to 4 (out-of-range numbers are clamped).
MusicPiece WorldMusic(int world);
