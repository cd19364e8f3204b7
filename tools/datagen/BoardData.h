// Shared drawing helpers of the board generators: a groove drawn as bands
// and the test for a place clear of a track. (The layout file's one writer
// is in BoardArt.h.)
#pragma once

#include "Gen.h"
#include "Track.h"

#include <string>
#include <vector>

namespace gen {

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
