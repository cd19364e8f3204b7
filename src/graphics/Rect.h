#pragma once

// An axis-aligned rectangle in floats: left, top, width, height.
class Rect {
public:
    float x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    Rect(float ax, float ay, float aw, float ah) : x(ax), y(ay), width(aw), height(ah) {}

    // Left and top edges are inside, right and bottom edges outside.
    bool Contains(float px, float py) const { return x <= px && px < x + width && y <= py && py < y + height; }
    bool Intersects(const Rect& o) const {
        return !(x >= o.x + o.width || y >= o.y + o.height || o.x >= x + width || o.y >= y + height);
    }
    // Becomes the overlap with o; without overlap the result is empty and lies on o's nearer edge.
    void ClipTo(const Rect& o);

    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};
