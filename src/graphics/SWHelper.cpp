/*
 * Draws triangles and sprite pixel runs in software into one surface of 32-bit or 16-bit pixels.
 * Init picks the format and sizes the surface, so it comes before any drawing. The format becomes
 * a template argument (F32, F565 or F555) chosen in a switch outside the pixel loops. Triangles
 * pass through Draw, DrawSurface, Triangle and Raster and use the current texture and colour; runs
 * pass through BlitRuns, Runs and Run and bring their own pixels and colour. Both paths obey the
 * clip rectangle and share the Put functions for blending.
 */
#include "graphics/SWHelper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Compatibility {

namespace {

// Pixel formats. Colours come in as 8-bit channels; Mix lays (r, g, b) over the
// pixel with weight a (1..255).
struct F32 {
    using P = uint32_t;
    static inline void Write(P* p, uint32_t r, uint32_t g, uint32_t b) { *p = 0xFF000000u | r << 16 | g << 8 | b; }
    static inline void Mix(P* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        // Red and blue side by side in one multiply: each product stays below 1 << 16, so
        // nothing carries between them and every channel is exactly (s * a + d * (255 - a)) >> 8.
        const uint32_t s = r << 16 | g << 8 | b, d = *p, na = 255 - a;
        // The weights add up to 255 but the shift divides by 256, so white mixed over white comes
        // out as 255 * 255 >> 8 = 254.
        const uint32_t rb = (((s & 0xFF00FFu) * a + (d & 0xFF00FFu) * na) >> 8) & 0xFF00FFu;
        const uint32_t gg = (((s & 0xFF00u) * a + (d & 0xFF00u) * na) >> 8) & 0xFF00u;
        *p = 0xFF000000u | rb | gg;
    }
    static inline uint32_t Read(const P* p) { return 0xFF000000u | (*p & 0xFFFFFFu); }
};

// 16-bit formats blend in their own precision: the destination weight is (255 - a) / 8 out of 32.
template <int RBits, int GBits, int BBits>
struct F16 {
    using P = uint16_t;
    // Blue takes the lowest bits, then green, then red: 5-6-5 has shifts of 5 and 11, 5-5-5 of 5
    // and 10.
    static constexpr int GShift = BBits, RShift = BBits + GBits;
    static constexpr uint32_t RMax = (1u << RBits) - 1, GMax = (1u << GBits) - 1, BMax = (1u << BBits) - 1;
    static inline void Write(P* p, uint32_t r, uint32_t g, uint32_t b) {
        *p = (P)((r >> (8 - RBits)) << RShift | (g >> (8 - GBits)) << GShift | (b >> (8 - BBits)));
    }
    static inline void Mix(P* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        // The weights add up to 32, hence the shifts by 5 below: a = 128 gives dw = 127 >> 3 = 15
        // and sw = 17. Even a = 1 leaves the source one part in 32.
        const uint32_t d = *p, dw = (255 - a) >> 3, sw = 32 - dw;
        const uint32_t dr = (d >> RShift) & RMax, dg = (d >> GShift) & GMax, db = d & BMax;
        const uint32_t nr = ((r >> (8 - RBits)) * sw + dr * dw) >> 5;
        const uint32_t ng = ((g >> (8 - GBits)) * sw + dg * dw) >> 5;
        const uint32_t nb = ((b >> (8 - BBits)) * sw + db * dw) >> 5;
        *p = (P)(nr << RShift | ng << GShift | nb);
    }
    // Repeats the top bits in the empty low bits, so full scale stays full scale: 5-bit 31 becomes
    // 248 | 7 = 255 and 16 becomes 128 | 4 = 132. Needs at least 4 bits, or the second shift would
    // be negative.
    static inline uint32_t Widen(uint32_t v, int bits) { return (v << (8 - bits)) | (v >> (2 * bits - 8)); }
    static inline uint32_t Read(const P* p) {
        const uint32_t d = *p;
        return 0xFF000000u | Widen((d >> RShift) & RMax, RBits) << 16 | Widen((d >> GShift) & GMax, GBits) << 8 |
               Widen(d & BMax, BBits);
    }
};
using F565 = F16<5, 6, 5>;
using F555 = F16<5, 5, 5>;

// Fills and colour-weighted texels: above 240 written, 0 leaves the pixel, else mixed.
template <class F>
inline void PutFill(typename F::P* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a > 240) F::Write(p, r, g, b);
    else if (a != 0) F::Mix(p, r, g, b, a);
}

// Texels by their own alpha: 8 or less skipped, 240 or more written, else mixed.
template <class F>
inline void PutTexel(typename F::P* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a <= 8) return;
    if (a >= 240) F::Write(p, r, g, b);
    else F::Mix(p, r, g, b, a);
}

// Texels whose alpha is weighted by a colour alpha.
template <class F>
inline void PutTexelWeighted(typename F::P* p, uint32_t r, uint32_t g, uint32_t b, uint32_t ta, uint32_t ca) {
    if (ta <= 8) return;
    // The product >> 8 is the mixing weight: 255 * 128 = 32640 mixes at 127. Above 0xEFFF the
    // weight would be 240 or more, so the pixel is simply written; below 256 it would be 0, so the
    // pixel is left alone.
    const uint32_t product = ta * ca;
    if (product > 0xEFFF) F::Write(p, r, g, b);
    else if (product >= 256) F::Mix(p, r, g, b, product >> 8);
}

inline bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

// A depth other than 16 or 32 gives None, with which the drawing calls leave the surface alone.
SWHelper::Format SWHelper::FormatFor(int colorDepth, bool want555) {
    if (colorDepth == 32) return ARGB8888;
    if (colorDepth == 16) return want555 ? RGB555 : RGB565;
    return None;
}

void SWHelper::Init(Format format) {
    mFormat = format;
    mPixels.assign((size_t)kWidth * kHeight * (size_t)BytesPerPixel(), 0);
    // Zero bytes are already black in the 16-bit formats, but a 32-bit pixel also needs its alpha
    // set to 255.
    if (mFormat == ARGB8888) {
        uint32_t* p = reinterpret_cast<uint32_t*>(mPixels.data());
        std::fill(p, p + (size_t)kWidth * kHeight, 0xFF000000u);
    }
    // A texture set before Init has to be set again afterwards.
    mTexture = nullptr;
    mColor = 0xFFFFFFFFu;
    ResetClip();
}

// The masks must agree with the shifts in F16: 31 << 11 is 0xF800 for 5-6-5 and 31 << 10 is 0x7C00
// for 5-5-5. Without a format they are 0.
uint32_t SWHelper::RedMask() const {
    return mFormat == ARGB8888 ? 0xFF0000u : mFormat == RGB565 ? 0xF800u : mFormat == RGB555 ? 0x7C00u : 0;
}
uint32_t SWHelper::GreenMask() const {
    return mFormat == ARGB8888 ? 0xFF00u : mFormat == RGB565 ? 0x07E0u : mFormat == RGB555 ? 0x03E0u : 0;
}
uint32_t SWHelper::BlueMask() const { return mFormat == ARGB8888 ? 0xFFu : mFormat == None ? 0 : 0x1Fu; }

// Converts the colour once and fills the surface with the finished pixel value; the clip rectangle
// does not apply.
void SWHelper::Clear(uint8_t r, uint8_t g, uint8_t b) {
    const size_t n = (size_t)kWidth * kHeight;
    switch (mFormat) {
        case ARGB8888: {
            uint32_t v;
            F32::Write(&v, r, g, b);
            std::fill_n(reinterpret_cast<uint32_t*>(mPixels.data()), n, v);
            break;
        }
        case RGB565: {
            uint16_t v;
            F565::Write(&v, r, g, b);
            std::fill_n(reinterpret_cast<uint16_t*>(mPixels.data()), n, v);
            break;
        }
        case RGB555: {
            uint16_t v;
            F555::Write(&v, r, g, b);
            std::fill_n(reinterpret_cast<uint16_t*>(mPixels.data()), n, v);
            break;
        }
        default:
            break;
    }
}

// Blackens the outermost pixels on all four sides, whatever the clip rectangle.
void SWHelper::BlackFrame() {
    const int bpp = BytesPerPixel();
    if (!bpp) return;
    auto black = [&](int x, int y) {
        uint8_t* p = mPixels.data() + ((size_t)y * kWidth + x) * bpp;
        if (bpp == 4) {
            const uint32_t v = 0xFF000000u;
            memcpy(p, &v, 4);
        } else {
            // Black is 0 in both 16-bit layouts, so no format test is needed.
            p[0] = p[1] = 0;
        }
    };
    for (int x = 0; x < kWidth; ++x) {
        black(x, 0);
        black(x, kHeight - 1);
    }
    for (int y = 0; y < kHeight; ++y) {
        black(0, y);
        black(kWidth - 1, y);
    }
}

// Keeps the pointer, not the pixels, so they must stay alive and in place as long as this texture
// is drawn with. Null or an empty size unsets the texture; ModeFor then answers Untextured, and
// DrawSurface ignores textured modes.
void SWHelper::SetTexture(const uint32_t* pixels, int width, int height, bool hasAlpha) {
    if (!pixels || width <= 0 || height <= 0) {
        mTexture = nullptr;
        mTexWidth = mTexHeight = 0;
        mTexAlpha = false;
        return;
    }
    mTexture = pixels;
    mTexWidth = width;
    mTexHeight = height;
    mTexAlpha = hasAlpha;
}

// Stores a half-open rectangle: x1 and y1 lie just outside. Raster and Run rely on these limits to
// stay within mPixels, so they must never reach beyond the surface.
void SWHelper::SetClip(int x0, int y0, int x1, int y1) {
    mClipX0 = std::clamp(x0, 0, kWidth);
    mClipY0 = std::clamp(y0, 0, kHeight);
    // The start is the lower bound here, so a reversed rectangle becomes empty: x0 = 50 with x1 =
    // 20 ends as 50 to 50.
    mClipX1 = std::clamp(x1, mClipX0, kWidth);
    mClipY1 = std::clamp(y1, mClipY0, kHeight);
}

// Chooses the mode bits that Raster reads. Without a texture the answer is Untextured alone, so
// the colour comes from the vertices and mColor has no effect. With one, Blend follows the
// texture's alpha flag, and the tint comes from either the vertices or mColor, not both.
int SWHelper::ModeFor(bool textured, bool vertexColors) const {
    if (!textured || !mTexture) return Untextured;
    int mode = Textured;
    if (mTexAlpha) mode |= Blend;
    if (vertexColors) {
        // The vertex colour carries the tint; Untextured marks "with vertex colour".
        mode |= Untextured;
    } else {
        const uint32_t c = mColor;
        // Channels of 241 and more count as full, so 0xFFF1F1F1 takes the cheaper path without a
        // tint, while 0xFFF0FFFF is modulated.
        if ((c >> 24) < 241 || ((c >> 16) & 0xFF) < 241 || ((c >> 8) & 0xFF) < 241 || (c & 0xFF) < 241)
            mode |= Modulate;
    }
    return mode;
}

// Scales a copy of the vertices to surface pixels, leaving the caller's array untouched. Vertices
// already in surface pixels belong in DrawSurface.
void SWHelper::Draw(const Vertex* vertices, int count, int primitive, int mode) {
    if (count < 3 || !vertices) return;
    mScratch.resize((size_t)count);
    for (int i = 0; i < count; ++i) {
        Vertex v = vertices[i];
        v.x *= mScaleX;
        v.y *= mScaleY;
        mScratch[(size_t)i] = v;
    }
    DrawSurface(mScratch.data(), count, primitive, mode);
}

void SWHelper::DrawSurface(const Vertex* v, int count, int primitive, int mode) {
    if (count < 3 || !v || mFormat == None) return;
    if (!(mode & (Textured | Untextured))) return;
    // Raster reads mTexture without testing it, so a textured mode with no texture has to stop
    // here.
    if ((mode & Textured) && !mTexture) return;
    // The codes match RenderBackend::Primitive, and anything but 1 or 2 is taken as a strip. A
    // list ignores leftover vertices, so 7 give 2 triangles; a fan or strip of 5 gives 3.
    if (primitive == 1) {
        for (int i = 0; i + 2 < count; i += 3) Triangle(v[i], v[i + 1], v[i + 2], mode);
    } else if (primitive == 2) {
        for (int i = 1; i + 1 < count; ++i) Triangle(v[0], v[i], v[i + 1], mode);
    } else {
        for (int i = 0; i + 2 < count; ++i) Triangle(v[i], v[i + 1], v[i + 2], mode);
    }
}

void SWHelper::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, int mode) {
    switch (mFormat) {
        case ARGB8888:
            Raster<F32>(a, b, c, mode);
            break;
        case RGB565:
            Raster<F565>(a, b, c, mode);
            break;
        case RGB555:
            Raster<F555>(a, b, c, mode);
            break;
        default:
            break;
    }
}

// Fills one triangle row by row. The gradients of texture position and colour are worked out once;
// each row then finds its span between the long edge and a short one, clips it, and steps the
// attributes along it in fixed point.
template <class F>
void SWHelper::Raster(const Vertex& a0, const Vertex& b0, const Vertex& c0, int mode) {
    const Vertex* a = &a0;
    const Vertex* b = &b0;
    const Vertex* c = &c0;
    // After these swaps a is the top corner, b the middle and c the bottom one; the edge formulas
    // below depend on that.
    if (b->y < a->y) std::swap(a, b);
    if (c->y < a->y) std::swap(a, c);
    if (c->y < b->y) std::swap(b, c);
    // Twice the signed area. Its sign cancels out in the gradients, so either winding is drawn.
    // The negated test below also turns away NaN, and a triangle of no height has denom 0, so the
    // long edge never divides by zero.
    const float denom = (b->x - a->x) * (c->y - a->y) - (c->x - a->x) * (b->y - a->y);
    if (!(std::fabs(denom) > 1e-6f)) return;

    // Attributes are planes over the triangle: value(x, y) = base + dx * (x - a.x) + dy * (y - a.y).
    auto gradients = [&](float va, float vb, float vc, float& ddx, float& ddy) {
        ddx = ((vb - va) * (c->y - a->y) - (vc - va) * (b->y - a->y)) / denom;
        ddy = ((vc - va) * (b->x - a->x) - (vb - va) * (c->x - a->x)) / denom;
    };
    const bool textured = (mode & Textured) != 0;
    const bool colored = (mode & Untextured) != 0;
    const bool modulate = (mode & Modulate) != 0;
    const bool blend = (mode & Blend) != 0;

    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    // u and v run from 0 to 1 across the texture; multiplying by its size makes the gradients
    // count in texels.
    float tw = (float)mTexWidth, th = (float)mTexHeight;
    if (textured) {
        gradients(a->u * tw, b->u * tw, c->u * tw, dudx, dudy);
        gradients(a->v * th, b->v * th, c->v * th, dvdx, dvdy);
    }
    float dcdx[4] = {0, 0, 0, 0}, dcdy[4] = {0, 0, 0, 0}, ca[4] = {0, 0, 0, 0};
    if (colored) {
        for (int k = 0; k < 4; ++k) {
            const int s = 24 - 8 * k;  // a, r, g, b
            const float va = (float)((a->color >> s) & 0xFF), vb = (float)((b->color >> s) & 0xFF),
                        vc = (float)((c->color >> s) & 0xFF);
            gradients(va, vb, vc, dcdx[k], dcdy[k]);
            ca[k] = va;
        }
    }
    const uint32_t m = mColor;
    const uint32_t ma = m >> 24, mr = (m >> 16) & 0xFF, mg = (m >> 8) & 0xFF, mb = m & 0xFF;

    // A row belongs to the triangle when its centre lies in [a->y, c->y): a top at 10.3 starts at
    // row 10, one at 10.6 at row 11. Because the end is excluded, triangles meeting at a
    // horizontal edge do not both draw the row there, which would show when blending.
    const int yStart = std::max(mClipY0, (int)std::ceil(a->y - 0.5f));
    const int yEnd = std::min(mClipY1, (int)std::ceil(c->y - 0.5f));
    const bool pow2 = IsPowerOfTwo(mTexWidth) && IsPowerOfTwo(mTexHeight);
    const int maskU = mTexWidth - 1, maskV = mTexHeight - 1;
    typename F::P* const base = reinterpret_cast<typename F::P*>(mPixels.data());

    for (int y = yStart; y < yEnd; ++y) {
        const float cy = y + 0.5f;
        // Long edge a-c and the short edge that spans this row, as 16.16 fixed point.
        const float xl = a->x + (c->x - a->x) * (cy - a->y) / (c->y - a->y);
        // The chosen short edge is never horizontal: a centre above b->y means a is higher than b,
        // otherwise c is lower than b.
        float xs;
        if (cy < b->y) xs = a->x + (b->x - a->x) * (cy - a->y) / (b->y - a->y);
        else xs = b->x + (c->x - b->x) * (cy - b->y) / (c->y - b->y);
        // 64 bits, because corners may lie far off the surface: 40000 * 65536 does not fit in 32.
        int64_t f0 = (int64_t)std::floor(std::min(xl, xs) * 65536.0f);
        int64_t f1 = (int64_t)std::floor(std::max(xl, xs) * 65536.0f);
        // First and last+1 pixel whose centre lies in [left, right).
        int x0 = (int)((f0 - 32768 + 65535) >> 16);
        // For edges at 3.25 and 6.5 this gives x0 = 3 and x1 = 6, so pixels 3 to 5 are drawn;
        // pixel 6 has its centre exactly on the right edge and is left out.
        int x1 = (int)((f1 - 32768 + 65535) >> 16);
        x0 = std::max(x0, mClipX0);
        x1 = std::min(x1, mClipX1);
        if (x0 >= x1) continue;
        // Measured from the clipped x0 to the pixel's centre, so clipping on the left cuts the
        // picture off instead of shifting it.
        const float px = x0 + 0.5f - a->x, py = cy - a->y;
        typename F::P* p = base + (size_t)y * kWidth + x0;
        const int n = x1 - x0;

        int64_t U = 0, V = 0, dU = 0, dV = 0;
        if (textured) {
            float u = a->u * tw + dudx * px + dudy * py;
            float v = a->v * th + dvdx * px + dvdy * py;
            // Keep the start near the texture so long spans stay inside 16.16 range.
            u -= std::floor(u / tw) * tw;
            v -= std::floor(v / th) * th;
            U = (int64_t)(u * 65536.0f);
            V = (int64_t)(v * 65536.0f);
            dU = (int64_t)(dudx * 65536.0f);
            dV = (int64_t)(dvdx * 65536.0f);
        }
        int32_t C[4] = {0, 0, 0, 0}, dC[4] = {0, 0, 0, 0};
        if (colored) {
            for (int k = 0; k < 4; ++k) {
                float start = ca[k] + dcdx[k] * px + dcdy[k] * py;
                // Clamped here and again at each pixel, because rounding in the start value and
                // the steps can push a channel past 0 or 255.
                C[k] = (int32_t)(std::clamp(start, 0.0f, 255.0f) * 65536.0f);
                dC[k] = (int32_t)(dcdx[k] * 65536.0f);
            }
        }
        for (int i = 0; i < n; ++i, ++p) {
            uint32_t t = 0;
            if (textured) {
                int tx = (int)(U >> 16), ty = (int)(V >> 16);
                // The texture repeats in both directions. With powers of two the mask wraps
                // negative positions too: -3 & 63 is 61. Otherwise % keeps the sign, so for a
                // width of 100 the -3 needs 100 added to become 97.
                if (pow2) {
                    tx &= maskU;
                    ty &= maskV;
                } else {
                    tx %= mTexWidth;
                    if (tx < 0) tx += mTexWidth;
                    ty %= mTexHeight;
                    if (ty < 0) ty += mTexHeight;
                }
                t = mTexture[(size_t)ty * mTexWidth + tx];
                U += dU;
                V += dV;
            }
            uint32_t va = 255, vr = 255, vg = 255, vb = 255;
            if (colored) {
                va = (uint32_t)std::clamp(C[0] >> 16, 0, 255);
                vr = (uint32_t)std::clamp(C[1] >> 16, 0, 255);
                vg = (uint32_t)std::clamp(C[2] >> 16, 0, 255);
                vb = (uint32_t)std::clamp(C[3] >> 16, 0, 255);
                for (int k = 0; k < 4; ++k) C[k] += dC[k];
                // ModeFor does not combine Modulate with vertex colours, but a mode handed to Draw
                // or DrawSurface directly can.
                if (modulate) {
                    va = va * ma >> 8;
                    vr = vr * mr >> 8;
                    vg = vg * mg >> 8;
                    vb = vb * mb >> 8;
                }
            }
            if (!textured) {  // modes 2, 3, 6, 7
                // The Blend bit plays no part without a texture; the alpha in va alone decides
                // between writing, mixing and skipping.
                PutFill<F>(p, vr, vg, vb, va);
                continue;
            }
            const uint32_t ta = t >> 24, tr = (t >> 16) & 0xFF, tg = (t >> 8) & 0xFF, tb = t & 0xFF;
            // The tint: the vertex colour (10, 11, 14, 15) or the drawing colour (9, 13).
            uint32_t ka, kr, kg, kb;
            // Vertex colours are tested first because mColor, if asked for, is already multiplied
            // into them above.
            if (colored) {
                ka = va;
                kr = vr;
                kg = vg;
                kb = vb;
            } else if (modulate) {
                ka = ma;
                kr = mr;
                kg = mg;
                kb = mb;
            } else if (!blend) {  // 8
                F::Write(p, tr, tg, tb);
                continue;
            } else {  // 12
                PutTexel<F>(p, tr, tg, tb, ta);
                continue;
            }
            // Shifting by 8 stands in for dividing by 255: 200 tinted by 128 gives 100, and 255 by
            // 255 gives 254.
            const uint32_t r = tr * kr >> 8, g = tg * kg >> 8, b = tb * kb >> 8;
            // Without Blend the texel's own alpha is ignored and the tint's alpha decides.
            if (blend) PutTexelWeighted<F>(p, r, g, b, ta, ka);
            else PutFill<F>(p, r, g, b, ka);
        }
    }
}

// Draws one run at surface pixel (x, y); the position is not scaled as it is in Draw. Run does the
// clipping.
void SWHelper::BlitRun(int x, int y, const uint32_t* source, int count, bool blend, uint32_t color) {
    switch (mFormat) {
        case ARGB8888:
            Run<F32>(x, y, source, count, blend, color);
            break;
        case RGB565:
            Run<F565>(x, y, source, count, blend, color);
            break;
        case RGB555:
            Run<F555>(x, y, source, count, blend, color);
            break;
        default:
            break;
    }
}

void SWHelper::BlitRuns(int x, int y, const std::vector<SpriteRun>& runs, bool blend, uint32_t color) {
    // Run would turn every run away for this colour; testing here saves walking the list.
    if ((color >> 24) == 0) return;
    switch (mFormat) {
        case ARGB8888:
            Runs<F32>(x, y, runs, blend, color);
            break;
        case RGB565:
            Runs<F565>(x, y, runs, blend, color);
            break;
        case RGB555:
            Runs<F555>(x, y, runs, blend, color);
            break;
        default:
            break;
    }
}

template <class F>
void SWHelper::Runs(int x, int y, const std::vector<SpriteRun>& runs, bool blend, uint32_t color) {
    // Opaque runs need no blending unless the colour asks for it.
    const bool plain =
        color >= 0xF1F1F1F1u && (color & 0xFF) >= 241 && ((color >> 8) & 0xFF) >= 241 && ((color >> 16) & 0xFF) >= 241;
    for (const SpriteRun& r : runs) {
        const int ry = y + r.y;
        if (ry < mClipY0 || ry >= mClipY1) continue;
        // An opaque run under a nearly white colour drops blending and so reaches the plain copy
        // in Run, which does not look at the texels' alpha. Other runs keep the blend setting they
        // came with.
        Run<F>(x + r.x, ry, r.source, r.length, blend && !(plain && r.opaque), color);
    }
}

template <class F>
void SWHelper::Run(int x, int y, const uint32_t* s, int count, bool blend, uint32_t color) {
    if (!s || count <= 0 || y < mClipY0 || y >= mClipY1) return;
    const uint32_t ca = color >> 24, cr = (color >> 16) & 0xFF, cg = (color >> 8) & 0xFF, cb = color & 0xFF;
    if (ca == 0) return;
    // Moves the source along with the start: x = -5 with 12 pixels and a clip edge at 0 skips 5
    // texels and draws the remaining 7 from x = 0.
    if (x < mClipX0) {
        const int skip = mClipX0 - x;
        if (skip >= count) return;
        s += skip;
        count -= skip;
        x = mClipX0;
    }
    if (x + count > mClipX1) count = mClipX1 - x;
    if (count <= 0) return;
    // Uses the same limit of 241 as ModeFor, so a run and a triangle agree on which colours count
    // as white.
    const bool modulate = ca < 241 || cr < 241 || cg < 241 || cb < 241;
    typename F::P* p = reinterpret_cast<typename F::P*>(mPixels.data()) + (size_t)y * kWidth + x;
    if (!blend && !modulate) {
        // 32-bit texels already have the surface's layout, so setting the alpha is the whole
        // conversion. __restrict promises that the source does not overlap the surface.
        if constexpr (sizeof(typename F::P) == 4) {
            uint32_t* __restrict out = reinterpret_cast<uint32_t*>(p);
            const uint32_t* __restrict in = s;
            for (int i = 0; i < count; ++i) out[i] = in[i] | 0xFF000000u;
        } else {
            for (int i = 0; i < count; ++i) F::Write(p + i, (s[i] >> 16) & 0xFF, (s[i] >> 8) & 0xFF, s[i] & 0xFF);
        }
    } else if (!blend) {
        // The texels' alpha is ignored here; only the colour's alpha weights the run.
        for (int i = 0; i < count; ++i)
            PutFill<F>(p + i, ((s[i] >> 16) & 0xFF) * cr >> 8, ((s[i] >> 8) & 0xFF) * cg >> 8, (s[i] & 0xFF) * cb >> 8,
                       ca);
    } else if (!modulate) {
        for (int i = 0; i < count; ++i)
            PutTexel<F>(p + i, (s[i] >> 16) & 0xFF, (s[i] >> 8) & 0xFF, s[i] & 0xFF, s[i] >> 24);
    } else {
        for (int i = 0; i < count; ++i)
            PutTexelWeighted<F>(p + i, ((s[i] >> 16) & 0xFF) * cr >> 8, ((s[i] >> 8) & 0xFF) * cg >> 8,
                                (s[i] & 0xFF) * cb >> 8, s[i] >> 24, ca);
    }
}

// Gives 0xAARRGGBB with alpha 255 whatever the format. Outside the surface, or without a format,
// the answer is 0, which differs from black (0xFF000000).
uint32_t SWHelper::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
    const size_t at = (size_t)y * kWidth + x;
    switch (mFormat) {
        case ARGB8888:
            return F32::Read(reinterpret_cast<const uint32_t*>(mPixels.data()) + at);
        case RGB565:
            return F565::Read(reinterpret_cast<const uint16_t*>(mPixels.data()) + at);
        case RGB555:
            return F555::Read(reinterpret_cast<const uint16_t*>(mPixels.data()) + at);
        default:
            return 0;
    }
}

// Produces the row order that PngEncoder::FromBottomUp takes: surface row 0 goes into the last row
// of bgra. Without a format every byte is 0.
void SWHelper::ReadBottomUp(std::vector<uint8_t>& bgra) const {
    bgra.assign((size_t)kWidth * kHeight * 4, 0);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = bgra.data() + (size_t)(kHeight - 1 - y) * kWidth * 4;
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t v = ReadPixel(x, y);
            // On a little-endian machine the bytes of 0xAARRGGBB land in memory as B, G, R, A.
            memcpy(row + (size_t)x * 4, &v, 4);
        }
    }
}

}  // namespace Compatibility
