#pragma once

#include <cstddef>
#include <cstdint>

class Image;

// Decodes one PNG file held in memory into image (32-bit BGRA). A file that
// cannot be decoded gives false and an empty image.
class PngDecoder {
public:
    static bool Decode(const uint8_t* data, size_t size, Image& image);
};
