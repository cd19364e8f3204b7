#pragma once

#include <cstdint>
#include <vector>

class Image;

// Uncompressed 24-bit BMP files: a 14-byte file header, a 40-byte info header,
// then the rows bottom-up in blue, green, red order, each padded to 4 bytes.
class BmpWriter {
public:
    static uint32_t RowStride(int width) { return ((uint32_t)width * 3 + 3) & ~3u; }
    // From 32-bit B,G,R,A pixels whose rows run bottom-up (what a framebuffer read gives).
    static std::vector<uint8_t> FromBottomUp(int width, int height, const uint8_t* bgra);
    // From an Image (rows top-down).
    static std::vector<uint8_t> FromImage(const Image& image);
};
