/*
 * Writes bottom-up B, G, R, A pixels as an 8-bit RGB PNG into a growing memory buffer.
 * FromBottomUp owns the Sink, EncodeRaw feeds libpng one row at a time, and libpng passes its
 * output to Append. A failure gives an empty vector, and FromBottomUp frees the buffer either way.
 */
#include "graphics/PngEncoder.h"

#include <png.h>
#include <setjmp.h>
#include <cstdlib>
#include <cstring>

namespace {

struct Sink {
    uint8_t* data;
    size_t size;
    size_t capacity;
    bool failed;
};

void Append(png_structp png, png_bytep bytes, png_size_t length) {
    Sink* s = (Sink*)png_get_io_ptr(png);
    // After a failed growth the later bytes are dropped, since a file with a gap is useless;
    // EncodeRaw turns the flag into false at the end.
    if (s->failed) return;
    if (s->size + length > s->capacity) {
        // Doubles from 64 KB: with 65000 bytes held and 8192 to add, 73192 exceeds 65536 and the
        // capacity becomes 131072.
        size_t cap = (s->capacity ? s->capacity * 2 : 65536);
        while (cap < s->size + length) cap *= 2;
        uint8_t* grown = (uint8_t*)realloc(s->data, cap);
        // realloc leaves the old block valid when it fails, so data still holds it for
        // FromBottomUp to free.
        if (!grown) {
            s->failed = true;
            return;
        }
        s->data = grown;
        s->capacity = cap;
    }
    memcpy(s->data + s->size, bytes, length);
    s->size += length;
}

void Flush(png_structp) {}

// libpng reports errors by longjmp, so no C++ object lives in this function.
bool EncodeRaw(int width, int height, const uint8_t* bgra, Sink* sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    uint8_t* volatile row = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        free(row);
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, Append, Flush);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    row = (uint8_t*)malloc((size_t)width * 3);
    if (!row) png_error(png, "out of memory");
    // PNG stores the top row first, which is the last row in bgra.
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* s = bgra + (size_t)y * width * 4;
        for (int x = 0; x < width; ++x) {
            row[x * 3] = s[x * 4 + 2];
            row[x * 3 + 1] = s[x * 4 + 1];
            row[x * 3 + 2] = s[x * 4];
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    free(row);
    png_destroy_write_struct(&png, &info);
    return !sink->failed;
}

}  // namespace

std::vector<uint8_t> PngEncoder::FromBottomUp(int width, int height, const uint8_t* bgra) {
    if (width <= 0 || height <= 0 || !bgra) return {};
    Sink sink{nullptr, 0, 0, false};
    std::vector<uint8_t> out;
    if (EncodeRaw(width, height, bgra, &sink)) out.assign(sink.data, sink.data + sink.size);
    free(sink.data);
    return out;
}
