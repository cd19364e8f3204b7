// The Technicolor board: small balls on a rainbow ribbon that arches over a
// sunburst of saturated film colours three times, each arch inside the one
// before, and ends in a paint pot at the top of the smallest arch.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Technicolor\\Background";
const char* const kCreature = "Levels\\Technicolor\\Enemy";
const char* const kTrackFile = "Levels\\Technicolor\\Track0.txt";

// The arches stand on one line above the launcher, sharing a centre.
constexpr double kFootY = 430, kMidX = 400;

// In from the left edge, over the outer arch, a dip under its right foot,
// back over the middle arch, a dip under its left foot, and up the inner
// arch to its top.
Track technicolorTrack() {
    std::vector<Pt> k{{-40, kFootY}};
    auto arch = [&](double rx, double ry, double from, double to, int steps) {
        for (int i = 0; i <= steps; ++i) {
            double a = from + (to - from) * i / steps;
            k.push_back({kMidX + rx * std::cos(a), kFootY - ry * std::sin(a)});
        }
    };
    arch(330, 290, M_PI, 0, 8);
    k.push_back({724, 468});
    k.push_back({677, 490});
    k.push_back({630, 468});
    arch(225, 190, 0, M_PI, 8);
    k.push_back({176, 468});
    k.push_back({227, 490});
    k.push_back({274, 468});
    arch(120, 95, M_PI, M_PI * 0.5, 4);
    return Track(k);
}

// Red on the outside down to violet on the inside, as the rainbow lies.
const uint32_t kSpectrum[7] = {0xff2a3c, 0xff8a1c, 0xffe02a, 0x3ad04a, 0x22a8ff, 0x4a5aff, 0xb044ff};

// A ribbon of the seven colours with a dark lane down its middle.
void ribbon(cairo_t* cr, const Track& t) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 3; ++i) {
        t.addPath(cr, 0, t.length(), -3, 4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
        cairo_set_line_width(cr, 60 - i * 5);
        cairo_stroke(cr);
    }
    // Each band is stroked at its own offset across the lane so the stripes
    // run side by side (outer edge red).
    const double band = 3.4, lane = 30;
    for (int side = -1; side <= 1; side += 2)
        for (int b = 0; b < 7; ++b) {
            double off = (lane / 2 + band * (6 - b) + band / 2) * side;
            cairo_new_path(cr);
            bool first = true;
            for (double d = 0; d <= t.length(); d += 2) {
                Pt p = t.at(d);
                double a = t.angleAt(d) + M_PI / 2;
                double x = p.x + std::cos(a) * off, y = p.y + std::sin(a) * off;
                if (first) cairo_move_to(cr, x, y);
                else cairo_line_to(cr, x, y);
                first = false;
            }
            setColour(cr, hex(kSpectrum[side < 0 ? b : 6 - b]));
            cairo_set_line_width(cr, band + 0.8);
            cairo_stroke(cr);
        }
    t.addPath(cr, 0, t.length());
    setColour(cr, hex(0x1c0e2e));
    cairo_set_line_width(cr, lane + 1);
    cairo_stroke(cr);
    t.addPath(cr, 0, t.length(), -2, -2);
    setColour(cr, hex(0x3a2460));
    cairo_set_line_width(cr, lane - 12);
    cairo_stroke(cr);
    t.addPath(cr, 0, t.length(), -4, -4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Five-pointed sparkle with a soft glow.
void sparkle(cairo_t* cr, double x, double y, double r, const Rgb& c) {
    glow(cr, x, y, r * 2.2, c, 0.35);
    starPath(cr, x, y, r, r * 0.38, 4, 0);
    setColour(cr, mix(c, hex(0xffffff), 0.6));
    cairo_fill(cr);
}

// A strip of film with its sprocket holes along one edge of the screen.
void filmStrip(cairo_t* cr, double x, double w) {
    cairo_rectangle(cr, x, 0, w, 600);
    cairo_set_source_rgba(cr, 0.04, 0.02, 0.06, 0.85);
    cairo_fill(cr);
    for (double y = 6; y < 600; y += 22) {
        roundRect(cr, x + 5, y, 8, 12, 2);
        roundRect(cr, x + w - 13, y, 8, 12, 2);
    }
    cairo_set_source_rgba(cr, 0.95, 0.9, 0.8, 0.55);
    cairo_fill(cr);
    for (double y = 0; y < 600; y += 88) {
        cairo_rectangle(cr, x + 17, y + 6, w - 34, 76);
    }
    cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.14);
    cairo_fill(cr);
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0.16, 0.05, 0.26);
    cairo_paint(cr);
    // a sunburst of rays in deep film colours from behind the pot
    const double sx = hole.x, sy = hole.y;
    const uint32_t rays[6] = {0x7a1446, 0x8a3a10, 0x6a5a08, 0x146a34, 0x10477a, 0x4a1c7a};
    const int n = 36;
    for (int i = 0; i < n; ++i) {
        double a0 = i * 2 * M_PI / n, a1 = (i + 0.55) * 2 * M_PI / n;
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + std::cos(a0) * 1000, sy + std::sin(a0) * 1000);
        cairo_line_to(cr, sx + std::cos(a1) * 1000, sy + std::sin(a1) * 1000);
        cairo_close_path(cr);
        setColour(cr, hex(rays[i % 6]), 0.6);
        cairo_fill(cr);
    }
    // darker towards the corners, brighter at the heart of the burst
    cairo_pattern_t* v = cairo_pattern_create_radial(sx, sy, 30, sx, sy, 620);
    cairo_pattern_add_color_stop_rgba(v, 0, 1, 0.9, 0.6, 0.35);
    cairo_pattern_add_color_stop_rgba(v, 0.35, 0.2, 0.05, 0.3, 0.0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.05, 0.0, 0.1, 0.7);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    // strips of film up both sides
    filmStrip(cr, 0, 38);
    filmStrip(cr, 762, 38);
    Rng rng(4406);
    for (int i = 0, k = 0; i < 600 && k < 26; ++i) {
        double x = rng.range(20, 780), y = rng.range(50, 560), r = rng.range(4, 10);
        if (!clearOfTracks({&t}, x, y, r, {{hole.x, hole.y, 60}})) continue;
        sparkle(cr, x, y, r, hex(kSpectrum[rng.below(7)]));
        ++k;
    }
    // round spotlights of colour where the arches leave room
    for (int i = 0, k = 0; i < 600 && k < 6; ++i) {
        double x = rng.range(40, 760), y = rng.range(60, 540), r = rng.range(24, 40);
        if (!clearOfTracks({&t}, x, y, r, {{hole.x, hole.y, 80}})) continue;
        glow(cr, x, y, r, hex(kSpectrum[rng.below(7)]), 0.35);
        ++k;
    }
    ribbon(cr, t);
    pit(cr, hole.x, hole.y, 26, hex(0x14061e));
    return c.image();
}

// A paint pot seen from a little above, its open top the hole: a glossy
// can with rainbow paint running over the rim and a grin on its side.
constexpr int kPotW = 96, kPotH = 96;
constexpr double kPotMouthY = 30;

Image creature() {
    Canvas c(kPotW, kPotH);
    cairo_t* cr = c.cr();
    const double cx = kPotW / 2.0, top = kPotMouthY, rx = 34, ry = 13;
    // the can's body
    cairo_move_to(cr, cx - rx, top);
    cairo_line_to(cr, cx - rx + 4, 86);
    cairo_curve_to(cr, cx - rx + 10, 94, cx + rx - 10, 94, cx + rx - 4, 86);
    cairo_line_to(cr, cx + rx, top);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - rx, 0, cx + rx, 0);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.55, 0.58, 0.66);
    cairo_pattern_add_color_stop_rgb(body, 0.3, 0.95, 0.97, 1.0);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.42, 0.44, 0.52);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // rainbow paint running down from the rim
    for (int i = 0; i < 7; ++i) {
        double x = cx - rx + 5 + i * (2 * rx - 10) / 6.0, len = 12 + (i * 37 % 23);
        cairo_move_to(cr, x - 4.5, top);
        cairo_line_to(cr, x - 4.5, top + len);
        cairo_arc_negative(cr, x, top + len, 4.5, M_PI, 0);
        cairo_line_to(cr, x + 4.5, top);
        cairo_close_path(cr);
        setColour(cr, hex(kSpectrum[i]));
        cairo_fill(cr);
    }
    // a label band with a grin and two eyes
    cairo_rectangle(cr, cx - rx + 3, 58, 2 * rx - 6, 22);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    for (int e = -1; e <= 1; e += 2) {
        cairo_arc(cr, cx + e * 11, 65, 4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.05, 0.2);
        cairo_fill(cr);
        cairo_arc(cr, cx + e * 11 - 1, 64, 1.3, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 9, 73);
    cairo_curve_to(cr, cx - 4, 78, cx + 4, 78, cx + 9, 73);
    cairo_set_source_rgb(cr, 0.1, 0.05, 0.2);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // the rim and the dark open top
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0xdfe4f0));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, top + 1);
    cairo_scale(cr, rx - 5, ry - 4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* inside = cairo_pattern_create_linear(0, top - ry, 0, top + ry);
    cairo_pattern_add_color_stop_rgb(inside, 0, 0.05, 0.02, 0.08);
    cairo_pattern_add_color_stop_rgb(inside, 1, 0.35, 0.1, 0.45);
    cairo_set_source(cr, inside);
    cairo_fill(cr);
    cairo_pattern_destroy(inside);
    // a swirl of paint left in the pot
    cairo_save(cr);
    cairo_translate(cr, cx, top + 2);
    cairo_scale(cr, 1, 0.35);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 0, 0, 8 + i * 7, i * 1.3, i * 1.3 + 2.2);
        setColour(cr, hex(kSpectrum[i * 2 + 1]), 0.8);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    return c.image();
}

}  // namespace

void genTechnicolor() {
    const Track t = technicolorTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, hole.x, hole.y - (kPotMouthY - kPotH / 2.0)};
    saveTrack(track, t);
    saveText("Levels\\Technicolor\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {}, {}, {}, 0, false}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
