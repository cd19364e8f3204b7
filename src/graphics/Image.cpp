/*
 * Loads pictures by name into 32-bit pixels, and creates, crops, resamples and masks them. Load
 * hands over to LoadRedirected, which tries the pixel files through LoadPixels, then a shortcut to
 * another folder, then a picture made from its mask alone. ApplyMask goes back into LoadRedirected
 * to fetch the mask, so the hop count travels through both and bounds the chain of shortcuts. A
 * failed load leaves the image empty.
 */
#include "graphics/Image.h"

#include "graphics/GfxMessages.h"
#include "graphics/GifDecoder.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PngDecoder.h"
#include "platform/DataPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A ".shortcut" may redirect at most this many times in a row; a loop of
// shortcuts would otherwise recurse until the loader thread's stack is gone.
const int kMaxShortcutHops = 8;

// Matches the tag anywhere in the name, folders included. A tagged name gets no mask of its own;
// without that stop, "cat_alpha" would ask for "cat_alpha_alpha" and so on without end.
bool HasAlphaTag(const std::string& name) { return name.find("_alpha") != std::string::npos; }

// Applies a shortcut's relative folder path to folder, component by component.
// Answers false when the path climbs above the data root (more ".." than folders).
bool CombineShortcut(std::string folder, const std::string& relative, std::string& out) {
    std::string comp;
    bool escaped = false;
    auto apply = [&](const std::string& c) {
        if (c == "..") {
            size_t last = folder.find_last_not_of("\\/");
            if (last == std::string::npos) {
                if (folder.empty()) escaped = true;
                folder.clear();
                return;
            }
            // Drops the last folder but keeps the separator before it: "art\cards" becomes "art\",
            // and "art" becomes empty. One more ".." on the empty folder then marks the path as
            // escaped.
            size_t sep = folder.find_last_of("\\/", last);
            if (sep == std::string::npos) folder.clear();
            else folder.erase(sep + 1);
        } else {
            folder += c;
            folder += '\\';
        }
    };
    for (char ch : relative) {
        unsigned char u = (unsigned char)ch;
        if (u == 0) break;
        if (ch == '\\' || ch == '/') {
            if (!comp.empty()) {
                apply(comp);
                comp.clear();
            } else {
                comp += ch;
            }
        } else if ((u >= 1 && u <= 31) || u >= 128) {
            // Control characters are skipped, so a line break after the path in the shortcut's
            // text does not become part of a folder name.
            continue;
        } else {
            comp += ch;
        }
    }
    if (!comp.empty()) apply(comp);
    out = folder;
    return !escaped;
}

// Builds the value byte by byte, lowest first, so neither alignment nor the host's byte order
// matters. When fewer than four bytes are left, v stays unset.
bool ReadInt32(const std::vector<uint8_t>& d, size_t at, int32_t& v) {
    if (at + 4 > d.size()) return false;
    uint32_t u =
        (uint32_t)d[at] | ((uint32_t)d[at + 1] << 8) | ((uint32_t)d[at + 2] << 16) | ((uint32_t)d[at + 3] << 24);
    v = (int32_t)u;
    return true;
}

// Weights of the source pixels that make up each target pixel along one axis.
struct Tap {
    int index;
    float weight;
};

// The weights of one target pixel add up to 1, apart from rounding. Shrinking 3 to 2 gives target
// 0 two thirds of source 0 and one third of source 1. Growing 2 to 4 gives target 1 the position
// 0.25, so 0.75 of source 0 and 0.25 of source 1; targets 0 and 3 are clamped to the edge pixels.
std::vector<std::vector<Tap>> AxisTaps(int from, int to) {
    std::vector<std::vector<Tap>> taps(to);
    if (to <= 0 || from <= 0) return taps;
    if (to < from) {
        // Shrinking: each target pixel averages the source pixels it covers, by coverage.
        double scale = (double)from / to;
        for (int i = 0; i < to; ++i) {
            double a = i * scale, b = (i + 1) * scale;
            for (int s = (int)a; s < from && s < b; ++s) {
                double cover = std::min<double>(b, s + 1) - std::max<double>(a, s);
                if (cover > 0) taps[i].push_back({s, (float)(cover / scale)});
            }
        }
    } else {
        // Growing (or keeping): linear interpolation between the two nearest source pixels.
        double scale = (double)from / to;
        for (int i = 0; i < to; ++i) {
            double pos = (i + 0.5) * scale - 0.5;
            if (pos < 0) pos = 0;
            if (pos > from - 1) pos = from - 1;
            int s = (int)pos;
            float f = (float)(pos - s);
            taps[i].push_back({s, 1.0f - f});
            if (f > 0 && s + 1 < from) taps[i].push_back({s + 1, f});
        }
    }
    return taps;
}

}  // namespace

Image::Image(const std::string& name, const std::string& alphaName) { Load(name, alphaName); }

void Image::Clear() {
    mWidth = mHeight = -1;
    mPixels.clear();
    // Clearing a vector keeps its allocation; this asks for the pixel memory back.
    mPixels.shrink_to_fit();
    mExtra.clear();
}

// The block must hold exactly width x height pixels, otherwise the image becomes empty. On success
// mExtra keeps its old content, so a decoder has to set it separately.
void Image::Adopt(int width, int height, std::vector<uint32_t>&& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != (size_t)width * height) {
        Clear();
        return;
    }
    mWidth = width;
    mHeight = height;
    mPixels = std::move(pixels);
}

// A refused size empties the image, mExtra included, while an accepted one leaves mExtra as it
// was. Pointers obtained earlier from Pixels or PixelAt must not be used afterwards, since the
// storage may move.
void Image::Create(int width, int height, bool clear) {
    (void)clear;  // fresh pixels are always zeroed; undefined pixels help nobody
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Clear();
        return;
    }
    mWidth = width;
    mHeight = height;
    mPixels.assign((size_t)width * height, 0);
}

// Answers null outside the picture. An empty image has sizes of -1, so there every coordinate is
// outside.
uint32_t* Image::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return nullptr;
    return &mPixels[(size_t)y * mWidth + x];
}

const uint32_t* Image::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return nullptr;
    return &mPixels[(size_t)y * mWidth + x];
}

void Image::CopyRect(const Image& source, int x, int y, int w, int h) {
    // Create below wipes the pixels before they are read, so copying from itself needs a separate
    // source.
    if (&source == this) {
        Image copy(source);
        CopyRect(copy, x, y, w, h);
        return;
    }
    Create(w, h, true);
    mExtra = source.mExtra;
    if (IsEmpty() || source.IsEmpty()) return;
    // Only the part inside the source is copied; the rest stays transparent black.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    // With x = -2 and w = 5 on a source 10 wide, x0 is 0 and x1 is 3: three pixels land in columns
    // 2 to 4 of this image.
    int x1 = std::min(source.mWidth, x + w), y1 = std::min(source.mHeight, y + h);
    for (int sy = y0; sy < y1; ++sy)
        if (x1 > x0)
            memcpy(&mPixels[(size_t)(sy - y) * mWidth + (x0 - x)], &source.mPixels[(size_t)sy * source.mWidth + x0],
                   (size_t)(x1 - x0) * 4);
}

void Image::Resize(int newWidth, int newHeight, Image* target) const {
    // A null target means resizing in place, which writes through a const method; the image itself
    // must then not be a const object.
    if (!target) target = const_cast<Image*>(this);
    // A refused size leaves an image resized in place unchanged, but empties a separate target.
    if (IsEmpty() || newWidth <= 0 || newHeight <= 0 || newWidth > kMaxSide || newHeight > kMaxSide) {
        if (target != this) target->Clear();
        return;
    }
    auto hx = AxisTaps(mWidth, newWidth);
    auto vy = AxisTaps(mHeight, newHeight);
    // Horizontal pass into floats, then the vertical pass. Only the source rows
    // one output row reads are kept, in a ring as deep as the widest vertical
    // window: a whole float copy of a large picture would be four times its size.
    int span = 1;
    for (const auto& taps : vy) {
        if (taps.empty()) continue;
        int lo = taps.front().index, hi = lo;
        for (const Tap& t : taps) {
            lo = std::min(lo, t.index);
            hi = std::max(hi, t.index);
        }
        span = std::max(span, hi - lo + 1);
    }
    // Shrinking 3 rows to 2 needs a depth of 2: the first output row reads source rows 0 and 1,
    // the second reads 1 and 2. Row 2 then replaces row 0 in slot 0, and row 1 is reused from slot
    // 1.
    const int depth = std::min(span, mHeight);
    std::vector<float> ring((size_t)newWidth * depth * 4);
    std::vector<int> held((size_t)depth, -1);
    auto sourceRow = [&](int y) -> const float* {
        float* m = &ring[(size_t)(y % depth) * newWidth * 4];
        if (held[(size_t)(y % depth)] == y) return m;
        held[(size_t)(y % depth)] = y;
        const uint32_t* row = &mPixels[(size_t)y * mWidth];
        for (int x = 0; x < newWidth; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : hx[x]) {
                uint32_t p = row[t.index];
                for (int c = 0; c < 4; ++c) acc[c] += t.weight * (float)((p >> (c * 8)) & 0xFF);
            }
            for (int c = 0; c < 4; ++c) m[(size_t)x * 4 + c] = acc[c];
        }
        return m;
    };
    std::vector<uint32_t> out((size_t)newWidth * newHeight);
    std::vector<const float*> rows;
    for (int y = 0; y < newHeight; ++y) {
        rows.clear();
        // These pointers stay valid together: the rows of one window are consecutive and no more
        // than depth, so no two share a slot.
        for (const Tap& t : vy[y]) rows.push_back(sourceRow(t.index));
        for (int x = 0; x < newWidth; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < vy[y].size(); ++k) {
                const float* m = rows[k] + (size_t)x * 4;
                for (int c = 0; c < 4; ++c) acc[c] += vy[y][k].weight * m[c];
            }
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding 0.5 makes the truncating cast round to nearest; the clamp keeps a float
                // error from spilling into the neighbouring channel.
                int v = (int)(acc[c] + 0.5f);
                v = std::clamp(v, 0, 255);
                p |= (uint32_t)v << (c * 8);
            }
            out[(size_t)y * newWidth + x] = p;
        }
    }
    if (target != this) target->mExtra = mExtra;
    target->mWidth = newWidth;
    target->mHeight = newHeight;
    // The source rows are read from mPixels until the last output row is done, so replacing it
    // only here is what makes resizing in place work.
    target->mPixels = std::move(out);
}

// The layout is width, height, the pixels, the length of the extra bytes, then those bytes. A 2 x
// 1 picture without extra bytes takes 8 + 8 + 4 = 20 bytes.
bool Image::DecodeCached(const std::vector<uint8_t>& data) {
    Clear();
    int32_t w, h, extraLen;
    if (!ReadInt32(data, 0, w) || !ReadInt32(data, 4, h)) return false;
    // Must come before the multiplication and the allocation: it rejects negative sizes and keeps
    // pixelBytes within 64 MB.
    if (!FileSizeAllowed(w, h)) return false;
    uint64_t pixelBytes = (uint64_t)w * (uint64_t)h * 4;
    if (!ReadInt32(data, 8 + pixelBytes, extraLen) || extraLen < 0) return false;
    // The sizes in the file must account for every byte of it.
    if (12 + pixelBytes + (uint64_t)extraLen != data.size()) return false;
    std::vector<uint32_t> pixels((size_t)w * h);
    memcpy(pixels.data(), data.data() + 8, pixelBytes);
    Adopt(w, h, std::move(pixels));
    mExtra.assign(data.begin() + 12 + pixelBytes, data.end());
    return true;
}

bool Image::LoadPixels(const std::string& name, bool& cached) {
    std::vector<uint8_t> data;
    cached = false;
    if (DataPath::Shared().HasFile(name + ".cached")) {
        cached = true;
        if (DataPath::Shared().Read(name + ".cached", data)) DecodeCached(data);
        // The presence of a ".cached" file settles the matter: even if it cannot be read or
        // decoded, no other format or shortcut is tried, and the image stays empty.
        return true;
    }
    static const char* const kinds[3] = {".gif", ".jpg", ".png"};
    for (int i = 0; i < 3; ++i) {
        // A file that is missing or fails to decode only passes the turn to the next format.
        if (!DataPath::Shared().Read(name + kinds[i], data)) continue;
        bool ok = i == 0   ? GifDecoder::Decode(data.data(), data.size(), *this)
                  : i == 1 ? JpegDecoder::Decode(data.data(), data.size(), *this)
                           : PngDecoder::Decode(data.data(), data.size(), *this);
        if (ok && !IsEmpty()) return true;
    }
    Clear();
    return false;
}

void Image::ApplyMask(const std::string& maskName, int hops) {
    Image mask;
    mask.LoadRedirected(maskName, std::string(), hops);
    // A mask that is missing or of another size is ignored, and the picture keeps the alpha it was
    // decoded with.
    if (mask.mWidth != mWidth || mask.mHeight != mHeight || IsEmpty()) return;
    for (size_t i = 0; i < mPixels.size(); ++i) {
        // The mask's red channel becomes the alpha: mask 0xFF804020 turns pixel 0xFF112233 into
        // 0x80112233.
        uint32_t red = (mask.mPixels[i] >> 16) & 0xFF;
        mPixels[i] = (mPixels[i] & 0x00FFFFFFu) | (red << 24);
    }
}

bool Image::Load(const std::string& name, const std::string& alphaName) { return LoadRedirected(name, alphaName, 0); }

bool Image::LoadRedirected(const std::string& name, const std::string& alphaName, int hops) {
    Clear();
    const bool isMask = HasAlphaTag(name);
    std::string maskName = alphaName.empty() ? name + "_alpha" : alphaName;

    bool cached = false;
    if (LoadPixels(name, cached)) {
        // A cached picture takes its mask from its own name, even when the caller gave an
        // alphaName.
        if (cached) maskName = name + "_alpha";
        if (!isMask) ApplyMask(maskName, hops);
        return !IsEmpty();
    }

    size_t sep = name.find_last_of("\\/");
    if (sep != std::string::npos && DataPath::Shared().HasFile(name + ".shortcut")) {
        std::vector<uint8_t> text;
        std::string target;
        if (hops < kMaxShortcutHops && DataPath::Shared().ReadPrefix(name + ".shortcut", text, 260) &&
            CombineShortcut(name.substr(0, sep), std::string(text.begin(), text.end()), target)) {
            // The shortcut changes the folder, not the file name: "art\cards\cat" with "..\pets"
            // loads "art\pets\cat". The caller's alphaName is dropped, so the mask is looked up
            // beside the target.
            return LoadRedirected(target + name.substr(sep + 1), std::string(), hops + 1);
        }
        if (hops >= kMaxShortcutHops) GfxMessages::Log("Image: too many shortcut redirections at %s", name.c_str());
        if (!isMask) GfxMessages::Box("Image Load Error", "Could not load image: " + name);
        return false;
    }

    // A missing mask is an ordinary case, so it fails without a message box.
    if (isMask) return false;

    // A picture that exists only as its mask: opaque white, shaped by the mask.
    static const char* const maskKinds[3] = {"_alpha.png", "_alpha.gif", "_alpha.jpg"};
    for (const char* kind : maskKinds) {
        if (!DataPath::Shared().HasFile(name + kind)) continue;
        Image only;
        only.LoadRedirected(name + "_alpha", std::string(), hops);
        if (only.IsEmpty()) continue;
        // The mask decides the size. If maskName then yields a mask of other dimensions, the
        // picture stays plain opaque white.
        Create(only.mWidth, only.mHeight, true);
        std::fill(mPixels.begin(), mPixels.end(), 0xFFFFFFFFu);
        ApplyMask(maskName, hops);
        return true;
    }
    GfxMessages::Box("Image Load Error", "Could not load image: " + name);
    return false;
}
