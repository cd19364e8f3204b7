#pragma once

// A rectangle of texture coordinates.
struct UVRect {
    float uMin = 0, vMin = 0, uMax = 1, vMax = 1;
};
