#pragma once

#include <cstdint>
#include <vector>

// Cuts convex polygons to a rectangle (Sutherland-Hodgman), interpolating
// position, texture coordinates and packed colour along the cut edges.
class PolygonClipper {
public:
    struct Vertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };

    // Clips against left (x >= left), top (y >= top), right (x <= right), bottom (y <= bottom),
    // in that order. The result replaces polygon; fewer than 3 vertices means nothing is left.
    void Clip(std::vector<Vertex>& polygon, float left, float top, float right, float bottom);

    static Vertex Lerp(const Vertex& a, const Vertex& b, float t);
    static uint32_t LerpColor(uint32_t a, uint32_t b, float t);

private:
    std::vector<Vertex> mScratch;
};
