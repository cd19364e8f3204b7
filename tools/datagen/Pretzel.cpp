// The Pretzel board: the track is a giant baked pretzel lying on a baker's
// table. Its dough crosses itself three times; at each crossing the upper
// strand is a bridge piece over the lower one. A bee hovers over one loop
// and a brick oven swallows the chain at the end.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Pretzel\\Background";
const char* const kCreature = "Levels\\Pretzel\\Enemy";
const char* const kBee = "Levels\\Pretzel\\Bee";
const char* const kTrackFile = "Levels\\Pretzel\\Track0.txt";
const char* const kBridges[3] = {"Levels\\Pretzel\\Bridge1", "Levels\\Pretzel\\Bridge2", "Levels\\Pretzel\\Bridge3"};

// An upside-down pretzel: in from the right across the right shoulder,
// through the twist into the left loop, along the top of the belly, down
// round the right loop, back through the twist and out across the left
// shoulder to the oven.
Track pretzelTrack() {
    return Track({{870, 50},  {770, 90},  {670, 150}, {540, 225}, {400, 305}, {300, 380}, {215, 438}, {135, 412},
                  {105, 320}, {118, 215}, {178, 138}, {280, 102}, {410, 90},  {540, 100}, {650, 130}, {712, 210},
                  {726, 318}, {692, 418}, {590, 446}, {478, 396}, {400, 305}, {270, 228}, {150, 162}, {58, 114}});
}

// The stretches drawn over the bridges; the rest runs under them. Each of
// the six stretches holds one pass through a crossing, alternating over and
// under as the strands of a real pretzel do.
const LayoutAbove kOver[3] = {{0, 0, 400}, {0, 900, 1450}, {0, 1950, 2475}};
// How far a bridge's dough reaches along its strand, each way from the
// crossing.
constexpr double kDeckHalf = 78;
constexpr int kBridgeSize = 200;

// Baked dough: a glossy brown rim round a paler channel.
const GrooveStyle kDough{hex(0x7a3810), hex(0x5a2608), hex(0xb86a2c), hex(0xf6c27a), 66, 0.22};

bool over(double d) {
    for (const LayoutAbove& a : kOver)
        if (d >= a.from && d <= a.to) return true;
    return false;
}

// Coarse salt on the dough's crust, on both sides of the channel. Each
// grain is placed by its distance along the track alone, so a bridge piece
// shows exactly the grains of the strand it is cut from.
void salt(cairo_t* cr, const Track& t, double d0, double d1, double ox, double oy) {
    for (int step = int(std::ceil(std::max(0.0, d0) / 6)); step * 6.0 <= d1; ++step) {
        Rng rng(uint64_t(step) + 880);
        const double d = step * 6.0 + rng.range(0, 5);
        if (rng.uniform() < 0.35) {
            // a darker, well-baked patch on the crust instead of a grain
            if (d < d0 + 8 || d > d1 - 8) continue;
            Pt p = t.at(d);
            double a = t.angleAt(d) + M_PI / 2, off = rng.range(-20, 20);
            cairo_save(cr);
            cairo_translate(cr, p.x - ox + std::cos(a) * off, p.y - oy + std::sin(a) * off);
            cairo_rotate(cr, a + M_PI / 2);
            cairo_scale(cr, 1, 0.5);
            cairo_arc(cr, 0, 0, rng.range(4, 8), 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.42, 0.18, 0.04, 0.22);
            cairo_fill(cr);
            continue;
        }
        if (d < d0 + 3 || d > d1 - 3) continue;
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        double side = rng.uniform() < 0.5 ? -1 : 1, off = side * rng.range(22, 29);
        double x = p.x - ox + std::cos(a) * off, y = p.y - oy + std::sin(a) * off;
        double sz = rng.range(1.6, 3.0), r = rng.range(0, M_PI);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, r);
        cairo_rectangle(cr, -sz, -sz * 0.8, 2 * sz, 1.6 * sz);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.55, 0.5, 0.45, 0.5);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
}

// A thin glossy line along the crust that faces the light.
void glazeLine(cairo_t* cr, const Track& t, double d0, double d1, double ox, double oy) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    int lastSide = 0;
    for (double d = std::max(0.0, d0); d <= std::min(t.length(), d1); d += 2) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        // the side that faces the light (up and left); where it changes
        // sides the line starts again on the other crust
        double sx = std::cos(a), sy = std::sin(a);
        int side = 1;
        if (sx + sy > 0) {
            sx = -sx;
            sy = -sy;
            side = -1;
        }
        double x = p.x - ox + sx * 27, y = p.y - oy + sy * 27;
        if (side != lastSide) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        lastSide = side;
    }
    cairo_set_source_rgba(cr, 1, 0.86, 0.6, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A strand of dough from d0 to d1: its crust, the groove and the salt.
void strand(cairo_t* cr, const Track& t, double d0, double d1, double ox, double oy, bool shadow) {
    GrooveStyle s = kDough;
    if (!shadow) s.shadow = 0;
    groove(cr, t, d0, d1, s, ox, oy);
    // the glaze: a bright streak along the upper crust
    glazeLine(cr, t, d0, d1, ox, oy);
    salt(cr, t, d0, d1, ox, oy);
}

void wheat(cairo_t* cr, double x, double y, double len, double a) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, len, 0);
    cairo_set_source_rgb(cr, 0.78, 0.6, 0.28);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        double gx = len * 0.55 + i * len * 0.065;
        for (int s = -1; s <= 1; s += 2) {
            cairo_save(cr);
            cairo_translate(cr, gx, s * 4);
            cairo_rotate(cr, s * 0.5);
            cairo_scale(cr, 1, 0.5);
            cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
            cairo_restore(cr);
            linearV(cr, -8, 8, hex(0xf2cc6a), hex(0xb88a30));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

Image background(const Track& t, const Pt& hole, const Circle& bee) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    // the baker's table: warm planks with grain and joints
    Rng rng(8808);
    for (int i = 0; i < 8; ++i) {
        double y = i * 78 - 20;
        Rgb base = mix(hex(0xb07a48), hex(0x9a6436), rng.uniform());
        cairo_rectangle(cr, 0, y, 800, 78);
        linearV(cr, y, y + 78, mix(base, hex(0xd9a872), 0.3), base);
        cairo_fill(cr);
        for (int g = 0; g < 14; ++g) {
            double gy = y + rng.range(6, 72), ph = rng.range(0, 6), amp = rng.range(1, 4);
            cairo_move_to(cr, 0, gy);
            for (double x = 0; x <= 800; x += 16) cairo_line_to(cr, x, gy + std::sin(x * 0.012 + ph) * amp);
            cairo_set_source_rgba(cr, 0.35, 0.18, 0.06, rng.range(0.08, 0.2));
            cairo_set_line_width(cr, rng.range(0.8, 2));
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 0, y + 77.5);
        cairo_line_to(cr, 800, y + 77.5);
        cairo_set_source_rgba(cr, 0.25, 0.12, 0.04, 0.6);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // a red and white checked cloth in the lower left corner
    cairo_save(cr);
    cairo_translate(cr, -40, 470);
    cairo_rotate(cr, -0.12);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 6; ++j) {
            cairo_rectangle(cr, i * 26, j * 26, 26, 26);
            if ((i + j) % 2 == 0) cairo_set_source_rgba(cr, 0.85, 0.16, 0.14, 0.95);
            else cairo_set_source_rgba(cr, 0.98, 0.95, 0.9, 0.95);
            cairo_fill(cr);
        }
    cairo_restore(cr);
    // flour dusted over the table in soft clouds
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, 800), y = rng.range(0, 600);
        glow(cr, x, y, rng.range(30, 80), hex(0xfff8ec), 0.25);
    }
    for (int i = 0; i < 500; ++i) {
        cairo_arc(cr, rng.range(0, 800), rng.range(0, 600), rng.range(0.5, 1.4), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.98, 0.94, 0.5);
        cairo_fill(cr);
    }
    // wheat sheaves and a rolling pin where the pretzel leaves room
    for (int i = 0, n = 0; i < 600 && n < 5; ++i) {
        double x = rng.range(30, 770), y = rng.range(40, 590), a = rng.range(-0.6, 0.6) + (rng.below(2) ? M_PI : 0);
        bool clear = true;
        for (double f = 0; f <= 90 && clear; f += 15)
            clear = clearOfTracks({&t}, x + std::cos(a) * f, y + std::sin(a) * f, 16, {{hole.x, hole.y, 70}, bee});
        if (!clear || x + std::cos(a) * 90 > 790 || x + std::cos(a) * 90 < 10) continue;
        for (int k = -1; k <= 1; ++k) wheat(cr, x, y, 90, a + k * 0.18);
        ++n;
    }
    // the pretzel (the bridge pieces lay the upper strands over the
    // crossings)
    strand(cr, t, 0, t.length(), 0, 0, true);
    pit(cr, hole.x, hole.y, 30, hex(0x2a1004));
    return c.image();
}

// The strand that runs over a crossing, from kDeckHalf before it to
// kDeckHalf after, with its shadow on the strand below; the picture's
// top-left corner is (ox, oy).
Image bridge(const Track& t, double dOver, double dUnder, double ox, double oy) {
    Canvas c(kBridgeSize, kBridgeSize);
    cairo_t* cr = c.cr();
    const double d0 = dOver - kDeckHalf, d1 = dOver + kDeckHalf;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // the lower strand under the crossing, darkened by the upper one's
    // shadow
    cairo_push_group(cr);
    t.addPath(cr, dUnder - kDeckHalf, dUnder + kDeckHalf, ox, oy);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, kDough.width);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_IN);
    t.addPath(cr, d0, d1, ox - 7, oy - 9);
    cairo_set_source_rgba(cr, 0.18, 0.06, 0.0, 0.45);
    cairo_set_line_width(cr, kDough.width + 6);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    strand(cr, t, d0, d1, ox, oy, false);
    return c.image();
}

// A brick oven with a glowing arched mouth (the hole) and two brass knobs
// for eyes.
// Drawn on a 120 x 112 grid scaled to the picture's size.
constexpr int kOvenW = 96, kOvenH = 92;
constexpr double kGridW = 120, kGridH = 112, kGridMouthX = 60, kGridMouthY = 74;
constexpr double kMouthX = kGridMouthX * kOvenW / kGridW, kMouthY = kGridMouthY * kOvenH / kGridH;

Image creature() {
    Canvas c(kOvenW, kOvenH);
    cairo_t* cr = c.cr();
    cairo_scale(cr, kOvenW / kGridW, kOvenH / kGridH);
    const double cx = kGridW / 2.0;
    // the dome of bricks
    cairo_move_to(cr, 6, 108);
    cairo_curve_to(cr, 4, 30, 30, 6, cx, 6);
    cairo_curve_to(cr, 90, 6, 116, 30, 114, 108);
    cairo_close_path(cr);
    cairo_pattern_t* dome = cairo_pattern_create_radial(cx - 18, 30, 8, cx, 60, 70);
    cairo_pattern_add_color_stop_rgb(dome, 0, 0.88, 0.45, 0.3);
    cairo_pattern_add_color_stop_rgb(dome, 1, 0.55, 0.2, 0.12);
    cairo_set_source(cr, dome);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    for (int row = 0; row < 8; ++row) {
        double y = 10 + row * 13;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kGridW, y);
        for (double x = (row % 2) * 11; x < kGridW; x += 22) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 13);
        }
    }
    cairo_set_source_rgba(cr, 0.95, 0.85, 0.7, 0.55);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    // the arched mouth with the fire inside
    cairo_move_to(cr, kGridMouthX - 30, 108);
    cairo_line_to(cr, kGridMouthX - 30, kGridMouthY - 4);
    cairo_arc(cr, kGridMouthX, kGridMouthY - 4, 30, M_PI, 2 * M_PI);
    cairo_line_to(cr, kGridMouthX + 30, 108);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.3, 0.12, 0.08);
    cairo_fill(cr);
    cairo_move_to(cr, kGridMouthX - 24, 106);
    cairo_line_to(cr, kGridMouthX - 24, kGridMouthY - 2);
    cairo_arc(cr, kGridMouthX, kGridMouthY - 2, 24, M_PI, 2 * M_PI);
    cairo_line_to(cr, kGridMouthX + 24, 106);
    cairo_close_path(cr);
    cairo_pattern_t* fire = cairo_pattern_create_radial(kGridMouthX, 100, 4, kGridMouthX, 90, 40);
    cairo_pattern_add_color_stop_rgb(fire, 0, 1, 0.9, 0.4);
    cairo_pattern_add_color_stop_rgb(fire, 0.45, 1, 0.45, 0.08);
    cairo_pattern_add_color_stop_rgb(fire, 1, 0.12, 0.02, 0.02);
    cairo_set_source(cr, fire);
    cairo_fill(cr);
    // brass knob eyes with pupils looking at the chain
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * 26, ey = 32;
        cairo_arc(cr, ex, ey, 10, 0, 2 * M_PI);
        linearV(cr, ey - 10, ey + 10, hex(0xfff0a0), hex(0xb07a18));
        cairo_fill(cr);
        cairo_arc(cr, ex, ey, 6.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_arc(cr, ex + 1.5, ey + 1.5, 3.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.05, 0.02);
        cairo_fill(cr);
    }
    // a chimney puff of flour on top
    glow(cr, cx + 30, 10, 14, hex(0xffffff), 0.6);
    return c.image();
}

// A round striped bee with see-through wings and a dotted flight loop.
constexpr int kBeeW = 110, kBeeH = 90;
constexpr double kBeeBodyX = 76;

Image bee() {
    Canvas c(kBeeW, kBeeH);
    cairo_t* cr = c.cr();
    // the loop it has just flown
    const double dash[2] = {5, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 62, 52);
    cairo_curve_to(cr, 30, 90, 4, 60, 16, 40);
    cairo_curve_to(cr, 28, 20, 52, 40, 40, 58);
    cairo_set_source_rgba(cr, 0.3, 0.16, 0.04, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    const double bx = kBeeBodyX, by = 46;
    // wings
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, bx - 2 + s * 9, by - 16);
        cairo_rotate(cr, s * 0.45);
        cairo_scale(cr, 0.62, 1);
        cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.88, 0.96, 1, 0.75);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.4, 0.5, 0.6, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // body with stripes
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    cairo_scale(cr, 1.35, 1);
    cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    linearV(cr, by - 16, by + 16, hex(0xffe24a), hex(0xe09a10));
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_rectangle(cr, bx - 4 + i * 13, by - 20, 6, 40);
    }
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
    // head, eye and stinger
    cairo_arc(cr, bx + 22, by - 2, 10, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.05);
    cairo_fill(cr);
    cairo_arc(cr, bx + 25, by - 5, 3.4, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, bx + 26, by - 5, 1.7, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_move_to(cr, bx - 21, by - 2);
    cairo_line_to(cr, bx - 29, by + 1);
    cairo_line_to(cr, bx - 21, by + 4);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.05);
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, bx + 26, by - 10);
        cairo_curve_to(cr, bx + 30, by - 20, bx + 34 + s * 4, by - 22, bx + 36 + s * 5, by - 24);
    }
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return c.image();
}

// The pair of distances where the track crosses itself with dUnder in
// [u0, u1] and the other pass in a stretch that runs over.
void crossing(const Track& t, double u0, double u1, double& dOver, double& dUnder) {
    double best = 1e9;
    for (double u = u0; u <= u1; u += 1)
        for (double o = 0; o <= t.length(); o += 1) {
            if (!over(o) || std::fabs(o - u) < 300) continue;
            Pt a = t.at(u), b = t.at(o);
            double dd = std::hypot(a.x - b.x, a.y - b.y);
            if (dd < best) {
                best = dd;
                dUnder = u;
                dOver = o;
            }
        }
}

}  // namespace

void genPretzel() {
    const Track t = pretzelTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, 0, 0};
    track.cx = hole.x - (kMouthX - kOvenW / 2.0);
    track.cy = hole.y - (kMouthY - kOvenH / 2.0);
    saveTrack(track, t);
    BoardSpec spec{kBackground, {track}, {}, {}, {}, 2, true};
    // one bridge at each crossing, found on the three stretches that run
    // under: (400, 900), (1450, 1950) and past 2475
    const double under[3][2] = {{400, 900}, {1450, 1950}, {2475, t.length()}};
    for (int b = 0; b < 3; ++b) {
        double dOver = 0, dUnder = 0;
        crossing(t, under[b][0], under[b][1], dOver, dUnder);
        Pt p = t.at(dUnder);
        LayoutPiece piece{kBridges[b], std::round(p.x - kBridgeSize / 2.0), std::round(p.y - kBridgeSize / 2.0), {}};
        savePicture(kBridges[b], bridge(t, dOver, dUnder, piece.x, piece.y));
        spec.pieces.push_back(piece);
    }
    // the stretches that run over are drawn after the last bridge
    spec.pieces[2].above.assign(std::begin(kOver), std::end(kOver));
    // the bee in the middle of the left loop (as far from every strand as
    // it gets), drawn over everything
    double bx = 220, by = 300, room = 0;
    for (double y = 200; y <= 420; y += 4)
        for (double x = 130; x <= 330; x += 4) {
            double nearest = 1e9;
            for (double d = 0; d < t.length(); d += 4) {
                const Pt p = t.at(d);
                nearest = std::min(nearest, std::hypot(p.x - x, p.y - y));
            }
            if (nearest > room) {
                room = nearest;
                bx = x;
                by = y;
            }
        }
    // the bee's body sits right of the picture's centre, its trail left
    bx -= kBeeBodyX - kBeeW / 2.0;
    spec.pieces.push_back({kBee, std::round(bx - kBeeW / 2.0), std::round(by - kBeeH / 2.0), {}});
    savePicture(kBee, bee());
    saveText("Levels\\Pretzel\\Layout", ".xml", layoutText(spec));
    savePicture(kBackground, background(t, hole, {bx, by, 60}), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
