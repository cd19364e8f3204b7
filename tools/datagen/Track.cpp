/*
 * Turns a list of knots into a smooth chain of cubic curves, then walks the chain to place samples
 * one unit apart, so that a distance along the track serves as an index into them. Both ways of
 * building a track finish with sample(), which must run once, after the pieces are final.
 * Position, angle and drawing queries read the samples, while the text writers read the pieces or
 * the original knots.
 */
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gen {

namespace {

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Pt bez(const Piece& p, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p.p0.x + b * p.p1.x + c * p.p2.x + d * p.p3.x, a * p.p0.y + b * p.p1.y + c * p.p2.y + d * p.p3.y};
}

// The fixed four decimals guarantee a point, so trimming zeros can't damage whole numbers:
// 100.0000 becomes "100." and then "100". A tiny negative value would end as "-0", hence the last
// check.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

// Needs at least two knots, since sample() reads the first point of the first piece.
Track::Track(const std::vector<Pt>& k) {
    size_t n = k.size();
    std::vector<Pt> tan(n);
    for (size_t i = 0; i < n; ++i) {
        const Pt& a = k[i == 0 ? 0 : i - 1];
        const Pt& b = k[i + 1 < n ? i + 1 : n - 1];
        // An inner knot's neighbours are two intervals apart, so their difference is halved; an
        // end knot has one neighbour and keeps it whole. For x = 0, 10, 40 the middle tangent is
        // 20.
        double f = (i == 0 || i + 1 == n) ? 1.0 : 0.5;
        tan[i] = {(b.x - a.x) * f, (b.y - a.y) * f};
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        Piece p;
        p.p0 = k[i];
        p.p3 = k[i + 1];
        p.p1 = {k[i].x + tan[i].x / 3, k[i].y + tan[i].y / 3};
        p.p2 = {k[i + 1].x - tan[i + 1].x / 3, k[i + 1].y - tan[i + 1].y / 3};
        // The outer handles collapse onto the end knots, because the 'v' and 'y' forms in
        // pathText() leave that control point out. With just two knots the single piece takes 'v'.
        if (i == 0) {
            p.op = 'v';
            p.p1 = p.p0;  // first control point on the current point
        } else if (i + 2 == n) {
            p.op = 'y';
            p.p2 = p.p3;  // second control point on the end point
        }
        mPieces.push_back(p);
    }
    mKnots = k;
    sample();
}

// Tangents come from a forward sweep into g and a backward sweep into d, so knots further along
// also have an influence. For two knots at 0 and 8, g is 6 and 4.5, and d is 4.875 and 4.5. At
// least two knots are needed, or n - 1 wraps or leaves no piece.
Track Track::fromKnots(const std::vector<Pt>& k) {
    Track t;
    t.mKnots = k;
    const size_t n = k.size();
    const size_t m = n - 1;
    std::vector<Pt> g(n), d(n);
    auto f = [&](double Pt::*c) {
        g[0].*c = 3 * (k[1].*c - k[0].*c) / 4;
        for (size_t i = 1; i < m; ++i) g[i].*c = (3 * (k[i + 1].*c - k[i - 1].*c) - g[i - 1].*c) / 4;
        g[m].*c = (3 * (k[m].*c - k[m - 1].*c) - g[m - 1].*c) / 4;
        d[m].*c = g[m].*c;
        for (size_t i = m; i-- > 0;) d[i].*c = g[i].*c - d[i + 1].*c / 4;
    };
    f(&Pt::x);
    f(&Pt::y);
    for (size_t i = 0; i < m; ++i) {
        Piece p;
        p.p0 = k[i];
        p.p3 = k[i + 1];
        p.p1 = {k[i].x + d[i].x / 3, k[i].y + d[i].y / 3};
        p.p2 = {k[i + 1].x - d[i + 1].x / 3, k[i + 1].y - d[i + 1].y / 3};
        t.mPieces.push_back(p);
    }
    t.sample();
    return t;
}

std::string Track::knotText() const {
    std::string s;
    for (const Pt& p : mKnots) s += num(p.x) + " " + num(p.y) + "\r\n";
    return s;
}

void Track::sample() {
    // samples one unit apart (straight-line), like the game's resampling
    std::vector<Pt> dense;
    // Later pieces skip i = 0, as it repeats the end point of the piece before.
    for (const Piece& p : mPieces)
        for (int i = (dense.empty() ? 0 : 1); i <= 2000; ++i) dense.push_back(bez(p, i / 2000.0));
    mSamples.push_back(dense.front());
    Pt last = dense.front();
    for (size_t i = 1; i < dense.size(); ++i) {
        double dx = dense[i].x - last.x, dy = dense[i].y - last.y;
        double d = std::sqrt(dx * dx + dy * dy);
        if (d >= 1.0) {
            // step back onto the unit circle between the two dense points
            const Pt& a = dense[i - 1];
            double ax = a.x - last.x, ay = a.y - last.y;
            double lo = 0, hi = 1;
            // Bisection narrows in on the crossing; hi stays on the far side, so it is the value
            // used.
            for (int it = 0; it < 30; ++it) {
                double m = (lo + hi) / 2;
                double x = ax + (dense[i].x - a.x) * m, y = ay + (dense[i].y - a.y) * m;
                (x * x + y * y >= 1.0 ? hi : lo) = m;
            }
            last = {a.x + (dense[i].x - a.x) * hi, a.y + (dense[i].y - a.y) * hi};
            mSamples.push_back(last);
            --i;  // the same dense point may be more than a unit further still
        }
    }
    // The end point is added whatever gap remains, so the last interval may be shorter than a
    // unit.
    mSamples.push_back(dense.back());
}

// Heights are flipped with 600 - y, so a knot at y = -40 is written as 640. knotText() keeps y
// unflipped.
std::string Track::pathText() const {
    std::string s = "%%Note:\r";
    const Pt& a = mPieces.front().p0;
    s += num(a.x) + " " + num(600 - a.y) + " m\r";
    for (const Piece& p : mPieces) {
        auto f = [](const Pt& q) { return num(q.x) + " " + num(600 - q.y); };
        if (p.op == 'v') s += f(p.p2) + " " + f(p.p3) + " v\r";
        else if (p.op == 'y') s += f(p.p1) + " " + f(p.p3) + " y\r";
        else s += f(p.p1) + " " + f(p.p2) + " " + f(p.p3) + " c\r";
    }
    return s;
}

// The whole part picks the sample and the fraction blends towards the next: 12.25 lies a quarter
// of the way from sample 12 to 13. Distances beyond either end give the end point.
Pt Track::at(double d) const {
    if (d <= 0) return mSamples.front();
    size_t i = size_t(d);
    if (i + 1 >= mSamples.size()) return mSamples.back();
    double f = d - double(i);
    return {mSamples[i].x + (mSamples[i + 1].x - mSamples[i].x) * f,
            mSamples[i].y + (mSamples[i + 1].y - mSamples[i].y) * f};
}

// Measured across four units to smooth out sample steps; at the ends at() clamps, so the span
// shrinks to about two.
double Track::angleAt(double d) const {
    Pt a = at(d - 2), b = at(d + 2);
    return std::atan2(b.y - a.y, b.x - a.x);
}

void Track::addPath(cairo_t* cr, double d0, double d1, double ox, double oy) const {
    d0 = std::max(0.0, d0);
    d1 = std::min(length(), d1);
    bool first = true;
    for (double d = d0; d <= d1; d += 2.0) {
        Pt p = at(d);
        if (first) cairo_move_to(cr, p.x - ox, p.y - oy);
        else cairo_line_to(cr, p.x - ox, p.y - oy);
        first = false;
    }
    // Steps of two can miss d1: from 0 to 151 the loop stops at 150, and this line closes the gap.
    Pt e = at(d1);
    cairo_line_to(cr, e.x - ox, e.y - oy);
}

}  // namespace gen
