// Shared pieces of the board generators: the layout file a board reads
// ("Levels\<Theme>\Layout.xml", format in src/game/BoardLayout.h) and the
// groove a track is drawn with.
#pragma once

#include "Gen.h"
#include "Track.h"

#include <string>
#include <vector>

namespace gen {

struct BoardSpan {
    double from, to;
};

struct BoardPlace {
    std::string picture;
    double x = 0, y = 0;
};

struct BoardPiece {
    BoardPlace place;              // by its top-left corner
    std::vector<BoardSpan> above;  // stretches of track 0 drawn over it
};

struct BoardTrackData {
    std::string file;    // "Levels\Theme\Track0.txt"
    bool knots = false;  // a knot list rather than a path text
    std::vector<BoardSpan> covered, preferred;
    BoardPlace creature;  // by its centre
};

std::string boardLayoutText(const std::string& background, const std::vector<BoardTrackData>& tracks,
                            const std::vector<BoardPiece>& pieces);

// Writes the track file (path text or knot list) and the layout file.
void saveBoardTrack(const BoardTrackData& data, const Track& track);

// One band of a groove: stroked along the track at an offset, in a colour.
struct GrooveBand {
    double width, dx, dy;
    Rgb colour;
    double alpha = 1.0;
};
// Round ends suit a groove that ends in the open; a piece cut from a
// groove (a deck, a log) wants square ends.
void grooveBands(cairo_t* cr, const Track& t, double d0, double d1, const std::vector<GrooveBand>& bands, double ox = 0,
                 double oy = 0, bool roundEnds = true);

// True when (x, y) keeps `margin` clear of the track and of the given point.
bool clearOfTrack(const Track& t, double x, double y, double margin);

}  // namespace gen
