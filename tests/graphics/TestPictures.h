/*
 * Builds image files in memory as byte vectors, so that a decoder can be checked against pixels
 * the caller chose. GIF bytes are laid out by hand: MakeGif orders the rows, compresses them with
 * LzwEncode and cuts the result into sub-blocks. PNG and JPEG data come from the libraries' own
 * writers, redirected into memory, and the cached format is a run of little-endian words. The
 * functions keep no state between calls. Pixel data must match the width and height passed with
 * it.
 */
#pragma once

// Small picture files made by the tests themselves: GIF (with a real LZW
// encoder), PNG and JPEG (through libpng and libjpeg), ".cached" files.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace testpics {

struct GifOptions {
    bool interlaced = false;
    int transparent = -1;  // index named transparent by a graphic control block
    // When false, the file has no colour table at all, since the image descriptors announce no
    // local one.
    bool globalTable = true;
    int tableBits = 2;         // table of 2^(bits) entries
    bool secondFrame = false;  // append a second image (an animation)
};

// LZW-encodes indices with the given minimum code size. Codes grow to 12 bits;
// a full table is kept (no clear code), as some encoders do.
inline std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& indices, int minSize) {
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int bitCount = 0;
    // Codes start one bit wider than the indices, because the clear and end codes lie just above
    // them: with minSize 2, clear is 4, end is 5 and the first free code is 6.
    int codeSize = minSize + 1;
    // Codes are packed lowest bit first. At most 7 bits wait from earlier calls, so a 12-bit code
    // fits easily in the 32-bit buffer.
    auto emit = [&](int code) {
        bits |= (uint32_t)code << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            out.push_back((uint8_t)bits);
            bits >>= 8;
            bitCount -= 8;
        }
    };
    const int clear = 1 << minSize, end = clear + 1;
    // Maps a known string's code plus the next index to the code of the longer string. Indices 0,
    // 0, 0 with minSize 2 give the codes 4, 0, 6, 5: clear, a single 0, the new pair, end.
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    emit(clear);
    int prefix = -1;
    for (uint8_t k : indices) {
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        auto it = table.find({prefix, k});
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            // With minSize 2, codes 6 and 7 still fit in 3 bits; adding code 8 widens the codes
            // that follow to 4.
            table[{prefix, k}] = next++;
            // The decoder widens its codes one entry later than the encoder adds them.
            if (next - 1 == (1 << codeSize) && codeSize < 12) ++codeSize;
        }
        prefix = k;
    }
    // The last string is still pending here; empty input has none and yields just clear and end.
    if (prefix >= 0) emit(prefix);
    emit(end);
    if (bitCount > 0) out.push_back((uint8_t)bits);
    return out;
}

// Low byte first, as GIF stores its 16-bit numbers.
inline void PutWord(std::vector<uint8_t>& f, int v) {
    f.push_back((uint8_t)v);
    f.push_back((uint8_t)(v >> 8));
}

// palette: RGB triples. indices: width*height in display row order.
inline std::vector<uint8_t> MakeGif(int w, int h, const std::vector<uint8_t>& palette,
                                    const std::vector<uint8_t>& indices, const GifOptions& o = {}) {
    std::vector<uint8_t> f = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(f, w);
    PutWord(f, h);
    int entries = 1 << o.tableBits;
    // The top bit announces the global table and the low three bits hold its size exponent minus
    // one: tableBits 2 gives 0x81, four entries.
    f.push_back(o.globalTable ? (uint8_t)(0x80 | (o.tableBits - 1)) : 0);
    f.push_back(0);
    f.push_back(0);
    if (o.globalTable)
        for (int i = 0; i < entries * 3; ++i) f.push_back(i < (int)palette.size() ? palette[i] : 0);
    // An application block that must be skipped.
    const char* app = "NETSCAPE2.0";
    f.push_back(0x21);
    f.push_back(0xFF);
    f.push_back(11);
    f.insert(f.end(), app, app + 11);
    // A sub-block of three bytes (1, 0, 0), closed by a zero length.
    f.push_back(3);
    f.push_back(1);
    f.push_back(0);
    f.push_back(0);
    f.push_back(0);
    if (o.transparent >= 0) {
        // Written once, so it applies to the first image and not to the second.
        f.insert(f.end(), {0x21, 0xF9, 4, 1, 0, 0, (uint8_t)o.transparent, 0});
    }
    auto image = [&](const std::vector<uint8_t>& idx) {
        f.push_back(0x2C);
        PutWord(f, 0);
        PutWord(f, 0);
        PutWord(f, w);
        PutWord(f, h);
        f.push_back(o.interlaced ? 0x40 : 0);
        // Stream order: interlaced images send their rows pass by pass.
        std::vector<uint8_t> stream;
        if (o.interlaced) {
            // For eight rows the stream order is 0, 4, 2, 6, 1, 3, 5, 7.
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < h; y += step[p])
                    stream.insert(stream.end(), idx.begin() + y * w, idx.begin() + (y + 1) * w);
        } else {
            stream = idx;
        }
        // GIF requires a minimum code size of at least 2, even for a two-colour table.
        int minSize = o.tableBits < 2 ? 2 : o.tableBits;
        f.push_back((uint8_t)minSize);
        std::vector<uint8_t> data = LzwEncode(stream, minSize);
        // A length byte limits each sub-block to 255 bytes: 600 bytes become 255, 255 and 90.
        for (size_t i = 0; i < data.size(); i += 255) {
            size_t n = std::min<size_t>(255, data.size() - i);
            f.push_back((uint8_t)n);
            f.insert(f.end(), data.begin() + i, data.begin() + i + n);
        }
        // A zero length ends the chain of sub-blocks.
        f.push_back(0);
    };
    image(indices);
    if (o.secondFrame) image(std::vector<uint8_t>(indices.size(), 0));
    f.push_back(0x3B);
    return f;
}

// Empty vectors leave their chunks out; a palette colour type needs palette filled.
struct PngSpec {
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    std::vector<uint8_t> palette;  // RGB triples for palette images
    std::vector<uint8_t> trns;     // palette alpha
};

inline void PngWriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = (std::vector<uint8_t>*)png_get_io_ptr(png);
    out->insert(out->end(), data, data + length);
}

// rows: raw row bytes in the PNG's own layout.
inline std::vector<uint8_t> MakePng(int w, int h, const PngSpec& spec, const std::vector<std::vector<uint8_t>>& rows) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so an empty result means that writing failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngWriteToVector, nullptr);
    png_set_IHDR(png, info, w, h, spec.bitDepth, spec.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> pal;
    if (!spec.palette.empty()) {
        for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
            pal.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
        png_set_PLTE(png, info, pal.data(), (int)pal.size());
    }
    if (!spec.trns.empty()) png_set_tRNS(png, info, spec.trns.data(), (int)spec.trns.size(), nullptr);
    png_write_info(png, info);
    for (const auto& r : rows) png_write_row(png, r.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// components 1 (grey), 3 (RGB) or 4 (CMYK); pixels interleaved.
inline std::vector<uint8_t> MakeJpeg(int w, int h, int components, const std::vector<uint8_t>& pixels) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates its own memory, which is released with free below. The
    // pointer and size are final after jpeg_finish_compress.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults are derived from in_color_space, so it must be set first.
    jpeg_set_defaults(&c);
    // Even at quality 100 JPEG is lossy, so decoded values may differ slightly from the input.
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // jpeg_write_scanlines advances next_scanline, which moves both this offset and the loop.
        JSAMPROW row = (JSAMPROW)&pixels[(size_t)c.next_scanline * w * components];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

inline void Put32(std::vector<uint8_t>& f, int32_t v) {
    // The cast to unsigned makes the shifts of a negative value plain bit moves.
    for (int i = 0; i < 4; ++i) f.push_back((uint8_t)((uint32_t)v >> (i * 8)));
}

// Lays out width, height, pixels, extra length and extra bytes. The length is written as given,
// not taken from extra, so a test can announce more or fewer bytes than follow.
inline std::vector<uint8_t> MakeCached(int32_t w, int32_t h, const std::vector<uint32_t>& pixels,
                                       const std::vector<uint8_t>& extra, int32_t extraLen) {
    std::vector<uint8_t> f;
    Put32(f, w);
    Put32(f, h);
    for (uint32_t p : pixels) Put32(f, (int32_t)p);
    Put32(f, extraLen);
    f.insert(f.end(), extra.begin(), extra.end());
    return f;
}

// An RGBA PNG from 0xAARRGGBB pixels.
inline std::vector<uint8_t> MakeRgbaPng(int w, int h, const std::vector<uint32_t>& argb) {
    std::vector<std::vector<uint8_t>> rows(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = argb[(size_t)y * w + x];
            // Reorders each pixel to PNG byte order: 0x80112233 becomes 11 22 33 80.
            rows[y].insert(rows[y].end(), {(uint8_t)(p >> 16), (uint8_t)(p >> 8), (uint8_t)p, (uint8_t)(p >> 24)});
        }
    return MakePng(w, h, PngSpec{}, rows);
}

}  // namespace testpics
