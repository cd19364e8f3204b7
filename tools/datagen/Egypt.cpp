// The Egypt board: a sandstone track winding over the desert below the
// pyramids, crossing itself on two stone bridges, into a pharaoh's mask.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Egypt\\Background";
const char* const kCreature = "Levels\\Egypt\\Eater";
const char* const kTrackFile = "Levels\\Egypt\\Track0.txt";
const char* const kBridges[2] = {"Levels\\Egypt\\Bridge1", "Levels\\Egypt\\Bridge2"};

// In from the left under the first bridge, round the top and down over it,
// along the bottom, up under the second bridge and into the middle.
Track egyptTrack() {
    return Track({{-50, 262}, {150, 262}, {350, 256}, {560, 262}, {680, 244}, {736, 176}, {690, 102}, {560, 86},
                  {380, 92},  {220, 88},  {150, 130}, {146, 260}, {150, 380}, {220, 436}, {360, 440}, {500, 436},
                  {640, 444}, {718, 400}, {690, 344}, {600, 330}, {562, 262}, {540, 196}, {440, 176}, {310, 178}});
}

// Balls drawn before (under) both bridges: the entry and the stretch that
// runs under the second bridge; all others run over them.
constexpr double kEntryEnd = 350, kUnderFrom = 2400, kUnderTo = 2700;
// How far a bridge deck reaches along the stretch it carries, each way from
// the crossing.
constexpr double kDeckHalf = 92;

const GrooveStyle kSandstone{hex(0xfae2ae), hex(0xc09050), hex(0x8a5428), hex(0xffe6a8), 62, 0.2};

// The crossing of the stretch over the bridge (dOver) with the one under it
// (dUnder): the pair of distances closest together with dUnder in [u0, u1].
void crossing(const Track& t, double u0, double u1, double& dOver, double& dUnder) {
    double best = 1e9;
    for (double u = u0; u <= u1; u += 2)
        for (double o = 0; o <= t.length(); o += 2) {
            if (std::fabs(o - u) < 300) continue;
            Pt a = t.at(u), b = t.at(o);
            double dd = std::hypot(a.x - b.x, a.y - b.y);
            if (dd < best) {
                best = dd;
                dUnder = u;
                dOver = o;
            }
        }
}

void pyramid(cairo_t* cr, double x, double base, double w, double h) {
    // lit face on the left, shadowed face on the right
    cairo_move_to(cr, x - w / 2, base);
    cairo_line_to(cr, x, base - h);
    cairo_line_to(cr, x + w * 0.12, base);
    cairo_close_path(cr);
    linearV(cr, base - h, base, hex(0xf6d690), hex(0xd8a860));
    cairo_fill(cr);
    cairo_move_to(cr, x + w * 0.12, base);
    cairo_line_to(cr, x, base - h);
    cairo_line_to(cr, x + w / 2, base);
    cairo_close_path(cr);
    linearV(cr, base - h, base, hex(0xb88448), hex(0x8a5e30));
    cairo_fill(cr);
    // courses of stone
    for (double f = 0.1; f < 1; f += 0.1) {
        double y = base - h * f, half = w / 2 * (1 - f);
        cairo_move_to(cr, x - half, y);
        cairo_line_to(cr, x + half, y);
    }
    cairo_set_source_rgba(cr, 0.4, 0.25, 0.1, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void palm(cairo_t* cr, double x, double y, double h, Rng& rng) {
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 6, y - h * 0.4, x - 4, y - h * 0.7, x + 8, y - h);
    cairo_set_source_rgb(cr, 0.45, 0.3, 0.15);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        double a = -M_PI / 2 + (i - 3) * 0.5 + rng.range(-0.1, 0.1);
        leaf(cr, x + 8, y - h, h * 0.55, h * 0.1, a + (i < 3 ? -0.4 : 0.4) * 0, hex(0x3f8a2a));
    }
}

// Blue and gold bands with little glyphs, along a stretch's two sides.
void glyphBand(cairo_t* cr, const Track& t, double d0, double d1, double off, double ox, double oy) {
    for (int s = -1; s <= 1; s += 2) {
        bool first = true;
        for (double d = d0; d <= d1; d += 2) {
            Pt p = t.at(d);
            double a = t.angleAt(d) + M_PI / 2;
            double x = p.x - ox + std::cos(a) * off * s, y = p.y - oy + std::sin(a) * off * s;
            if (first) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_set_source_rgb(cr, 0.12, 0.3, 0.62);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        for (double d = d0 + 6; d <= d1 - 6; d += 12) {
            Pt p = t.at(d);
            double a = t.angleAt(d) + M_PI / 2;
            double x = p.x - ox + std::cos(a) * off * s, y = p.y - oy + std::sin(a) * off * s;
            if (int(d / 12) % 3 == 0) {
                cairo_arc(cr, x, y, 2, 0, 2 * M_PI);
            } else {
                cairo_rectangle(cr, x - 1, y - 2.5, 2, 5);
            }
            cairo_set_source_rgb(cr, 1, 0.82, 0.3);
            cairo_fill(cr);
        }
    }
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    // sky down to the horizon, then the desert floor
    linearV(cr, 0, 170, hex(0xf9e2a8), hex(0xf2c47c));
    cairo_rectangle(cr, 0, 0, 800, 170);
    cairo_fill(cr);
    glow(cr, 660, 60, 120, hex(0xfff6d0), 0.9);
    cairo_arc(cr, 660, 60, 30, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 0.97, 0.85);
    cairo_fill(cr);
    pyramid(cr, 250, 175, 360, 160);
    pyramid(cr, 470, 175, 260, 118);
    pyramid(cr, 610, 175, 170, 76);
    pyramid(cr, 60, 175, 150, 60);
    // an obelisk with a gilded tip on the right of the horizon
    cairo_move_to(cr, 736, 178);
    cairo_line_to(cr, 742, 70);
    cairo_line_to(cr, 750, 58);
    cairo_line_to(cr, 758, 70);
    cairo_line_to(cr, 764, 178);
    cairo_close_path(cr);
    linearV(cr, 58, 178, hex(0xe8c080), hex(0xa87840));
    cairo_fill(cr);
    cairo_move_to(cr, 742, 70);
    cairo_line_to(cr, 750, 58);
    cairo_line_to(cr, 758, 70);
    cairo_close_path(cr);
    setColour(cr, hex(0xffd040));
    cairo_fill(cr);
    for (double y = 82; y < 170; y += 12) {
        cairo_rectangle(cr, 747, y, 6, 6);
    }
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.05, 0.5);
    cairo_fill(cr);
    linearV(cr, 165, 600, hex(0xeac07a), hex(0xc88e48));
    cairo_rectangle(cr, 0, 165, 800, 435);
    cairo_fill(cr);
    // dunes and wind ripples
    Rng rng(6303);
    for (int i = 0; i < 6; ++i) {
        double y = 200 + i * 70, ph = rng.range(0, 6);
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= 800; x += 10) cairo_line_to(cr, x, y + std::sin(x * 0.01 + ph) * 18);
        cairo_line_to(cr, 800, 600);
        cairo_line_to(cr, 0, 600);
        cairo_close_path(cr);
        linearV(cr, y - 20, y + 80, hex(0xf4cf8a), hex(0xd49a54), 0.35, 0.0);
        cairo_fill(cr);
    }
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, 800), y = rng.range(180, 600), w = rng.range(20, 60);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + w * 0.3, y - 4, x + w * 0.7, y - 4, x + w, y);
        cairo_set_source_rgba(cr, 0.6, 0.4, 0.18, 0.25);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // palms and rocks where the track leaves room
    for (int i = 0, n = 0; i < 400 && n < 4; ++i) {
        double x = rng.range(20, 780), y = rng.range(200, 590);
        if (!clearOfTracks({&t}, x, y - 30, 40, {{hole.x, hole.y, 80}})) continue;
        palm(cr, x, y, rng.range(60, 80), rng);
        ++n;
    }
    for (int i = 0, n = 0; i < 400 && n < 10; ++i) {
        double x = rng.range(10, 790), y = rng.range(190, 595), r = rng.range(5, 12);
        if (!clearOfTracks({&t}, x, y, r, {{hole.x, hole.y, 70}})) continue;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        linearV(cr, y - r, y + r, hex(0xc8a070), hex(0x7a5a34));
        cairo_fill(cr);
        ++n;
    }
    groove(cr, t, 0, t.length(), kSandstone);
    pit(cr, hole.x, hole.y, 32, hex(0x2a1806));
    return c.image();
}

// A stone bridge carrying the stretch [dOver - kDeckHalf, dOver + kDeckHalf];
// the picture's top-left corner is (ox, oy).
Image bridge(const Track& t, double dOver, double ox, double oy, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double d0 = dOver - kDeckHalf, d1 = dOver + kDeckHalf;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // shadow on the sand below
    t.addPath(cr, d0 + 8, d1 - 8, ox - 8, oy - 10);
    cairo_set_source_rgba(cr, 0.25, 0.12, 0.0, 0.35);
    cairo_set_line_width(cr, 96);
    cairo_stroke(cr);
    // the deck: dark edge, stone, glyph bands, then the groove
    t.addPath(cr, d0, d1, ox, oy);
    cairo_set_source_rgb(cr, 0.42, 0.28, 0.12);
    cairo_set_line_width(cr, 98);
    cairo_stroke(cr);
    t.addPath(cr, d0 + 2, d1 - 2, ox, oy);
    cairo_set_source_rgb(cr, 0.86, 0.7, 0.44);
    cairo_set_line_width(cr, 92);
    cairo_stroke(cr);
    // block joints across the deck
    for (double d = d0 + 10; d < d1 - 6; d += 24) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        cairo_move_to(cr, p.x - ox - std::cos(a) * 46, p.y - oy - std::sin(a) * 46);
        cairo_line_to(cr, p.x - ox + std::cos(a) * 46, p.y - oy + std::sin(a) * 46);
    }
    cairo_set_source_rgba(cr, 0.45, 0.3, 0.12, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    glyphBand(cr, t, d0 + 4, d1 - 4, 40, ox, oy);
    groove(cr, t, d0, d1,
           GrooveStyle{kSandstone.rim, kSandstone.rimShade, kSandstone.channel, kSandstone.channelLight, 62, 0}, ox,
           oy);
    // gilded posts at the corners
    for (double d : {d0 + 5, d1 - 5})
        for (int s = -1; s <= 1; s += 2) {
            Pt p = t.at(d);
            double a = t.angleAt(d) + M_PI / 2;
            double x = p.x - ox + std::cos(a) * 44 * s, y = p.y - oy + std::sin(a) * 44 * s;
            cairo_rectangle(cr, x - 6, y - 6, 12, 12);
            linearV(cr, y - 6, y + 6, hex(0xffe080), hex(0xa07018));
            cairo_fill(cr);
        }
    return c.image();
}

// A pharaoh's golden mask with the striped headdress, mouth open wide: the
// hole.
constexpr int kMaskW = 112, kMaskH = 108;
constexpr double kMaskMouthX = 56, kMaskMouthY = 74;

Image creature() {
    Canvas c(kMaskW, kMaskH);
    cairo_t* cr = c.cr();
    const double cx = kMaskW / 2.0;
    // headdress: a flared hood in blue and gold stripes
    cairo_move_to(cr, cx, 4);
    cairo_curve_to(cr, cx + 40, 4, cx + 44, 30, cx + 54, 100);
    cairo_line_to(cr, cx - 54, 100);
    cairo_curve_to(cr, cx - 44, 30, cx - 40, 4, cx, 4);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    linearV(cr, 0, 100, hex(0xffd24a), hex(0xc08a18));
    cairo_fill(cr);
    for (int i = -8; i <= 8; ++i) {
        cairo_move_to(cr, cx + i * 7, 0);
        cairo_line_to(cr, cx + i * 13, 104);
    }
    cairo_set_source_rgb(cr, 0.1, 0.25, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
    // the face
    cairo_move_to(cr, cx - 28, 26);
    cairo_curve_to(cr, cx - 30, 70, cx - 20, 96, cx, 98);
    cairo_curve_to(cr, cx + 20, 96, cx + 30, 70, cx + 28, 26);
    cairo_close_path(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(cx - 28, 0, cx + 28, 0);
    cairo_pattern_add_color_stop_rgb(face, 0, 0.8, 0.55, 0.15);
    cairo_pattern_add_color_stop_rgb(face, 0.4, 1, 0.85, 0.4);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.75, 0.5, 0.12);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // kohl-lined eyes and brows
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * 13, ey = 46;
        cairo_move_to(cr, ex - 9, ey);
        cairo_curve_to(cr, ex - 4, ey - 6, ex + 4, ey - 6, ex + 9, ey);
        cairo_curve_to(cr, ex + 4, ey + 4, ex - 4, ey + 4, ex - 9, ey);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.15);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, ex, ey, 3, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, ex + s * 9, ey);
        cairo_line_to(cr, ex + s * 15, ey + 3);
        cairo_move_to(cr, ex - 9, ey - 9);
        cairo_curve_to(cr, ex - 3, ey - 13, ex + 3, ey - 13, ex + 10, ey - 9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // the open mouth
    cairo_save(cr);
    cairo_translate(cr, kMaskMouthX, kMaskMouthY);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.55, 0.12, 0.1);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kMaskMouthX, kMaskMouthY + 1);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.08, 0.02, 0.02);
    cairo_fill(cr);
    // cobra on the brow
    cairo_move_to(cr, cx, 30);
    cairo_curve_to(cr, cx - 6, 20, cx + 6, 14, cx, 8);
    cairo_set_source_rgb(cr, 0.1, 0.25, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return c.image();
}

}  // namespace

void genEgypt() {
    const Track t = egyptTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, hole.x, hole.y};
    track.cx = hole.x - (kMaskMouthX - kMaskW / 2.0);
    track.cy = hole.y - (kMaskMouthY - kMaskH / 2.0);
    saveTrack(track, t);
    // Bridge1 carries the descent over the entry, Bridge2 the entry row over
    // the climb near the end.
    double over[2], under[2];
    crossing(t, 0, kEntryEnd, over[0], under[0]);
    crossing(t, kUnderFrom, kUnderTo, over[1], under[1]);
    const int kW = 240, kH = 240;
    LayoutPiece pieces[2];
    for (int b = 0; b < 2; ++b) {
        Pt p = t.at(under[b]);
        pieces[b] = {kBridges[b], std::round(p.x - kW / 2.0), std::round(p.y - kH / 2.0), {}};
        savePicture(kBridges[b], bridge(t, over[b], pieces[b].x, pieces[b].y, kW, kH));
    }
    pieces[0].above = {{0, kEntryEnd, kUnderFrom}, {0, kUnderTo, 100000}};
    saveText("Levels\\Egypt\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {pieces[1], pieces[0]}, {}, {}, 2, true}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
