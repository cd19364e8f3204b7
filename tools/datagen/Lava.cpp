// The Lava board: a track of black glass that spirals in over cracked,
// glowing basalt to a magma creature in the middle. Four streams of lava run
// across the track; where they do, the balls pass under the molten rock.
#include "BoardArt.h"
#include "Gen.h"
#include "KnotPath.h"
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Lava\\Background";
const char* const kCreature = "Levels\\Lava\\Eater";
const char* const kTrackFile = "Levels\\Lava\\Track0.txt";

constexpr double kR = 60;  // radius of the spiral's corners

// In from the left along the top, clockwise round the board and inwards to
// the creature left of the middle.
Track lavaTrack() {
    std::vector<Pt> k = {{-60, 95}};
    runTo(k, {700 - kR, 95}, 30, 6, 220);
    turn(k, 700 - kR, 95 + kR, kR, -M_PI / 2, 0);
    runTo(k, {700, 435 - kR});
    turn(k, 700 - kR, 435 - kR, kR, 0, M_PI / 2);
    runTo(k, {100 + kR, 435}, 30, 6, 220);
    turn(k, 100 + kR, 435 - kR, kR, M_PI / 2, M_PI);
    runTo(k, {100, 215 + kR});
    turn(k, 100 + kR, 215 + kR, kR, M_PI, 3 * M_PI / 2);
    runTo(k, {580 - 52.5, 215});
    turn(k, 580 - 52.5, 267.5, 52.5, -M_PI / 2, M_PI / 2);
    runTo(k, {236, 320});
    return Track(k);
}

// A stream of lava crossing the track: its centre line from a to b.
struct Stream {
    Pt a, b;
    double width;
};

// The streams cross the spiral's top row, its right side, its bottom row and
// its left side, each from the board's edge towards the middle.
const Stream kStreams[4] = {
    {{470, 36}, {428, 150}, 58},
    {{800, 270}, {642, 262}, 50},
    {{300, 600}, {330, 382}, 58},
    {{0, 300}, {204, 322}, 52},
};

Pt streamAt(const Stream& s, double t) {
    const double mx = (s.a.x + s.b.x) / 2, my = (s.a.y + s.b.y) / 2;
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const Pt p1 = {mx - dy * 0.12, my + dx * 0.12}, p2 = {mx + dy * 0.12, my - dx * 0.12};
    const double u = 1 - t;
    return {u * u * u * s.a.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * s.b.x,
            u * u * u * s.a.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * s.b.y};
}

// One layer of a stream: full width from its source at the board's edge,
// narrowing to a tongue at its inner end.
void streamLayer(cairo_t* cr, const Stream& s, double width, double ox, double oy) {
    const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
    const int n = std::max(8, int(len / 2));
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const double f = std::min(1.0, (1 - t) / 0.4 + 0.12);
        const Pt p = streamAt(s, t);
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x - ox, p.y - oy, std::max(0.5, width * f / 2), 0, 2 * M_PI);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

// Crust at the banks, then the molten flow with bright veins; the same
// strokes make the background's stream and the piece laid over the track.
void drawStream(cairo_t* cr, const Stream& s, double ox, double oy, uint64_t seed) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.16, 0.07, 0.05);
    streamLayer(cr, s, s.width + 14, ox, oy);
    cairo_set_source_rgb(cr, 0.78, 0.16, 0.02);
    streamLayer(cr, s, s.width, ox, oy);
    cairo_set_source_rgb(cr, 1.0, 0.45, 0.05);
    streamLayer(cr, s, s.width * 0.7, ox, oy);
    cairo_set_source_rgb(cr, 1.0, 0.78, 0.2);
    streamLayer(cr, s, s.width * 0.3, ox, oy);
    // dark crusts drifting on the flow
    Rng rng(seed);
    const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
    for (int i = 0; i < int(len / 9); ++i) {
        const double t = rng.uniform() * 0.8, side = rng.range(-0.4, 0.4) * s.width * std::min(1.0, (1 - t) / 0.4);
        const Pt p = streamAt(s, t), q = streamAt(s, std::min(1.0, t + 0.01));
        const double a = std::atan2(q.y - p.y, q.x - p.x);
        cairo_save(cr);
        cairo_translate(cr, p.x - std::sin(a) * side - ox, p.y + std::cos(a) * side - oy);
        cairo_rotate(cr, a);
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, rng.range(2.5, 6), 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.3, 0.08, 0.02, 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A channel of black glass with edges still glowing hot.
void lavaGroove(cairo_t* cr, const Track& t) {
    struct Band {
        double width, dx, dy;
        Rgb colour;
        double alpha;
    };
    const Band bands[] = {
        {84, 0, 0, hex(0xff6010), 0.22}, {68, -2, 3, hex(0x000000), 0.35}, {66, 0, 0, hex(0x2a1612), 1},
        {56, 0, 0, hex(0xff7a1a), 1},    {51, 0, 0, hex(0x7a1c08), 1},     {46, 0, 0, hex(0x140a08), 1},
        {26, -2, -2, hex(0x2a1814), 1},  {5, -4, -4, hex(0xffa060), 0.22},
    };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Band& b : bands) {
        t.addPath(cr, 0, t.length(), -b.dx, -b.dy);
        setColour(cr, b.colour, b.alpha);
        cairo_set_line_width(cr, b.width);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_pattern_t* ground = cairo_pattern_create_radial(hole.x, hole.y, 30, 400, 300, 640);
    cairo_pattern_add_color_stop_rgb(ground, 0, 0.35, 0.12, 0.05);
    cairo_pattern_add_color_stop_rgb(ground, 0.35, 0.17, 0.09, 0.07);
    cairo_pattern_add_color_stop_rgb(ground, 1, 0.07, 0.04, 0.04);
    cairo_set_source(cr, ground);
    cairo_paint(cr);
    cairo_pattern_destroy(ground);
    Rng rng(7501);
    // basalt slabs: dark polygons with lighter edges
    for (int i = 0; i < 70; ++i) {
        const double x = rng.range(-20, 820), y = rng.range(-20, 620), r = rng.range(26, 60);
        cairo_new_sub_path(cr);
        for (int v = 0; v < 6; ++v) {
            const double a = v * M_PI / 3 + rng.range(-0.3, 0.3), rr = r * rng.range(0.7, 1.0);
            cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr * 0.8);
        }
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.22, 0.13, 0.11, 0.5);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.05, 0.02, 0.02, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // glowing cracks wandering over the ground
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, 800), y = rng.range(40, 600), a = rng.range(0, 2 * M_PI);
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 7; ++s) {
            a += rng.range(-0.8, 0.8);
            x += std::cos(a) * 14;
            y += std::sin(a) * 14;
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 1, 0.35, 0.05, 0.35);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 0.75, 0.2, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // the streams, glowing, each from the board's edge to a tongue of lava
    for (int i = 0; i < 4; ++i) {
        for (double t = 0; t <= 1; t += 0.25) {
            const Pt p = streamAt(kStreams[i], t);
            glow(cr, p.x, p.y, 60, hex(0xff6010), 0.25);
        }
        drawStream(cr, kStreams[i], 0, 0, 7510 + i);
    }
    // embers
    for (int i = 0; i < 80; ++i)
        glow(cr, rng.range(0, 800), rng.range(40, 600), rng.range(1.5, 3.5), hex(0xffb040), 0.8);
    // the track: black glass with a hot rim, the crater at its end
    lavaGroove(cr, t);
    glow(cr, hole.x, hole.y, 80, hex(0xff5010), 0.6);
    pit(cr, hole.x, hole.y, 36, hex(0x3a0800));
    // the streams where they run over the track are redrawn by the pieces
    return c.image();
}

// Piece i: stream i where it crosses the track, within the box (x, y, w, h).
Image piece(const Stream& s, double x, double y, int w, int h, uint64_t seed) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // soft edges along the stream keep the cut-out from showing a seam
    drawStream(cr, s, x, y, seed);
    Image img = c.image();
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const double e = std::min({double(px), double(py), double(w - 1 - px), double(h - 1 - py)});
            if (e < 8) img.at(px, py)[3] = uint8_t(img.at(px, py)[3] * std::max(0.0, e / 8));
        }
    return img;
}

// A creature of magma: a craggy head of cooling rock, eyes of fire and a
// glowing open mouth (the hole) in the middle.
constexpr int kS = 128;

Image creature() {
    Canvas c(kS, kS);
    cairo_t* cr = c.cr();
    const double cx = kS / 2.0, cy = kS / 2.0;
    Rng rng(7520);
    glow(cr, cx, cy, 62, hex(0xff5000), 0.5);
    cairo_new_sub_path(cr);
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * M_PI / 14, r = rng.range(44, 54);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
    cairo_pattern_t* rock = cairo_pattern_create_radial(cx - 14, cy - 16, 6, cx, cy, 56);
    cairo_pattern_add_color_stop_rgb(rock, 0, 0.42, 0.26, 0.2);
    cairo_pattern_add_color_stop_rgb(rock, 0.7, 0.2, 0.11, 0.09);
    cairo_pattern_add_color_stop_rgb(rock, 1, 0.1, 0.05, 0.05);
    cairo_set_source(cr, rock);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.4, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // glowing seams in the rock
    for (int i = 0; i < 7; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        cairo_move_to(cr, cx + std::cos(a) * 30, cy + std::sin(a) * 30);
        cairo_line_to(cr, cx + std::cos(a + 0.2) * 42, cy + std::sin(a + 0.2) * 42);
        cairo_line_to(cr, cx + std::cos(a + 0.05) * 50, cy + std::sin(a + 0.05) * 50);
    }
    cairo_set_source_rgba(cr, 1, 0.6, 0.1, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // horns
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 26, cy - 36);
        cairo_curve_to(cr, cx + s * 40, cy - 52, cx + s * 50, cy - 54, cx + s * 56, cy - 62);
        cairo_line_to(cr, cx + s * 40, cy - 34);
        cairo_close_path(cr);
        linearV(cr, cy - 62, cy - 34, hex(0x2a1410), hex(0x5a2a1a));
        cairo_fill(cr);
    }
    // fiery eyes above the mouth
    for (int s = -1; s <= 1; s += 2) {
        const double ex = cx + s * 18, ey = cy - 22;
        glow(cr, ex, ey, 14, hex(0xffa020), 0.9);
        cairo_move_to(cr, ex - 9, ey - s * 3);
        cairo_line_to(cr, ex + 9, ey + s * 3);
        cairo_line_to(cr, ex + s * 2, ey + 6);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 0.92, 0.4);
        cairo_fill(cr);
    }
    // the mouth: molten inside, a ring of jagged teeth
    cairo_arc(cr, cx, cy + 8, 26, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.12, 0.03, 0.02);
    cairo_fill(cr);
    cairo_pattern_t* fire = cairo_pattern_create_radial(cx, cy + 8, 2, cx, cy + 8, 22);
    cairo_pattern_add_color_stop_rgb(fire, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(fire, 0.5, 1, 0.5, 0.05);
    cairo_pattern_add_color_stop_rgb(fire, 1, 0.4, 0.05, 0.0);
    cairo_set_source(cr, fire);
    cairo_arc(cr, cx, cy + 8, 21, 0, 2 * M_PI);
    cairo_fill(cr);
    pit(cr, cx, cy + 8, 13, hex(0x200000));
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * M_PI / 10;
        cairo_move_to(cr, cx + std::cos(a - 0.22) * 26, cy + 8 + std::sin(a - 0.22) * 26);
        cairo_line_to(cr, cx + std::cos(a) * 17, cy + 8 + std::sin(a) * 17);
        cairo_line_to(cr, cx + std::cos(a + 0.22) * 26, cy + 8 + std::sin(a + 0.22) * 26);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.3, 0.18, 0.14);
    cairo_fill(cr);
    return c.image();
}

constexpr double kMouthDy = 8;

}  // namespace

void genLava() {
    const Track t = lavaTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, hole.x, hole.y - kMouthDy};
    BoardSpec spec{kBackground, {}, {}, {}, {}, 2, true};
    // Each stream's piece: the box round its crossing with the track; the
    // stretch whose centre line lies under the piece's opaque lava is
    // covered (the balls there are hidden under it).
    for (int i = 0; i < 4; ++i) {
        const Stream& s = kStreams[i];
        double best = 1e9, at = 0;
        for (double d = 0; d <= t.length(); d += 1) {
            const Pt p = t.at(d);
            // nearest approach of the track to the stream's middle
            const double dd = std::hypot(p.x - (s.a.x + s.b.x) / 2, p.y - (s.a.y + s.b.y) / 2);
            if (dd < best) {
                best = dd;
                at = d;
            }
        }
        // the crossing: where the track meets the stream's centre curve
        const Pt cross = t.at(at);
        const int w = 140, h = 140;
        const double x = std::round(cross.x - w / 2.0), y = std::round(cross.y - h / 2.0);
        char name[64];
        std::snprintf(name, sizeof name, "Levels\\Lava\\Lava%d", i + 1);
        const Image img = piece(s, x, y, w, h, 7510 + i);
        double from = -1, to = -1;
        for (double d = 0; d <= t.length(); d += 1) {
            const Pt p = t.at(d);
            const int px = int(p.x - x), py = int(p.y - y);
            if (px < 0 || py < 0 || px >= img.w || py >= img.h || img.at(px, py)[3] < 128) continue;
            if (from < 0) from = d;
            to = d;
        }
        if (from >= 0) track.covered.push_back({std::floor(from), std::ceil(to)});
        spec.pieces.push_back({name, x, y, {}});
        savePicture(name, img);
    }
    std::sort(track.covered.begin(), track.covered.end(),
              [](const LayoutSpan& a, const LayoutSpan& b) { return a.from < b.from; });
    saveTrack(track, t);
    spec.tracks.push_back(track);
    saveText("Levels\\Lava\\Layout", ".xml", layoutText(spec));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
