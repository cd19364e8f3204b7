#include "core/Polygon.h"

#include <cstddef>

using std::size_t;

namespace {
float Side(const Polygon::Vertex& a, const Polygon::Vertex& b, const Polygon::Vertex& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside (or on an edge): the three edge tests share a sign, 0 counting as
// non-negative.
bool Inside(const Polygon::Vertex& p, const Polygon::Vertex& a, const Polygon::Vertex& b, const Polygon::Vertex& c) {
    float d1 = Side(a, b, p);
    float d2 = Side(b, c, p);
    float d3 = Side(c, a, p);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}
}  // namespace

void Polygon::Triangulate() {
    mPieces.clear();
    const int n = static_cast<int>(mVertices.size());
    if (n < 3) return;

    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& a = mVertices[static_cast<size_t>(i)];
        const Vertex& b = mVertices[static_cast<size_t>((i + 1) % n)];
        sum += a.x * b.y - b.x * a.y;
    }
    // Walk the outline so that convex corners turn with a non-negative cross
    // product; those are the ear candidates.
    std::vector<int> order;
    for (int i = 0; i < n; ++i) order.push_back(sum < 0 ? n - 1 - i : i);

    bool clipped = true;
    while (order.size() > 3 && clipped) {
        clipped = false;
        for (size_t i = 0; i < order.size() && order.size() > 3;) {
            const size_t m = order.size();
            int prev = order[(i + m - 1) % m];
            int cur = order[i];
            int next = order[(i + 1) % m];
            const Vertex& p = mVertices[static_cast<size_t>(prev)];
            const Vertex& c = mVertices[static_cast<size_t>(cur)];
            const Vertex& q = mVertices[static_cast<size_t>(next)];
            bool ear = (q.y - c.y) * (c.x - p.x) - (c.y - p.y) * (q.x - c.x) >= 0;
            for (size_t j = 0; ear && j < m; ++j) {
                // The corner's own three vertices (with wrap-around) are not tested.
                if (j == i || j == (i + 1) % m || j == (i + m - 1) % m) continue;
                if (Inside(mVertices[static_cast<size_t>(order[j])], p, c, q)) ear = false;
            }
            if (ear) {
                mPieces.push_back({prev, cur, next});
                order.erase(order.begin() + static_cast<long>(i));
                clipped = true;
                ++i;  // go on with position i + 1 of the shortened order
            } else {
                ++i;
            }
        }
    }
    mPieces.push_back(order);
}
