/*
 * Clips a polygon against the four sides of a rectangle in turn. Clip runs ClipEdge once per side
 * with a signed distance, and Lerp makes the new vertex wherever an edge crosses that side. The
 * passes alternate between polygon and the member mScratch, and with four of them the result ends
 * up back in polygon.
 */
#include "graphics/PolygonClipper.h"

#include <cstddef>

uint32_t PolygonClipper::LerpColor(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = (float)((a >> shift) & 0xFF), cb = (float)((b >> shift) & 0xFF);
        // Truncated, not rounded: halfway from 0 to 255 gives 127.
        int v = (int)(ca + (cb - ca) * t);
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        out |= (uint32_t)v << shift;
    }
    return out;
}

PolygonClipper::Vertex PolygonClipper::Lerp(const Vertex& a, const Vertex& b, float t) {
    Vertex r;
    r.x = a.x + (b.x - a.x) * t;
    r.y = a.y + (b.y - a.y) * t;
    r.z = a.z + (b.z - a.z) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    r.color = a.color == b.color ? a.color : LerpColor(a.color, b.color, t);
    return r;
}

namespace {

// One clipping edge: keeps the side where Distance >= 0.
template <typename Distance>
void ClipEdge(const std::vector<PolygonClipper::Vertex>& in, std::vector<PolygonClipper::Vertex>& out, Distance d) {
    // in and out must be different vectors, or the input would be lost here.
    out.clear();
    const size_t n = in.size();
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) {
        const PolygonClipper::Vertex& cur = in[i];
        const PolygonClipper::Vertex& next = in[(i + 1) % n];
        float dc = d(cur), dn = d(next);
        if (dc >= 0) out.push_back(cur);
        // One distance is negative and the other is not, so dc - dn is never zero: dc = 2 and dn =
        // -6 cut at t = 0.25.
        if ((dc >= 0) != (dn >= 0)) out.push_back(PolygonClipper::Lerp(cur, next, dc / (dc - dn)));
    }
}

}  // namespace

void PolygonClipper::Clip(std::vector<Vertex>& polygon, float left, float top, float right, float bottom) {
    ClipEdge(polygon, mScratch, [left](const Vertex& v) { return v.x - left; });
    ClipEdge(mScratch, polygon, [top](const Vertex& v) { return v.y - top; });
    ClipEdge(polygon, mScratch, [right](const Vertex& v) { return right - v.x; });
    ClipEdge(mScratch, polygon, [bottom](const Vertex& v) { return bottom - v.y; });
}
