// Knot lists for tracks laid out as straight (or gently waving) runs joined
// by round turns; the Track's spline then passes through the knots.
#pragma once

#include "Track.h"

#include <cmath>
#include <vector>

namespace gen {

// Knots from the last knot to `to`, about `step` apart; `wave` bends the run
// sideways in whole half-waves about `waveLength` long (0 at both ends).
inline void runTo(std::vector<Pt>& knots, Pt to, double step = 30, double wave = 0, double waveLength = 160) {
    const Pt from = knots.back();
    const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    const int n = std::max(1, int(std::round(len / step)));
    const int halfWaves = std::max(1, int(std::round(len / (waveLength / 2))));
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        const double side = wave * std::sin(M_PI * halfWaves * t);
        knots.push_back({from.x + dx * t - dy / len * side, from.y + dy * t + dx / len * side});
    }
}

// Knots round a circle about (cx, cy) from angle a0 to a1 (radians, screen
// coordinates, y down), about `step` apart; the knot at a0 is not added.
inline void turn(std::vector<Pt>& knots, double cx, double cy, double r, double a0, double a1, double step = 30) {
    const int n = std::max(2, int(std::round(std::fabs(a1 - a0) * r / step)));
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        knots.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
}

}  // namespace gen
