// The Surreality board: a dream at dusk over a chequered plain that runs
// off to the horizon, melting clocks, floating eyes and a moon that watches.
// A marbled track comes in from the left on a causeway of piano keys to the
// middle and spirals out twice round it, under the causeway each time, to a
// pair of floating red lips.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Surreality\\Background";
const char* const kCreature = "Levels\\Surreality\\Enemy";
const char* const kTrackFile = "Levels\\Surreality\\Track0.txt";
const char* const kBridges[2] = {"Levels\\Surreality\\Bridge1", "Levels\\Surreality\\Bridge2"};

constexpr double kMidX = 400, kMidY = 262;

// A value read off a table of (angle in half turns, value) rows, joined by
// straight lines.
double fromTable(const std::vector<Pt>& table, double th) {
    if (th <= table.front().x) return table.front().y;
    for (size_t i = 1; i < table.size(); ++i)
        if (th <= table[i].x) {
            const double f = (th - table[i - 1].x) / (table[i].x - table[i - 1].x);
            return table[i - 1].y + f * (table[i].y - table[i - 1].y);
        }
    return table.back().y;
}

// Straight in along the middle row, then an oval spiral widening outwards
// clockwise from the middle; its left side passes under the entry twice.
// The turns widen unevenly so that the innermost bend stays gentle and the
// outer ones still fit between the top border and the launcher.
Track surrealTrack() {
    const std::vector<Pt> across = {{0.25, 92}, {0.5, 102}, {1.5, 160}, {2.5, 218}, {3.5, 276}, {4.25, 318}};
    const std::vector<Pt> down = {{0.25, 66}, {1, 92}, {2, 116}, {3, 176}, {4, 186}, {4.25, 188}};
    std::vector<Pt> k{{-50, kMidY}};
    for (double x = 60; x <= 270; x += 70) k.push_back({x, kMidY});
    for (double th = 0.25 * M_PI; th <= 4.25 * M_PI + 1e-9; th += M_PI / 4) {
        const double a = fromTable(across, th / M_PI), b = fromTable(down, th / M_PI);
        k.push_back({kMidX + a * std::sin(th), kMidY - b * std::cos(th)});
    }
    return Track(k);
}

// The stretch that the first bridge carries over the outer turn, and the
// stretch the second one carries over the first turn: balls after kLateFrom
// go under the first bridge, those between kMiddleFrom and kMiddleTo under
// the second; the rest ride over both.
constexpr double kMiddleFrom = 700, kMiddleTo = 1400, kLateFrom = 1500;
constexpr double kDeckHalf = 54, kDeckWide = 112;
// Where the entry still runs straight along the middle row.
constexpr double kEntryRow = 420;

const GrooveStyle kMarble{hex(0xf4e8ff), hex(0xa890c8), hex(0x2a1c52), hex(0xc8b4ff), 62, 0.22};

// The crossing where the straight entry row (dOver) passes over a turn
// whose distance lies in [u0, u1] (dUnder).
void crossing(const Track& t, double u0, double u1, double& dOver, double& dUnder) {
    double best = 1e9;
    for (double u = u0; u <= u1; u += 2)
        for (double o = 0; o <= kEntryRow; o += 2) {
            Pt a = t.at(u), b = t.at(o);
            double dd = std::hypot(a.x - b.x, a.y - b.y);
            if (dd < best) {
                best = dd;
                dUnder = u;
                dOver = o;
            }
        }
}

// A clock drooping over an edge at (x, y) like soft cheese.
void meltingClock(cairo_t* cr, double x, double y, double r, double droop) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_move_to(cr, -r, 0);
    cairo_curve_to(cr, -r, -r * 1.1, r, -r * 1.1, r, 0);
    cairo_curve_to(cr, r * 0.9, droop * 0.5, r * 0.3, droop, r * 0.1, droop * 1.1);
    cairo_curve_to(cr, -r * 0.1, droop * 1.2, -r * 0.5, droop * 0.4, -r, 0);
    cairo_close_path(cr);
    setColour(cr, hex(0xd8a838));
    cairo_fill(cr);
    cairo_move_to(cr, -r * 0.86, -2);
    cairo_curve_to(cr, -r * 0.86, -r * 0.92, r * 0.86, -r * 0.92, r * 0.86, -2);
    cairo_curve_to(cr, r * 0.75, droop * 0.45, r * 0.25, droop * 0.85, r * 0.08, droop * 0.95);
    cairo_curve_to(cr, -r * 0.1, droop, -r * 0.45, droop * 0.35, -r * 0.86, -2);
    cairo_close_path(cr);
    setColour(cr, hex(0xfff6dc));
    cairo_fill(cr);
    // hands and a few bent hour marks
    cairo_move_to(cr, 0, -r * 0.35);
    cairo_line_to(cr, r * 0.35, -r * 0.5);
    cairo_move_to(cr, 0, -r * 0.35);
    cairo_curve_to(cr, -r * 0.05, 0, r * 0.1, droop * 0.4, r * 0.05, droop * 0.7);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        double a = M_PI + i * M_PI / 5;
        cairo_arc(cr, std::cos(a) * r * 0.7, std::sin(a) * r * 0.7 - r * 0.1, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// An eye floating in the air, looking sideways.
void floatingEye(cairo_t* cr, double x, double y, double r, double look) {
    glow(cr, x, y + r * 1.2, r * 1.4, hex(0x200a30), 0.3);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_move_to(cr, -r * 1.6, 0);
    cairo_curve_to(cr, -r * 0.6, -r * 1.2, r * 0.6, -r * 1.2, r * 1.6, 0);
    cairo_curve_to(cr, r * 0.6, r * 1.2, -r * 0.6, r * 1.2, -r * 1.6, 0);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.98, 0.96, 0.94);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.25, 0.1, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, look * r * 0.4, 0, r * 0.62, 0, 2 * M_PI);
    setColour(cr, hex(0x2a9a8a));
    cairo_fill(cr);
    cairo_arc(cr, look * r * 0.45, 0, r * 0.3, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.05);
    cairo_fill(cr);
    cairo_arc(cr, look * r * 0.45 - r * 0.15, -r * 0.18, r * 0.1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    for (int i = -2; i <= 2; ++i) {
        double lx = i * r * 0.45;
        cairo_move_to(cr, lx, -r * 0.8 + std::abs(i) * r * 0.12);
        cairo_line_to(cr, lx * 1.25, -r * 1.15 + std::abs(i) * r * 0.1);
    }
    cairo_set_source_rgb(cr, 0.15, 0.05, 0.15);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    const double horizon = 150;
    // a dusk sky from deep teal to apricot
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.1, 0.22, 0.32);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.72, 0.46, 0.56);
    cairo_pattern_add_color_stop_rgb(sky, 1, 1, 0.78, 0.55);
    cairo_set_source(cr, sky);
    cairo_rectangle(cr, 0, 0, 800, horizon);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // a crescent moon with a sleeping face, high on the right
    cairo_arc(cr, 730, 64, 30, 0, 2 * M_PI);
    cairo_arc_negative(cr, 716, 56, 26, 2 * M_PI, 0);
    cairo_set_source_rgb(cr, 1, 0.96, 0.8);
    cairo_fill(cr);
    glow(cr, 730, 64, 60, hex(0xfff0c0), 0.25);
    // a chequered plain running off to the horizon
    cairo_rectangle(cr, 0, horizon, 800, 600 - horizon);
    linearV(cr, horizon, 600, hex(0x6a4a86), hex(0x2c1a48));
    cairo_fill(cr);
    const double vx = 400;
    for (int row = 0; row < 14; ++row) {
        // rows close up near the horizon
        double f0 = std::pow(row / 14.0, 1.8), f1 = std::pow((row + 1) / 14.0, 1.8);
        double y0 = horizon + f0 * (600 - horizon), y1 = horizon + f1 * (600 - horizon);
        for (int col = -12; col < 12; ++col) {
            if ((row + col) % 2 != 0) continue;
            double s0 = 0.05 + f0 * 0.95, s1 = 0.05 + f1 * 0.95;
            cairo_move_to(cr, vx + col * 90 * s0, y0);
            cairo_line_to(cr, vx + (col + 1) * 90 * s0, y0);
            cairo_line_to(cr, vx + (col + 1) * 90 * s1, y1);
            cairo_line_to(cr, vx + col * 90 * s1, y1);
            cairo_close_path(cr);
        }
    }
    cairo_set_source_rgba(cr, 0.95, 0.85, 0.7, 0.22);
    cairo_fill(cr);
    // haze where the plain meets the sky
    linearV(cr, horizon - 10, horizon + 60, hex(0xffd0a0), hex(0xffd0a0), 0.5, 0.0);
    cairo_rectangle(cr, 0, horizon - 10, 800, 70);
    cairo_fill(cr);
    // lonely things with long shadows, only where the track leaves room
    Rng rng(7717);
    const std::vector<Circle> keep = {{hole.x, hole.y, 80}};
    for (int i = 0, n = 0; i < 600 && n < 3; ++i) {
        double x = rng.range(30, 770), y = rng.range(170, 580), h = rng.range(40, 70);
        if (!clearOfTracks({&t}, x, y - h / 2, h / 2 + 6, keep)) continue;
        // a tall thin plinth with a clock drooping over its edge
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 160, y + 40);
        cairo_line_to(cr, x + 160, y + 48);
        cairo_line_to(cr, x, y + 10);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.05, 0.0, 0.1, 0.35);
        cairo_fill(cr);
        cairo_rectangle(cr, x - 12, y - h, 24, h);
        linearV(cr, y - h, y, hex(0xe8c8a0), hex(0x9a6a58));
        cairo_fill(cr);
        meltingClock(cr, x + 4, y - h, 22, 34);
        ++n;
    }
    for (int i = 0, n = 0; i < 600 && n < 5; ++i) {
        double x = rng.range(20, 780), y = rng.range(60, 560), r = rng.range(9, 15);
        if (!clearOfTracks({&t}, x, y, r * 1.6, keep)) continue;
        floatingEye(cr, x, y, r, rng.range(-1, 1));
        ++n;
    }
    // little clouds drifting low over the plain
    for (int i = 0, n = 0; i < 600 && n < 6; ++i) {
        double x = rng.range(20, 780), y = rng.range(180, 560), r = rng.range(10, 18);
        if (!clearOfTracks({&t}, x, y, r * 1.8, keep)) continue;
        for (int b = 0; b < 4; ++b) cairo_arc(cr, x + (b - 1.5) * r * 0.8, y - (b % 2) * r * 0.5, r * 0.7, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.95, 0.98, 0.7);
        cairo_fill(cr);
        ++n;
    }
    groove(cr, t, 0, t.length(), kMarble);
    // pale veins along the marble
    for (double d = 0; d < t.length(); d += 37) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2, s = (int(d) % 2 ? 1 : -1) * 26;
        cairo_move_to(cr, p.x + std::cos(a) * s, p.y + std::sin(a) * s);
        cairo_line_to(cr, p.x + std::cos(a) * s * 0.85 + std::cos(a - M_PI / 2) * 14,
                      p.y + std::sin(a) * s * 0.85 + std::sin(a - M_PI / 2) * 14);
    }
    cairo_set_source_rgba(cr, 0.55, 0.4, 0.75, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    pit(cr, hole.x, hole.y, 32, hex(0x2a0010));
    return c.image();
}

// A deck of piano keys carrying the entry over a turn: the stretch
// [dOver - kDeckHalf, dOver + kDeckHalf]; the picture's top-left corner is
// (ox, oy).
Image keysBridge(const Track& t, double dOver, double ox, double oy, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double d0 = dOver - kDeckHalf, d1 = dOver + kDeckHalf;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // its shadow falls long to the lower right, as everything here
    t.addPath(cr, d0 + 10, d1 + 4, ox - 14, oy - 16);
    cairo_set_source_rgba(cr, 0.08, 0.0, 0.12, 0.4);
    cairo_set_line_width(cr, kDeckWide);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, ox, oy);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.1);
    cairo_set_line_width(cr, kDeckWide + 6);
    cairo_stroke(cr);
    // white keys across the deck, black keys on its upper half
    for (double d = d0 + 1; d < d1 - 1; d += 12) {
        Pt p = t.at(d + 6);
        double a = t.angleAt(d + 6);
        cairo_save(cr);
        cairo_translate(cr, p.x - ox, p.y - oy);
        cairo_rotate(cr, a);
        roundRect(cr, -5.2, -kDeckWide / 2, 10.4, kDeckWide, 2);
        cairo_set_source_rgb(cr, 0.98, 0.97, 0.92);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    for (double d = d0 + 12; d < d1 - 8; d += 12) {
        int k = int((d - d0) / 12) % 7;
        if (k == 2 || k == 6) continue;  // the gaps between the black keys
        Pt p = t.at(d);
        double a = t.angleAt(d);
        cairo_save(cr);
        cairo_translate(cr, p.x - ox, p.y - oy);
        cairo_rotate(cr, a);
        roundRect(cr, -3.5, -kDeckWide / 2, 7, kDeckWide * 0.3, 1.5);
        cairo_set_source_rgb(cr, 0.06, 0.05, 0.08);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // the groove runs along the keys' lower half like a lacquered inlay
    groove(cr, t, d0, d1, GrooveStyle{kMarble.rim, kMarble.rimShade, kMarble.channel, kMarble.channelLight, 62, 0}, ox,
           oy);
    // gilded end caps
    for (double d : {d0, d1}) {
        Pt p = t.at(d);
        double a = t.angleAt(d);
        cairo_save(cr);
        cairo_translate(cr, p.x - ox, p.y - oy);
        cairo_rotate(cr, a);
        roundRect(cr, -4, -kDeckWide / 2 - 5, 8, kDeckWide + 10, 3);
        linearV(cr, -kDeckWide / 2, kDeckWide / 2, hex(0xffe48a), hex(0x9a6a18));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return c.image();
}

// Floating red lips, parted wide (the hole between them), with a glint of
// teeth: the dream's hungry mouth.
constexpr int kLipsW = 130, kLipsH = 96;

Image creature() {
    Canvas c(kLipsW, kLipsH);
    cairo_t* cr = c.cr();
    const double cx = kLipsW / 2.0, cy = kLipsH / 2.0;
    glow(cr, cx, cy + 30, 56, hex(0x1a0020), 0.35);
    // the outer shape of both lips
    cairo_move_to(cr, cx - 60, cy);
    cairo_curve_to(cr, cx - 40, cy - 30, cx - 18, cy - 44, cx, cy - 32);
    cairo_curve_to(cr, cx + 18, cy - 44, cx + 40, cy - 30, cx + 60, cy);
    cairo_curve_to(cr, cx + 40, cy + 44, cx - 40, cy + 44, cx - 60, cy);
    cairo_close_path(cr);
    cairo_pattern_t* lip = cairo_pattern_create_linear(0, cy - 44, 0, cy + 44);
    cairo_pattern_add_color_stop_rgb(lip, 0, 0.95, 0.2, 0.3);
    cairo_pattern_add_color_stop_rgb(lip, 0.5, 0.7, 0.02, 0.12);
    cairo_pattern_add_color_stop_rgb(lip, 1, 0.95, 0.25, 0.35);
    cairo_set_source(cr, lip);
    cairo_fill(cr);
    cairo_pattern_destroy(lip);
    // the open mouth
    cairo_move_to(cr, cx - 46, cy);
    cairo_curve_to(cr, cx - 26, cy - 18, cx + 26, cy - 18, cx + 46, cy);
    cairo_curve_to(cr, cx + 26, cy + 24, cx - 26, cy + 24, cx - 46, cy);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.12, 0.0, 0.05);
    cairo_fill(cr);
    // a row of teeth along the upper lip
    cairo_save(cr);
    cairo_move_to(cr, cx - 46, cy);
    cairo_curve_to(cr, cx - 26, cy - 18, cx + 26, cy - 18, cx + 46, cy);
    cairo_curve_to(cr, cx + 26, cy + 24, cx - 26, cy + 24, cx - 46, cy);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int i = -4; i <= 4; ++i) {
        roundRect(cr, cx + i * 9 - 4, cy - 18, 8, 11 - std::abs(i) * 0.6, 2);
    }
    cairo_set_source_rgb(cr, 1, 0.98, 0.92);
    cairo_fill(cr);
    cairo_restore(cr);
    // gloss on both lips
    cairo_move_to(cr, cx - 30, cy - 22);
    cairo_curve_to(cr, cx - 20, cy - 30, cx - 8, cy - 30, cx - 4, cy - 26);
    cairo_move_to(cr, cx - 10, cy + 26);
    cairo_curve_to(cr, cx, cy + 29, cx + 14, cy + 28, cx + 22, cy + 24);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return c.image();
}

}  // namespace

void genSurreality() {
    const Track t = surrealTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, hole.x, hole.y};
    // Bridge1 carries the entry over the outer turn, Bridge2 over the first.
    double over[2], under[2];
    crossing(t, kLateFrom, t.length(), over[0], under[0]);
    crossing(t, kMiddleFrom, kMiddleTo, over[1], under[1]);
    const int kW = 160, kH = 160;
    LayoutPiece pieces[2];
    Image bridges[2];
    for (int b = 0; b < 2; ++b) {
        Pt p = t.at(over[b]);
        pieces[b] = {kBridges[b], std::round(p.x - kW / 2.0), std::round(p.y - kH / 2.0), {}};
        bridges[b] = keysBridge(t, over[b], pieces[b].x, pieces[b].y, kW, kH);
        savePicture(kBridges[b], bridges[b]);
    }
    // Drawn in order Bridge2, Bridge1: the late turn rides over Bridge2 but
    // under Bridge1, the first turn under both, everything else over both.
    pieces[1].above = {{0, kLateFrom, 100000}};
    pieces[0].above = {{0, 0, kMiddleFrom}, {0, kMiddleTo, kLateFrom}};
    // The turns that pass under a bridge are out of sight there: covered.
    track.covered = hiddenStretches(t, 0, {pieces[1], pieces[0]}, {&bridges[1], &bridges[0]});
    saveTrack(track, t);
    saveText("Levels\\Surreality\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {pieces[1], pieces[0]}, {}, {}, 2, true}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
