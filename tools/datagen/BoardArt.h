// Shared pieces of the board themes' art: the layout file the game reads,
// the groove a track runs in, the hole at its end, and placing scenery
// clear of the tracks.
#pragma once

#include "Gen.h"
#include "Track.h"

#include <string>
#include <vector>

namespace gen {

// What "Levels\<Theme>\Layout.xml" says: the numbers the art is drawn from
// and the game plays by.
struct LayoutSpan {
    double from = 0, to = 0;
};
struct LayoutTrack {
    std::string file;    // data path of the track file, with extension
    bool knots = false;  // a knot list instead of a path text
    std::vector<LayoutSpan> covered, preferred;
    std::string creature;  // picture centred at (cx, cy)
    double cx = 0, cy = 0;
    int index = -1;          // creature and fuse offset it uses (-1: its place in the file)
    double fuseOffset = 0;  // extra turn of the fuse's bomb at the creature (degrees)
};
struct LayoutAbove {
    int track = 0;
    double from = 0, to = 0;
};
struct LayoutPiece {
    std::string picture;  // top-left corner at (x, y)
    double x = 0, y = 0;
    std::vector<LayoutAbove> above;
};
// Small moving copies of a picture inside an area (top-left, size).
struct LayoutLife {
    std::string picture, motion;  // motion: "rise" or "drift"
    int count = 1;
    double x = 0, y = 0, w = 0, h = 0, speed = 0.5;
};
// A picture over the whole play field, by its top-left corner.
struct LayoutOverlay {
    std::string picture;
    double x = 0, y = 0;
};
struct BoardSpec {
    std::string background;
    std::vector<LayoutTrack> tracks;
    std::vector<LayoutPiece> pieces;
    std::vector<LayoutLife> life;
    std::vector<LayoutOverlay> overlays;
    int sizeClass = 0;     // ball size: 0 small, 1 middle, 2 large
    bool layered = false;  // the chain is drawn between the pieces, ball by ball
};
// The one writer of the layout file.
std::string layoutText(const BoardSpec& spec);

// How a groove looks: a rim, a darker channel and a light line along the
// channel's upper left side.
struct GrooveStyle {
    Rgb rim, rimShade, channel, channelLight;
    double width = 54;     // outer width of the rim
    double shadow = 0.12;  // drop shadow strength (0: none)
};
void groove(cairo_t* cr, const Track& t, double d0, double d1, const GrooveStyle& s, double ox = 0, double oy = 0);
// A dark round pit fading out at radius r.
void pit(cairo_t* cr, double x, double y, double r, const Rgb& dark);

// True when (x, y) lies more than r plus a groove's half width from every
// track (and from every point in `avoid` by its radius).
struct Circle {
    double x, y, r;
};
bool clearOfTracks(const std::vector<const Track*>& tracks, double x, double y, double r,
                   const std::vector<Circle>& avoid = {});

// The stretches of track `index` whose centre line lies under an opaque
// pixel of a piece drawn after the ball there (`pictures[i]` is the picture
// of `pieces[i]`, in drawing order). Balls there are out of sight, so the
// board declares them covered and they cannot be hit.
std::vector<LayoutSpan> hiddenStretches(const Track& t, int index, const std::vector<LayoutPiece>& pieces,
                                        const std::vector<const Image*>& pictures);

// Writes a theme's track (path text or knot list) and layout file.
void saveTrack(const LayoutTrack& spec, const Track& t);

// Leaf, shaded with a vein, pointing along angle a (radians) from (x, y).
void leaf(cairo_t* cr, double x, double y, double len, double wid, double a, const Rgb& c, double alpha = 1);

}  // namespace gen
