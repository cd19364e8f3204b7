#pragma once

#include <utility>
#include <vector>

// What the display reports: the desktop mode, the full-screen sizes and the refresh rate.
class DisplayInfo {
public:
    // Depth in bits from the bytes per pixel (an XRGB8888 desktop is 32, not 24).
    static bool Desktop(int& width, int& height, int& depth);
    // Unique (width, height) pairs of the display's modes.
    static std::vector<std::pair<int, int>> Modes();
    // The current refresh rate in Hz, 0 when unknown.
    static int RefreshRate();
};
