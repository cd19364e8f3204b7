#pragma once

// A point on the play field in screen pixels (x to the right, y downward).
struct TrackPoint {
    float x = 0.0f;
    float y = 0.0f;
};
