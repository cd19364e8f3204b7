/*
 * Turns a JPEG held in memory into 32-bit pixels packed as 0xAARRGGBB, with alpha always 255.
 * Decode empties the image and turns away empty input, DecodeRaw runs libjpeg into malloc'd
 * memory, and Decode then copies that block into a vector and hands it to the image. Errors
 * reported by libjpeg and checks that fail here take the same longjmp, to the one branch that
 * frees everything and answers false.
 */
#include "graphics/JpegDecoder.h"

#include "graphics/Image.h"

#include <jpeglib.h>
#include <setjmp.h>
#include <cstdio>
#include <cstdlib>

namespace {

// pub has to stay the first member: libjpeg hands back a pointer to it, and OnError casts that
// pointer to the whole ErrorTrap to reach jump.
struct ErrorTrap {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void OnError(j_common_ptr cinfo) { longjmp(((ErrorTrap*)cinfo->err)->jump, 1); }

void OnMessage(j_common_ptr) {}

// The decode proper; libjpeg reports errors by longjmp, so no C++ object lives here.
bool DecodeRaw(const uint8_t* data, size_t size, uint32_t** pixelsOut, int* widthOut, int* heightOut) {
    jpeg_decompress_struct cinfo;
    ErrorTrap trap;
    // Both are assigned after setjmp, so without volatile their values would be indeterminate in
    // the error branch. They are null until allocated, which free accepts.
    uint8_t* volatile row = nullptr;
    uint32_t* volatile pixels = nullptr;
    cinfo.err = jpeg_std_error(&trap.pub);
    trap.pub.error_exit = OnError;
    trap.pub.output_message = OnMessage;
    if (setjmp(trap.jump)) {
        free(row);
        free(pixels);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, (unsigned char*)data, (unsigned long)size);
    // Whatever the picture declares, decoding it may take no more than this
    // (a progressive picture keeps all its coefficients until the end).
    cinfo.mem->max_memory_to_use = 256L * 1024 * 1024;
    jpeg_read_header(&cinfo, TRUE);
    // The declared size is checked before anything is allocated for it.
    if (!Image::FileSizeAllowed(cinfo.image_width, cinfo.image_height)) longjmp(trap.jump, 1);
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // The output colour space has to be chosen between reading the header, which sets a default,
    // and starting the decompressor. libjpeg does not convert CMYK to RGB, so the loop below does
    // it.
    if (cmyk) cinfo.out_color_space = JCS_CMYK;
    else if (cinfo.num_components == 1 || cinfo.num_components == 3) cinfo.out_color_space = JCS_EXT_BGRA;
    else longjmp(trap.jump, 1);
    jpeg_start_decompress(&cinfo);
    int w = (int)cinfo.output_width, h = (int)cinfo.output_height;
    if (w <= 0 || h <= 0 || !Image::FileSizeAllowed(w, h) || cinfo.output_components != 4) longjmp(trap.jump, 1);
    pixels = (uint32_t*)malloc((size_t)w * h * 4);
    row = (uint8_t*)malloc((size_t)w * 4);
    if (!pixels || !row) longjmp(trap.jump, 1);
    // Adobe writes CMYK inverted (0 = full ink).
    bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = (int)cinfo.output_scanline;
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) longjmp(trap.jump, 1);
        uint32_t* dst = pixels + (size_t)y * w;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + x * 4;
            if (cmyk) {
                int c = p[0], m = p[1], ye = p[2], k = p[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    ye = 255 - ye;
                    k = 255 - k;
                }
                // Here 255 means no ink, and black scales each channel: c = 128 and k = 128 give a
                // red of 128 * 128 / 255 = 64.
                uint32_t r = (uint32_t)(c * k / 255), g = (uint32_t)(m * k / 255), b = (uint32_t)(ye * k / 255);
                dst[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
            } else {
                dst[x] = 0xFF000000u | ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0];
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    free(row);
    *pixelsOut = pixels;
    *widthOut = w;
    *heightOut = h;
    return true;
}

}  // namespace

bool JpegDecoder::Decode(const uint8_t* data, size_t size, Image& image) {
    image.Clear();
    if (size == 0) return false;
    uint32_t* raw = nullptr;
    int w = 0, h = 0;
    if (!DecodeRaw(data, size, &raw, &w, &h)) return false;
    std::vector<uint32_t> pixels(raw, raw + (size_t)w * h);
    free(raw);
    image.Adopt(w, h, std::move(pixels));
    return true;
}
