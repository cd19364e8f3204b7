/*
 * Draws a groove as a list of coloured strokes along a track, and tells whether a point keeps its
 * distance from one.
 */
#include "BoardData.h"

#include <cmath>
#include <cstdio>

namespace gen {

void grooveBands(cairo_t* cr, const Track& t, double d0, double d1, const std::vector<GrooveBand>& bands, double ox,
                 double oy, bool roundEnds) {
    cairo_save(cr);
    cairo_set_line_cap(cr, roundEnds ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Bands paint over each other in list order, so wide ones must come before narrow ones.
    for (const GrooveBand& b : bands) {
        t.addPath(cr, d0, d1, ox - b.dx, oy - b.dy);
        setColour(cr, b.colour, b.alpha);
        cairo_set_line_width(cr, b.width);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The margin counts from the centre line, so callers include the groove's half width.
bool clearOfTrack(const Track& t, double x, double y, double margin) {
    for (double d = 0; d < t.length(); d += 6) {
        Pt p = t.at(d);
        if (std::hypot(p.x - x, p.y - y) < margin) return false;
    }
    return true;
}

}  // namespace gen
