// A board track: cubic pieces through knots, written as a path text and
// sampled one unit of arc apart (the same way the game samples it).
#pragma once

#include "Gen.h"

#include <string>
#include <vector>

namespace gen {

struct Pt {
    double x = 0, y = 0;
};

struct Piece {
    Pt p0, p1, p2, p3;  // screen coordinates (y down)
    char op = 'c';      // 'v', 'c' or 'y' (how the path text writes it)
};

class Track {
public:
    // Smooth track through the knots (screen coordinates); the first piece is
    // written as a "v" line, the last as a "y" line, the rest as "c" lines.
    explicit Track(const std::vector<Pt>& knots);
    // Track through the knots joined the way the game joins a knot list (the
    // quick approximation of the natural spline: tangents from one forward
    // and one backward sweep with the factor 1/4).
    static Track fromKnots(const std::vector<Pt>& knots);
    // The knot list file of a knot track: one "x y" line per knot.
    std::string knotText() const;
    // "%%Note:" header and one line per piece; lines end with a bare CR (a
    // line feed would read as an empty line, which ends a path early).
    std::string pathText() const;
    const std::vector<Pt>& samples() const { return mSamples; }
    double length() const { return double(mSamples.size() - 1); }
    Pt at(double d) const;
    double angleAt(double d) const;  // direction of travel, radians
    // Adds the stretch [d0, d1] of the track to the current Cairo path.
    void addPath(cairo_t* cr, double d0, double d1, double ox = 0, double oy = 0) const;
    const std::vector<Piece>& pieces() const { return mPieces; }

private:
    Track() = default;
    void sample();
    std::vector<Pt> mKnots;
    std::vector<Piece> mPieces;
    std::vector<Pt> mSamples;
};

}  // namespace gen
