#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class XMLTag;

// The scenery and track layout of one board, written by the data generator
// beside the board's pictures ("Levels\<Theme>\Layout.xml") so the art and
// the rules read the same numbers. Distances are along a track (0 at its
// entry); positions are in the 800 x 600 board.
//
//   <BoardLayout sizeClass="1" layered="1">
//     <Background picture="Levels\Aqua\Background"/>
//     <Track path="Levels\Aqua\Track0.txt">          one per track, in order
//                                                   (index="0": the creature and
//                                                   fuse offset it uses; default
//                                                   its place in the order;
//                                                   fuseOffset="-4": that extra
//                                                   turn of the fuse's bomb, in
//                                                   degrees)
//       <Covered from="2070" to="2240"/>            balls here cannot be hit
//       <Preferred from="0" to="900"/>              colour picks favour these
//       <Creature picture="Levels\Aqua\Enemy" x="635" y="347"/>   centred
//     </Track>
//     <Piece picture="Levels\Aqua\Bridge" x="229" y="311.51">   top-left
//       <Above track="0" from="1200" to="1600"/>
//     </Piece>
//     <Piece picture="Levels\Aqua\Foreground1" x="95" y="181"/>
//     <Life picture="Levels\Aqua\Bubble" motion="rise" count="5"
//           x="620" y="250" w="110" h="130" speed="0.5"/>
//     <Overlay picture="Levels\Movies\Bridge" x="300" y="120"/>   top-left
//   </BoardLayout>
//
// sizeClass is the size of the balls (0 small, 1 middle, 2 large: their
// spacing, hit distance and the launcher's size); layered="1" draws the
// chain between the pieces ball by ball (Board::DrawLayered) instead of
// under all of them. Each is left to the board when the file does not say.
//
// A track is given either by a path text (path=) or by a knot list
// (knots="Levels\Forest\Track0.txt": x y pairs, joined by the spline);
// when both are given the knot list is used.
//
// Pieces are drawn in file order over the balls. An Above range splits the
// chain's drawing at that piece: a ball whose distance lies in one of the
// piece's ranges (ends included) is drawn after the piece, on top of it; a
// ball that no range claims is drawn before the first piece. When several
// pieces claim a ball, the last one wins. So stretches that run under two
// bridges while the rest runs over both are the complement ranges on the
// later bridge (a range reaching past the track's length runs to its hole).
// Every element and attribute is optional; unknown ones are ignored (names
// in any letter case).
//
// Two tracks that end in one hole share its creature: the second gives the
// first's index and no Creature of its own.
//
// An Overlay is drawn after the whole play field (the chain, the shots, the
// launcher and the falling bonuses), under the floating texts only; the
// stretch of track it hides is a Covered range of that track.
//
// A Life element puts `count` small moving copies of a picture on the
// board (BoardLife moves them): "rise" floats them up and starts them again
// at the bottom, "drift" swims them from side to side, turning at the ends.
// Each picture stays whole inside its area (x, y, w, h: top-left and size),
// so the generator keeps areas clear of the lanes.
class BoardLayout {
public:
    struct Span {
        int track = 0;
        float from = 0.0f, to = 0.0f;
    };
    struct Picture {
        std::string path;
        float x = 0.0f, y = 0.0f;
    };
    struct TrackLayout {
        std::string path;
        std::string knots;  // a knot list instead of a path text
        std::vector<std::pair<int, int>> covered;
        std::vector<std::pair<int, int>> preferred;
        Picture creature;  // empty path: none
        int index = -1;    // creature and fuse offset; -1: its place in the order
        std::optional<float> fuseOffset;
    };
    struct Piece {
        Picture picture;
        std::vector<Span> above;
    };
    struct Life {
        Picture picture;     // x, y: the area's top-left
        std::string motion;  // "rise" or "drift"
        int count = 1;
        float w = 0.0f, h = 0.0f;
        float speed = 0.5f;  // pixels per update
    };

    // Reads the layout file (a data path); false when it is missing or does
    // not parse, leaving the layout empty.
    bool Load(const std::string& path);
    // Reads the layout from its text; false when it does not parse.
    bool Parse(const std::string& text);

    // The drawing pass of a ball: the index of the last piece that draws it
    // on top, or -1 when it goes under every piece.
    int PassOf(int track, float distance) const;

    std::optional<int> mSizeClass;  // 0 to 2
    std::optional<bool> mLayered;
    std::string mBackground;
    std::vector<TrackLayout> mTracks;
    std::vector<Piece> mPieces;
    std::vector<Life> mLife;
    std::vector<Picture> mOverlays;  // by the top-left corner

private:
    void Read(const XMLTag& root);
};
