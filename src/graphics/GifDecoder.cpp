/*
 * Decodes the first image of a GIF held in memory into 32-bit ARGB pixels. Decode checks the
 * header, reads the global palette and walks the blocks until an image appears, noting the
 * transparent index on the way. One Reader carries the read position through every step, so each
 * step must consume exactly its own bytes. Damage before the pixel stream fails the decode, while
 * a short or corrupt stream still gives an image whose unreached pixels stay transparent.
 */
#include "graphics/GifDecoder.h"

#include "graphics/Image.h"

#include <vector>

namespace {

// Little-endian cursor over memory it does not own. Byte and Word return -1 at the end, a value no
// real read can give, and leave pos where it was.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    // Subtracting from size instead of adding to pos keeps a huge n from wrapping round and
    // passing.
    bool Has(size_t n) const { return pos <= size && size - pos >= n; }
    int Byte() { return Has(1) ? data[pos++] : -1; }
    int Word() {
        if (!Has(2)) return -1;
        int v = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        return v;
    }
    // Skips sub-blocks up to and including the terminator; false at the file end.
    bool SkipSubBlocks() {
        for (;;) {
            int n = Byte();
            if (n < 0) return false;
            if (n == 0) return true;
            if (!Has((size_t)n)) return false;
            pos += (size_t)n;
        }
    }
};

struct Palette {
    uint32_t colors[256];
    int count = 0;
};

bool ReadPalette(Reader& r, int flags, Palette& p) {
    // The low three flag bits give the size: 0 means 2 entries, 7 means 256, which just fills
    // colors.
    p.count = 1 << ((flags & 7) + 1);
    if (!r.Has((size_t)p.count * 3)) return false;
    for (int i = 0; i < p.count; ++i) {
        const uint8_t* c = r.data + r.pos + i * 3;
        p.colors[i] = 0xFF000000u | ((uint32_t)c[0] << 16) | ((uint32_t)c[1] << 8) | c[2];
    }
    r.pos += (size_t)p.count * 3;
    return true;
}

// Decodes the LZW stream of one image. Pixels the stream does not reach stay transparent black.
void DecodeImage(Reader& r, int width, int height, bool interlaced, const Palette* palette, int transparent,
                 std::vector<uint32_t>& pixels) {
    int minSize = r.Byte();
    // The upper bound keeps the first code size at 12 bits or less, so codes stay inside the
    // 4096-entry tables.
    if (minSize < 1 || minSize > 11) return;

    // Gather the sub-blocks; every read checks the file end.
    std::vector<uint8_t> stream;
    for (;;) {
        int n = r.Byte();
        if (n <= 0) break;
        // A sub-block cut off by the file end still gives the bytes that are there.
        size_t take = r.Has((size_t)n) ? (size_t)n : r.size - r.pos;
        stream.insert(stream.end(), r.data + r.pos, r.data + r.pos + take);
        r.pos += take;
        if (take < (size_t)n) break;
    }

    // Maps the order of rows in the stream to rows of the image. Interlaced with height 10, that
    // is 0 8, then 4, then 2 6, then 1 3 5 7 9.
    std::vector<int> rows(height);
    if (interlaced) {
        int k = 0;
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < height; y += step[pass]) rows[k++] = y;
    } else {
        for (int y = 0; y < height; ++y) rows[y] = y;
    }

    const size_t total = (size_t)width * height;
    size_t out = 0;
    auto put = [&](int index) {
        if (out >= total) return;
        size_t x = out % width, row = rows[out / width];
        uint32_t c = 0;
        // Transparent indices, and those beyond the palette, come out as 0; without a palette the
        // whole image does.
        if (index != transparent && palette && index < palette->count) c = palette->colors[index];
        pixels[row * width + x] = c;
        ++out;
    };

    // With minSize 2, codes 0 to 3 are literals, 4 clears, 5 ends, and the first free entry is 6,
    // read with 3 bits.
    const int clear = 1 << minSize, end = clear + 1;
    static thread_local uint16_t prefix[4096];
    static thread_local uint8_t suffix[4096];
    static thread_local uint8_t stack[4097];
    for (int i = 0; i < clear; ++i) {
        prefix[i] = 0xFFFF;
        suffix[i] = (uint8_t)i;
    }
    int codeSize = minSize + 1, next = clear + 2, prev = -1;
    uint32_t bits = 0;
    int bitCount = 0;
    size_t in = 0;

    while (out < total) {
        // Codes are packed low bit first and may span bytes. At most 19 bits are held, so the
        // 32-bit buffer cannot overflow.
        while (bitCount < codeSize && in < stream.size()) {
            bits |= (uint32_t)stream[in++] << bitCount;
            bitCount += 8;
        }
        if (bitCount < codeSize) break;
        int code = (int)(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;

        if (code == clear) {
            codeSize = minSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (code == end) break;
        // The first code after a clear has no predecessor to extend, so it must be a literal and
        // adds no table entry.
        if (prev < 0) {
            if (code >= clear) break;
            put(code);
            prev = code;
            continue;
        }
        // A code equal to next names the entry about to be made and is valid; anything above it is
        // corrupt.
        if (code > next || (code == next && next >= 4096)) break;

        // Unwind the string of code (or of prev plus its own first byte) onto the stack.
        int sp = 0, c = code == next ? prev : code;
        // Prefixes lead from the last byte back to the first, so the stack reverses the string for
        // output.
        while (c >= clear && sp < 4096) {
            stack[sp++] = suffix[c];
            c = prefix[c];
        }
        stack[sp++] = (uint8_t)c;
        uint8_t first = (uint8_t)c;
        // If prev spells 1 2, this code spells 1 2 1.
        if (code == next) {
            // The new entry ends with its own first byte.
            for (int i = sp; i > 0; --i) stack[i] = stack[i - 1];
            stack[0] = first;
            ++sp;
        }
        while (sp > 0) put(stack[--sp]);

        if (next < 4096) {  // a full table waits for the next clear code
            prefix[next] = (uint16_t)prev;
            suffix[next] = first;
            ++next;
            // The width grows as soon as the table fills it: when next reaches 8, codes go from 3
            // to 4 bits.
            if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
        }
        prev = code;
    }
}

}  // namespace

bool GifDecoder::Decode(const uint8_t* data, size_t size, Image& image) {
    image.Clear();
    Reader r{data, size};
    // Six signature bytes and seven of screen descriptor, so the header reads below need no checks
    // of their own.
    if (!r.Has(13)) return false;
    if (data[0] != 'G' || data[1] != 'I' || data[2] != 'F' || data[3] != '8' || (data[4] != '7' && data[4] != '9'))
        return false;
    r.pos = 6;
    r.Word();  // logical screen size, unused
    r.Word();
    int flags = r.Byte();
    r.Byte();  // background colour
    r.Byte();  // aspect
    Palette global;
    bool hasGlobal = false;
    if (flags & 0x80) {
        if (!ReadPalette(r, flags, global)) return false;
        hasGlobal = true;
    }

    int transparent = -1;
    for (;;) {
        int b = r.Byte();
        if (b < 0 || b == 0x3B) return false;
        if (b == 0x21) {
            int label = r.Byte();
            if (label < 0) return false;
            if (label == 0xF9) {
                int n = r.Byte();
                if (n < 0 || !r.Has((size_t)n)) return false;
                // Bit 0 of the first byte says whether the fourth byte holds a transparent index.
                if (n >= 4 && (data[r.pos] & 1)) transparent = data[r.pos + 3];
                r.pos += (size_t)n;
                // A zero length was already the terminator; skipping sub-blocks now would eat into
                // the next block.
                if (n == 0) continue;
            }
            if (!r.SkipSubBlocks()) return false;
        } else if (b == 0x2C) {
            // The image's offset on the logical screen is skipped, since the result has the
            // image's own size.
            r.Word();
            r.Word();
            int w = r.Word(), h = r.Word(), f = r.Byte();
            if (w <= 0 || h <= 0 || f < 0) return false;
            // Checked before the pixel buffer is allocated, as the header alone can ask for 65535
            // x 65535.
            if (!Image::FileSizeAllowed(w, h)) return false;
            Palette local;
            const Palette* palette = hasGlobal ? &global : nullptr;
            if (f & 0x80) {
                if (!ReadPalette(r, f, local)) return false;
                palette = &local;
            }
            std::vector<uint32_t> pixels((size_t)w * h, 0);
            DecodeImage(r, w, h, (f & 0x40) != 0, palette, transparent, pixels);
            // Only the first image of an animation is used.
            image.Adopt(w, h, std::move(pixels));
            return true;
        } else {
            return false;
        }
    }
}
