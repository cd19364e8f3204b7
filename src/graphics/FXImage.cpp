/*
 * Picture operations on 32-bit ARGB pixels held in memory: filling, blurring, trimming, glowing,
 * and drawing one image or a line of text onto another. Text goes through Blit glyph by glyph,
 * with positions supplied by the font. Blit and BlendPixel share the same mixing rule, in which
 * colours are blended by weight while the resulting alpha is the larger of the two. Operations
 * that read neighbours work from a copy of the pixels, so their own output does not feed back into
 * them.
 */
#include "graphics/FXImage.h"

#include "graphics/Font.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

inline uint32_t A(uint32_t p) { return p >> 24; }
inline uint32_t R(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint32_t G(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint32_t B(uint32_t p) { return p & 0xFF; }
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Truncates, so 0.5 gives 127. The negated test also sends NaN to 0.
inline uint32_t ToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return (uint32_t)(v * 255.0f);
}

inline uint32_t Mix(uint32_t d, float s, float alpha) {
    // Each term rounded, the sum capped at 255.
    uint32_t v = (uint32_t)(d * (1.0f - alpha) + 0.5f) + (uint32_t)(s * alpha + 0.5f);
    // Rounding both terms can overshoot: 255 over 255 at alpha 0.5 gives 128 + 128 = 256.
    return std::min<uint32_t>(v, 255);
}

}  // namespace

void FXImage::Fill(float r, float g, float b, float a, bool withAlpha) {
    uint32_t rgb = Pack(0, ToByte(r), ToByte(g), ToByte(b));
    uint32_t alpha = ToByte(a) << 24;
    for (uint32_t& p : mPixels) p = rgb | (withAlpha ? alpha : (p & 0xFF000000u));
}

void FXImage::FlipHorizontal() {
    for (int y = 0; y < mHeight; ++y)
        std::reverse(mPixels.begin() + (size_t)y * mWidth, mPixels.begin() + (size_t)(y + 1) * mWidth);
}

void FXImage::Blur() {
    // An image under three pixels on a side has no interior; the one-pixel border of larger images
    // is left unblurred.
    if (mWidth < 3 || mHeight < 3) return;
    std::vector<uint32_t> src = mPixels;
    for (int y = 1; y < mHeight - 1; ++y) {
        for (int x = 1; x < mWidth - 1; ++x) {
            uint32_t centre = src[(size_t)y * mWidth + x];
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    uint32_t p = src[(size_t)(y + dy) * mWidth + x + dx];
                    // A nearly transparent neighbour would bring in whatever colour it happens to
                    // store, so the centre stands in for it and the divisor can stay 9.
                    if (A(p) < 6) p = centre;
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (c * 8)) & 0xFF;
                }
            mPixels[(size_t)y * mWidth + x] = Pack(sum[3] / 9, sum[2] / 9, sum[1] / 9, sum[0] / 9);
        }
    }
}

Rect FXImage::BoundingBox() const {
    // The bounds start inside out so that the first visible pixel sets all four; x1 still at -1
    // means none was found.
    int x0 = mWidth, y0 = mHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            if (A(mPixels[(size_t)y * mWidth + x]) > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return Rect(0, 0, 1, 1);
    return Rect((float)x0, (float)y0, (float)(x1 - x0 + 1), (float)(y1 - y0 + 1));
}

void FXImage::Trim() {
    if (IsEmpty()) return;
    Rect box = BoundingBox();
    // The temporary copy keeps the source separate from the pixels being replaced.
    CopyRect(Image(*this), (int)box.x, (int)box.y, (int)box.width, (int)box.height);
}

void FXImage::Blit(const Image& source, int x, int y, const Rect& sourceRect, float r, float g, float b, float a) {
    if (IsEmpty() || source.IsEmpty()) return;
    int sx0 = (int)sourceRect.x, sy0 = (int)sourceRect.y;
    int sw = (int)sourceRect.width, sh = (int)sourceRect.height;
    // Clip the source rectangle to the source image, then to this image.
    if (sx0 < 0) {
        // Cutting the left side moves the target along: a source x of -3 drawn at 10 becomes 0
        // drawn at 13, three pixels narrower. The steps for y and for the target's own edges work
        // alike.
        x -= sx0;
        sw += sx0;
        sx0 = 0;
    }
    if (sy0 < 0) {
        y -= sy0;
        sh += sy0;
        sy0 = 0;
    }
    sw = std::min(sw, source.Width() - sx0);
    sh = std::min(sh, source.Height() - sy0);
    if (x < 0) {
        sx0 -= x;
        sw += x;
        x = 0;
    }
    if (y < 0) {
        sy0 -= y;
        sh += y;
        y = 0;
    }
    sw = std::min(sw, mWidth - x);
    sh = std::min(sh, mHeight - y);
    // Also catches rectangles that lie wholly outside either image, whose sizes have gone to zero
    // or below.
    if (sw <= 0 || sh <= 0) return;

    const bool tinted = !(r == 1 && g == 1 && b == 1 && a == 1);
    for (int j = 0; j < sh; ++j) {
        const uint32_t* s = source.PixelAt(sx0, sy0 + j);
        uint32_t* d = &mPixels[(size_t)(y + j) * mWidth + x];
        for (int i = 0; i < sw; ++i) {
            uint32_t sp = s[i], dp = d[i];
            uint32_t sa = A(sp);
            if (sa <= 2) continue;
            if (!tinted) {
                // Nearly opaque pixels are copied without mixing. So are pixels landing on a fully
                // transparent target, whose stored colour should not shine through.
                if (sa >= 250 || A(dp) == 0) {
                    d[i] = sp;
                    continue;
                }
                float al = sa / 255.0f;
                d[i] = Pack(std::max(A(dp), sa), Mix(R(dp), (float)R(sp), al), Mix(G(dp), (float)G(sp), al),
                            Mix(B(dp), (float)B(sp), al));
            } else {
                // Tint factors may exceed 1, so products are clamped when stored. Source alpha 200
                // with a = 0.5 gives a weight of 100, which mixes at 100 / 255, about 0.39.
                float tr = R(sp) * r, tg = G(sp) * g, tb = B(sp) * b;
                float weight = sa * a;
                uint32_t ta = (uint32_t)std::clamp(weight, 0.0f, 255.0f);
                if (weight >= 250 || A(dp) == 0) {
                    d[i] = Pack(ta, (uint32_t)std::clamp(tr, 0.0f, 255.0f), (uint32_t)std::clamp(tg, 0.0f, 255.0f),
                                (uint32_t)std::clamp(tb, 0.0f, 255.0f));
                    continue;
                }
                float al = weight / 255.0f;
                d[i] = Pack(std::max(A(dp), ta), Mix(R(dp), tr, al), Mix(G(dp), tg, al), Mix(B(dp), tb, al));
            }
        }
    }
}

void FXImage::BlitAt(const Image& source, int x, int y) {
    Blit(source, x, y, Rect(0, 0, (float)source.Width(), (float)source.Height()));
}

void FXImage::BlendPixel(int x, int y, float r, float g, float b, float a) {
    uint32_t* p = PixelAt(x, y);
    if (!p || a <= 0) return;
    uint32_t nr = ToByte(r), ng = ToByte(g), nb = ToByte(b), na = ToByte(a);
    // Full strength or an empty target replaces the pixel outright, alpha included.
    if (a >= 1 || A(*p) == 0) {
        *p = Pack(na, nr, ng, nb);
        return;
    }
    uint32_t old = *p;
    *p = Pack(std::max(A(old), na), Mix(R(old), (float)nr, a), Mix(G(old), (float)ng, a), Mix(B(old), (float)nb, a));
}

// Paints a disc of the given colour around each pixel whose alpha reaches the threshold, leaving
// pixels that reach it themselves alone. Additive mode adds the colour for every disc covering a
// pixel, so the glow grows stronger where discs overlap.
void FXImage::Glow(float red, float green, float blue, float alpha, int radius, float threshold, bool additive) {
    if (IsEmpty() || radius < 0) return;
    const uint32_t cr = ToByte(red), cg = ToByte(green), cb = ToByte(blue), ca = ToByte(alpha);
    const uint32_t t = (uint32_t)std::floor(threshold * 255.0f);
    const uint32_t colour = Pack(ca, cr, cg, cb);

    // The disc of offsets, and for each of its rows the rightmost member.
    struct Offset {
        int dx, dy;
    };
    // When the previous pixel in the row already painted its disc, moving one to the right
    // uncovers only the rightmost offset of each disc row. At radius 1 that is 3 offsets instead
    // of 5.
    std::vector<Offset> disc, rightEdge;
    for (int dy = -radius; dy <= radius; ++dy) {
        int right = INT32_MIN;
        for (int dx = -radius; dx <= radius; ++dx)
            if (std::sqrt((float)(dx * dx + dy * dy)) <= (float)radius) {
                disc.push_back({dx, dy});
                right = dx;
            }
        if (right != INT32_MIN) rightEdge.push_back({right, dy});
    }

    // Sources are looked up in this copy; otherwise freshly painted glow could pass the threshold
    // and spread further.
    const std::vector<uint32_t> before = mPixels;
    // Staying radius pixels from the borders keeps every disc offset inside the image, which the
    // unchecked indexing below relies on. Pixels nearer the border give off no glow.
    for (int y = radius; y < mHeight - radius; ++y) {
        bool inRun = false;
        for (int x = radius; x < mWidth - radius; ++x) {
            if (A(before[(size_t)y * mWidth + x]) < t) {
                inRun = false;
                continue;
            }
            const std::vector<Offset>& shape = (!additive && inRun) ? rightEdge : disc;
            for (const Offset& o : shape) {
                uint32_t& p = mPixels[(size_t)(y + o.dy) * mWidth + (x + o.dx)];
                // In additive mode this also ends the build-up once a pixel's alpha has reached
                // the threshold.
                if (A(p) >= t) continue;
                if (additive)
                    p = Pack(std::min<uint32_t>(A(p) + ca, 255), std::min<uint32_t>(R(p) + cr, 255),
                             std::min<uint32_t>(G(p) + cg, 255), std::min<uint32_t>(B(p) + cb, 255));
                else p = colour;
            }
            inRun = true;
        }
    }
}

void FXImage::DrawText(const std::string& text, int x, int y, const Font& font, float r, float g, float b, float a) {
    if (!font.IsLoaded() || text.empty()) return;
    std::vector<std::pair<float, float>> pos = font.GlyphPositions(text);
    for (size_t i = 0; i < text.size() && i < pos.size(); ++i) {
        unsigned char c = (unsigned char)text[i];
        // Spaces and control characters draw nothing, but they have their entry in the positions,
        // so the index stays in step with the text.
        if (c < 33) continue;
        const Image* glyph = font.CharImage(c);
        if (!glyph || glyph->IsEmpty()) continue;
        Blit(*glyph, x + (int)pos[i].first, y + (int)pos[i].second,
             Rect(0, 0, (float)glyph->Width(), (float)glyph->Height()), r, g, b, a);
    }
}
