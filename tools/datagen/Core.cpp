// Drawing basics shared by every generated picture.
#include "Gen.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gen {

// Supplies the colour arithmetic, seeded random numbers, pixel images, cairo canvas, lettering and
// button shapes that picture generators build on. Images hold plain RGBA bytes while cairo keeps
// colours multiplied by alpha, so Canvas::put and Canvas::image convert on the way in and out.
// Shape helpers either leave a path for the caller to paint or paint it themselves with whatever
// transform is current. Fonts load on first use into state shared by the whole file, and
// buttonImage shows the usual flow: canvas, shape, measured text, image.
Rgb hex(uint32_t rgb) { return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0}; }
// Blends linearly, with t = 0 giving a and t = 1 giving b. t is not clamped, so values outside 0
// to 1 overshoot.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Factors above 1 brighten, and each channel stops at 1.0 separately, so a strong factor can shift
// the hue as well as the brightness.
Rgb scale(const Rgb& a, double f) { return {std::min(1.0, a.r * f), std::min(1.0, a.g * f), std::min(1.0, a.b * f)}; }

uint32_t Rng::next() {
    // xorshift64*: tiny, fast and identical everywhere
    mState ^= mState >> 12;
    // The shifts and their order define the sequence, so any change here alters every picture
    // drawn from a seed. A state of zero would map to itself and give only zeros.
    mState ^= mState << 25;
    mState ^= mState >> 27;
    return uint32_t((mState * 2685821657736338717ull) >> 32);
}
// Dividing by 2 to the 32nd keeps the result at or above 0 and below 1.
double Rng::uniform() { return next() / 4294967296.0; }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// Gives 0 to n - 1. For n of zero or less it returns 0 without advancing the generator.
int Rng::below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }

// ---------------------------------------------------------------- images
void copyInto(Image& dst, const Image& src, int ox, int oy) {
    // Pixels that fall outside dst are skipped one by one, so negative or oversized offsets simply
    // crop the source. Alpha is overwritten along with the colour; blendInto is the one that
    // mixes.
    for (int y = 0; y < src.h; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= dst.h) continue;
        for (int x = 0; x < src.w; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= dst.w) continue;
            std::copy(src.at(x, y), src.at(x, y) + 4, dst.at(dx, dy));
        }
    }
}

void blendInto(Image& dst, const Image& src, int ox, int oy) {
    for (int y = 0; y < src.h; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= dst.h) continue;
        for (int x = 0; x < src.w; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= dst.w) continue;
            const uint8_t* s = src.at(x, y);
            uint8_t* d = dst.at(dx, dy);
            double sa = s[3] / 255.0, da = d[3] / 255.0;
            // Source-over blending for colours not multiplied by alpha: the combined coverage
            // comes first, then the colour is divided by it. A value of 200 at alpha 128 over an
            // opaque 100 gives about 150.
            double oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) {
                // When both pixels are fully clear there is no coverage to divide by, so the
                // source colour is taken as it is.
                double v = oa > 0 ? (s[c] * sa + d[c] * da * (1 - sa)) / oa : s[c];
                d[c] = uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
            }
            d[3] = uint8_t(std::lround(oa * 255));
        }
    }
}

Image scaled(const Image& src, int w, int h) {
    Image out(w, h);
    double sx = double(src.w) / w, sy = double(src.h) / h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // average of the source area (premultiplied)
            int x0 = int(x * sx), x1 = std::max(x0 + 1, int((x + 1) * sx));
            int y0 = int(y * sy), y1 = std::max(y0 + 1, int((y + 1) * sy));
            x1 = std::min(x1, src.w);
            y1 = std::min(y1, src.h);
            double acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const uint8_t* p = src.at(xx, yy);
                    double a = p[3] / 255.0;
                    // Weighting by alpha stops the hidden colour of transparent pixels from
                    // bleeding into the edges of a shape.
                    acc[0] += p[0] * a;
                    acc[1] += p[1] * a;
                    acc[2] += p[2] * a;
                    acc[3] += a;
                    ++n;
                }
            uint8_t* d = out.at(x, y);
            // A block that is wholly transparent has no colour to recover, and skipping it avoids
            // dividing by zero.
            if (acc[3] > 0) {
                for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::lround(acc[c] / acc[3]));
            }
            d[3] = uint8_t(std::lround(255.0 * acc[3] / std::max(1, n)));
        }
    }
    return out;
}

Image flippedX(const Image& src) {
    Image out(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) std::copy(src.at(x, y), src.at(x, y) + 4, out.at(src.w - 1 - x, y));
    return out;
}

// ---------------------------------------------------------------- canvas
Canvas::Canvas(int w, int h) : mW(w), mH(h) {
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    mCr = cairo_create(mSurface);
    // Round joins and caps become the default for everything drawn on a canvas, which suits thick
    // text outlines that would otherwise grow spikes at sharp corners.
    cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
}
Canvas::~Canvas() {
    // The context holds its own reference to the surface, so the canvas has to release both.
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

Image Canvas::image() {
    // Cairo may still have drawing pending, so it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(mSurface);
    Image img(mW, mH);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    int stride = cairo_image_surface_get_stride(mSurface);
    for (int y = 0; y < mH; ++y) {
        // The stride is in bytes and may exceed four times the width, so each row is found through
        // it.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < mW; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24;
            uint8_t* d = img.at(x, y);
            d[3] = uint8_t(a);
            if (a) {
                // Divides the alpha back out, adding a / 2 to round to nearest. A stored 64 at
                // alpha 128 becomes (16320 + 64) / 128 = 128. The minimum keeps the result within
                // a byte.
                d[0] = uint8_t(std::min(255u, (((p >> 16) & 255) * 255 + a / 2) / a));
                d[1] = uint8_t(std::min(255u, (((p >> 8) & 255) * 255 + a / 2) / a));
                d[2] = uint8_t(std::min(255u, ((p & 255) * 255 + a / 2) / a));
            }
        }
    }
    return img;
}

void Canvas::put(const Image& img, double x, double y, double alpha) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w, img.h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int yy = 0; yy < img.h; ++yy) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(yy) * stride);
        for (int xx = 0; xx < img.w; ++xx) {
            const uint8_t* p = img.at(xx, yy);
            unsigned a = p[3];
            // Packs the pixel as cairo's ARGB32 expects, alpha in the top byte and colours scaled
            // down by it. The division truncates: 200 at alpha 128 becomes 100.
            row[xx] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
        }
    }
    // Cairo has to be told that the pixels were changed behind its back before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    cairo_save(mCr);
    cairo_set_source_surface(mCr, s, x, y);
    cairo_paint_with_alpha(mCr, alpha);
    // Brings back the caller's source and lets go of the temporary surface, which the next line
    // then releases.
    cairo_restore(mCr);
    cairo_surface_destroy(s);
}

// ---------------------------------------------------------------- text
namespace {
FT_Library gFt = nullptr;
// Both arrays are indexed by the value of Face, so its two members must stay 0 and 1. Nothing here
// frees the faces, so they last as long as the program.
FT_Face gFaces[2] = {nullptr, nullptr};
cairo_font_face_t* gCairoFaces[2] = {nullptr, nullptr};
}  // namespace

const char* facePath(Face f) { return f == Face::Black ? DATAGEN_FONT_BLACK : DATAGEN_FONT_SANS_BOLD; }

void initFonts() {
    // The library handle doubles as the loaded flag. That works because any failure below ends the
    // program, so a half-loaded state never reaches a caller.
    if (gFt) return;
    if (FT_Init_FreeType(&gFt)) {
        std::fprintf(stderr, "datagen: FreeType failed to start\n");
        std::exit(1);
    }
    for (int i = 0; i < 2; ++i) {
        const char* path = facePath(Face(i));
        if (FT_New_Face(gFt, path, 0, &gFaces[i])) {
            std::fprintf(stderr, "datagen: cannot open font %s\n", path);
            std::exit(1);
        }
        // The cairo face refers to the FreeType face without taking it over, so gFaces[i] must
        // stay open while cairo can draw with it.
        gCairoFaces[i] = cairo_ft_font_face_create_for_ft_face(gFaces[i], 0);
    }
}

void setFace(cairo_t* cr, Face f, double size) {
    // Loading here means callers need no set-up step of their own before drawing or measuring
    // text.
    initFonts();
    cairo_set_font_face(cr, gCairoFaces[int(f)]);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, Face f, double size, const std::string& s) {
    setFace(cr, f, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // This is the advance, the distance the pen moves, not the width of the inked shape. The
    // chosen face and size stay set on the context afterwards.
    return e.x_advance;
}

void drawText(cairo_t* cr, const std::string& s, double x, double y, Align a, const TextStyle& st) {
    cairo_save(cr);
    setFace(cr, st.face, st.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Capital height is estimated from the font size, so y is the middle of the capitals and not
    // the baseline. Size 20 gives 14.4, which puts the baseline 7.2 below y.
    double capH = st.size * 0.72;
    double bx = x;
    if (a == Align::Centre) bx = x - e.x_advance / 2;
    if (a == Align::Right) bx = x - e.x_advance;
    double by = y + capH / 2;
    if (st.shadow > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, bx + st.shadow, by + st.shadow);
        cairo_text_path(cr, s.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0.08, 0.45);
        // The shadow is stroked as wide as the outline, otherwise the outlined letters would hide
        // most of it.
        if (st.outline > 0) {
            cairo_set_line_width(cr, st.outline);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, bx, by);
    cairo_text_path(cr, s.c_str());
    if (st.outline > 0) {
        setColour(cr, st.outlineColour);
        cairo_set_line_width(cr, st.outline);
        // The stroke straddles the letter's edge and the fill below covers its inner half, so an
        // outline of 3 shows as 1.5.
        cairo_stroke_preserve(cr);
    }
    linearV(cr, by - capH, by, st.top, st.bottom);
    cairo_fill_preserve(cr);
    if (st.shine > 0) {
        cairo_save(cr);
        // Limits the shine to the letters themselves; the save and restore around it remove the
        // clip again.
        cairo_clip(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, by - capH, 0, by - capH * 0.45);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, st.shine);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, st.shine * 0.25);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, bx - 10, by - capH - 10, e.x_advance + 20, capH * 0.55 + 10);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    // The path is not part of what cairo restores, so without this the letters could remain and be
    // painted again by the caller's next fill.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------- shapes
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capping the radius at half the shorter side keeps the corner arcs from crossing; a larger
    // value simply yields a pill shape.
    r = std::min({r, w / 2, h / 2});
    // Starts afresh so that the first arc is not joined to an earlier point. Only the path is
    // built here, and the caller fills or strokes it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void setColour(cairo_t* cr, const Rgb& c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void linearV(cairo_t* cr, double y0, double y1, const Rgb& a, const Rgb& b, double alphaA, double alphaB) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, alphaA);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, alphaB);
    cairo_set_source(cr, p);
    // The context keeps its own reference once the pattern is set as the source, so it can be
    // released straight away.
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double x, double y, double radius, const Rgb& c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // The middle stop makes the light fall off quickly near the centre: at 0.4 of the radius 45
    // percent remains, where a straight fade would leave 60.
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate, so five points make ten corners 36 degrees apart. The
        // quarter turn back puts the first tip straight up when rot is 0.
        double a = rot - M_PI / 2 + i * M_PI / points;
        double r = (i % 2) ? ri : ro;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& body, const Rgb& rim) {
    cairo_save(cr);
    // soft drop shadow
    for (int i = 4; i >= 1; --i) {
        // Four faint layers, each shifted one pixel further, overlap to about 25 percent darkness
        // in the middle and thin out towards the lower right.
        roundRect(cr, x + 2 + i, y + 4 + i, w - 4, h - 4, r);
        cairo_set_source_rgba(cr, 0, 0, 0.05, 0.07);
        cairo_fill(cr);
    }
    // rim
    roundRect(cr, x, y, w, h, r);
    linearV(cr, y, y + h, mix(rim, hex(0xffffff), 0.45), scale(rim, 0.6));
    cairo_fill(cr);
    // body
    double b = std::max(4.0, std::min(w, h) * 0.03);
    roundRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, std::max(2.0, r - b));
    linearV(cr, y + b, y + h - b, mix(body, hex(0xffffff), 0.12), scale(body, 0.55));
    cairo_fill_preserve(cr);
    // inner glossy band across the top
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + b, 0, y + b + std::min(60.0, h * 0.3));
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    // Painting fills the whole clipped body, but the gradient stays fully clear below the band, so
    // only the top lightens.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Lifts every clip, including one set by the caller, until the restore at the end brings the
    // caller's back.
    cairo_reset_clip(cr);
    // thin inner line
    roundRect(cr, x + b + 1.5, y + b + 1.5, w - 2 * b - 3, h - 2 * b - 3, std::max(2.0, r - b - 1.5));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void jellyButton(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& base0, int state) {
    cairo_save(cr);
    // State 1 lightens the colour and state 2 darkens it; other values use it unchanged. The dark
    // outline works from base0, so it looks the same in every state.
    Rgb base = state == 1 ? mix(base0, hex(0xffffff), 0.22) : state == 2 ? scale(base0, 0.8) : base0;
    // dark outline
    roundRect(cr, x, y, w, h, r);
    setColour(cr, scale(base0, 0.28));
    cairo_fill(cr);
    double b = 2.5;
    roundRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, std::max(1.0, r - b));
    // State 2 turns the shading upside down, dark at the top, and skips the gloss, so the button
    // looks pushed in.
    if (state == 2) linearV(cr, y, y + h, scale(base, 0.75), mix(base, hex(0xffffff), 0.15));
    else linearV(cr, y, y + h, mix(base, hex(0xffffff), 0.25), scale(base, 0.62));
    cairo_fill(cr);
    // gloss on the upper half
    if (state != 2) {
        roundRect(cr, x + b + 3, y + b + 2, w - 2 * b - 6, (h - 2 * b) * 0.46, std::max(1.0, r - b - 2));
        linearV(cr, y + b, y + h * 0.5, hex(0xffffff), hex(0xffffff), state == 1 ? 0.65 : 0.5, 0.08);
        cairo_fill(cr);
    }
    // lower rim light
    roundRect(cr, x + b + 1, y + b + 1, w - 2 * b - 2, h - 2 * b - 2, std::max(1.0, r - b - 1));
    cairo_set_source_rgba(cr, 1, 1, 1, state == 1 ? 0.35 : 0.15);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Image buttonImage(int w, int h, const std::string& label, const Rgb& base, int state, double textSize, double radius) {
    Canvas c(w, h);
    // A negative radius asks for the default, 45 percent of the height, which gives nearly round
    // ends.
    if (radius < 0) radius = h * 0.45;
    jellyButton(c.cr(), 1, 1, w - 2, h - 2, radius, base, state);
    TextStyle st;
    st.face = Face::Black;
    st.size = textSize;
    st.outline = 3;
    st.outlineColour = scale(base, 0.25);
    st.top = hex(0xffffff);
    st.bottom = hex(0xfff3c0);
    double dy = state == 2 ? 1.5 : 0;
    // shrink the label until it fits
    while (textWidth(c.cr(), st.face, st.size, label) > w - 16 && st.size > 8) st.size -= 1;
    drawText(c.cr(), label, w / 2.0, h / 2.0 + dy, Align::Centre, st);
    return c.image();
}

}  // namespace gen
