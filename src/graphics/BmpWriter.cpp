/*
 * Builds a complete BMP file in memory from either of two pixel sources. Both paths get a
 * zero-filled buffer with its header from Header, then copy three colour bytes per pixel into it
 * and drop the fourth. They differ in row order: framebuffer rows are copied as they come, image
 * rows are flipped.
 */
#include "graphics/BmpWriter.h"

#include "graphics/Image.h"

namespace {

// Low byte first, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = (uint8_t)v;
    out[at + 1] = (uint8_t)(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// The header; the image size comes from the real padded rows, so the header
// always agrees with the pixel data whatever the width.
std::vector<uint8_t> Header(int width, int height) {
    // A 5 by 3 image has 15 colour bytes per row, padded to 16, so 48 bytes of pixels and a
    // 102-byte file.
    const uint32_t stride = BmpWriter::RowStride(width);
    const uint32_t imageSize = stride * (uint32_t)height;
    std::vector<uint8_t> out(54 + (size_t)imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, 54 + imageSize);
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, (uint32_t)width);
    // A positive height marks the rows as bottom-up.
    Put32(out, 22, (uint32_t)height);
    Put16(out, 26, 1);
    Put16(out, 28, 24);
    Put32(out, 34, imageSize);
    return out;
}

}  // namespace

std::vector<uint8_t> BmpWriter::FromBottomUp(int width, int height, const uint8_t* bgra) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> out = Header(width, height);
    const uint32_t stride = RowStride(width);
    for (int y = 0; y < height; ++y) {
        // Padding bytes at the row's end are never written and keep their initial zero.
        uint8_t* d = &out[54 + (size_t)y * stride];
        const uint8_t* s = bgra + (size_t)y * width * 4;
        for (int x = 0; x < width; ++x) {
            d[x * 3] = s[x * 4];
            d[x * 3 + 1] = s[x * 4 + 1];
            d[x * 3 + 2] = s[x * 4 + 2];
        }
    }
    return out;
}

std::vector<uint8_t> BmpWriter::FromImage(const Image& image) {
    if (image.IsEmpty()) return {};
    const int w = image.Width(), h = image.Height();
    std::vector<uint8_t> out = Header(w, h);
    const uint32_t stride = RowStride(w);
    for (int y = 0; y < h; ++y) {
        // The top row, y = 0, lands in the last file row, h - 1.
        uint8_t* d = &out[54 + (size_t)(h - 1 - y) * stride];
        const uint32_t* s = image.PixelAt(0, y);
        for (int x = 0; x < w; ++x) {
            // Blue sits in the pixel's lowest byte, so the shifts give blue, green, red.
            d[x * 3] = (uint8_t)s[x];
            d[x * 3 + 1] = (uint8_t)(s[x] >> 8);
            d[x * 3 + 2] = (uint8_t)(s[x] >> 16);
        }
    }
    return out;
}
