/*
 * Decodes a PNG from memory into pixels of four bytes: B, G, R, A. Decode wraps the input in a
 * MemorySource that libpng drains through ReadFromMemory; DecodeRaw checks the size, has libpng
 * convert every colour type to that one layout, and fills malloc'd memory that Decode copies into
 * a vector for the image. Errors raised while reading, by libpng or by png_error here, reach
 * Refuse and jump back to the setjmp branch.
 */
#include "graphics/PngDecoder.h"

#include "graphics/Image.h"

#include <png.h>
#include <setjmp.h>
#include <cstdlib>
#include <cstring>

namespace {

struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    MemorySource* src = (MemorySource*)png_get_io_ptr(png);
    // pos never passes size, so this subtraction cannot wrap, while pos + length could.
    if (src->size - src->pos < length) png_error(png, "truncated");
    memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

void Quiet(png_structp, png_const_charp) {}

// A damaged file is an answer, not a message on stderr.
void Refuse(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The decode proper. libpng reports errors by longjmp, so this function holds no
// C++ object; everything it allocates is plain memory freed on both paths.
bool DecodeRaw(MemorySource* src, uint32_t** pixelsOut, int* widthOut, int* heightOut) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Refuse, Quiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Assigned after setjmp and read after a longjmp, hence volatile; null until allocated, so the
    // branch can free them at any stage.
    uint32_t* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        free(pixels);
        free(rows);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, src, ReadFromMemory);
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!Image::FileSizeAllowed(w, h)) png_error(png, "too large");
    int colorType = png_get_color_type(png, info);
    png_set_expand(png);    // palette and low-bit grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);  // 16-bit channels become 8-bit
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Adds an opaque alpha byte only where there is no alpha yet; alpha from the file or from tRNS
    // stays.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows point straight into pixels, so a wider layout would overrun them: a width of 10
    // must give 40 bytes. The figure reflects the conversions only after png_read_update_info.
    if (png_get_rowbytes(png, info) != (size_t)w * 4) png_error(png, "unexpected layout");

    pixels = (uint32_t*)malloc((size_t)w * h * 4);
    rows = (png_bytep*)malloc(sizeof(png_bytep) * h);
    if (!pixels || !rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = (png_bytep)(pixels + (size_t)y * w);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    *pixelsOut = pixels;
    *widthOut = (int)w;
    *heightOut = (int)h;
    return true;
}

}  // namespace

bool PngDecoder::Decode(const uint8_t* data, size_t size, Image& image) {
    image.Clear();
    MemorySource src{data, size, 0};
    uint32_t* raw = nullptr;
    int w = 0, h = 0;
    if (!DecodeRaw(&src, &raw, &w, &h)) return false;
    std::vector<uint32_t> pixels(raw, raw + (size_t)w * h);
    free(raw);
    image.Adopt(w, h, std::move(pixels));
    return true;
}
