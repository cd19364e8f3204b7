#pragma once

#include <cstdint>
#include <vector>

class Image;

// Encodes pictures as PNG files in memory (copies of the screen for the clipboard).
class PngEncoder {
public:
    // From 32-bit B,G,R,A pixels whose rows run bottom-up; alpha is dropped.
    static std::vector<uint8_t> FromBottomUp(int width, int height, const uint8_t* bgra);
};
