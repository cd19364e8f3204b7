#pragma once

#include <cstdint>

// A drawing colour: four floats in 0..1. Packed form is 32-bit ARGB.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    Color() = default;
    Color(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}

    static uint32_t Channel(float v) {
        // Truncated towards zero, clamped so out-of-range floats cannot spill into other channels.
        if (!(v > 0.0f)) return 0;
        if (v >= 1.0f) return 255;
        return (uint32_t)(v * 255.0f);
    }
    uint32_t Packed() const { return (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b); }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
