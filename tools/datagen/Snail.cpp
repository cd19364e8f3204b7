// The Snail board: a garden lawn with a giant snail shell whose spiral is the
// track, and the snail's head at its heart where the chain ends.
#include "BoardArt.h"
#include "BoardData.h"
#include "Gen.h"
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Snail\\Background";
const char* const kEnemy = "Levels\\Snail\\Enemy";
// Where the track leaves the lawn and starts round the shell.
constexpr double kShellStart = 380;
// The shell's rings are this far apart (centre to centre).
constexpr double kRingGap = 64;

Track snailTrack() {
    // In along the bottom, then round an elliptical spiral that closes in by
    // one ring gap per turn.
    std::vector<Pt> k;
    const double cx = 400, cy = 258;
    k.push_back({-45, 455});
    k.push_back({120, 455});
    for (double th = 0; th <= 2 * M_PI * 2.18; th += M_PI / 6) {
        double ry = 196 - kRingGap * th / (2 * M_PI);
        k.push_back({cx + std::sin(th) * ry * 1.62, cy + std::cos(th) * ry});
    }
    return Track(k);
}

Pt normalAt(const Track& t, double d, double off) {
    Pt p = t.at(d);
    double a = t.angleAt(d) - M_PI / 2;  // left of travel: outward on this spiral
    return {p.x + std::cos(a) * off, p.y + std::sin(a) * off};
}

void grass(cairo_t* cr, Rng& rng, const Track& t) {
    // lawn: a soft vertical gradient, then many blades of grass
    linearV(cr, 0, 600, hex(0x7fc24a), hex(0x3f8a2a));
    cairo_paint(cr);
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(0, 800), y = rng.range(0, 600), r = rng.range(40, 110);
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        bool light = rng.below(2);
        cairo_pattern_add_color_stop_rgba(p, 0, light ? 0.75 : 0.15, light ? 0.9 : 0.4, light ? 0.4 : 0.1, 0.18);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.6, 0.2, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3500; ++i) {
        double x = rng.range(-5, 805), y = rng.range(-5, 605), h = rng.range(5, 12), lean = rng.range(-4, 4);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + lean, y - h);
        double v = rng.range(0, 1);
        cairo_set_source_rgba(cr, 0.25 + v * 0.4, 0.5 + v * 0.35, 0.15 + v * 0.15, 0.55);
        cairo_set_line_width(cr, rng.range(1, 2));
        cairo_stroke(cr);
    }
    (void)t;
}

void flower(cairo_t* cr, double x, double y, double r, const Rgb& petal) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5;
        cairo_arc(cr, x + std::cos(a) * r * 0.6, y + std::sin(a) * r * 0.6, r * 0.5, 0, 2 * M_PI);
        setColour(cr, petal);
        cairo_fill_preserve(cr);
        setColour(cr, scale(petal, 0.7), 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_arc(cr, x, y, r * 0.32, 0, 2 * M_PI);
    setColour(cr, hex(0xffd23a));
    cairo_fill(cr);
}

void leaf(cairo_t* cr, double x, double y, double len, double angle, const Rgb& c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    linearV(cr, -len * 0.3, len * 0.3, mix(c, hex(0xffffff), 0.25), scale(c, 0.75));
    cairo_fill(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, len * 0.95, 0);
    setColour(cr, scale(c, 0.6), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Image background(const Track& t) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    Rng rng(515);
    grass(cr, rng, t);
    // soft shadow of the shell on the lawn
    const double L = t.length();
    grooveBands(cr, t, kShellStart, L, {{kRingGap + 30, -8, -10, hex(0x0a2a08), 0.35}});
    // the shell: its heart, then one broad band along the spiral fills it
    // ring by ring
    {
        cairo_save(cr);
        cairo_translate(cr, 400, 262);
        cairo_scale(cr, 1.62, 1);
        cairo_arc(cr, 0, 0, 100, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, hex(0xe0a058));
        cairo_fill(cr);
    }
    grooveBands(cr, t, kShellStart, L, {{kRingGap + 14, 0, 0, hex(0x7a3e16)}, {kRingGap + 8, 0, 0, hex(0xe8a860)}});
    for (int side = -1; side <= 1; side += 2) {
        // darker towards the suture on one side, a pale ridge on the other
        bool first = true;
        for (double d = kShellStart; d < L; d += 3) {
            Pt p = normalAt(t, d, side * 25.0);
            if (first) cairo_move_to(cr, p.x, p.y);
            else cairo_line_to(cr, p.x, p.y);
            first = false;
        }
        if (side < 0) cairo_set_source_rgba(cr, 0.5, 0.22, 0.05, 0.45);
        else cairo_set_source_rgba(cr, 1, 0.86, 0.6, 0.5);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    // growth ridges across each ring and a paler band on the outer half
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double d = kShellStart + 10; d < L - 30; d += 9) {
        Pt a = normalAt(t, d, 36), b = normalAt(t, d, 14);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        double shade = 0.5 + 0.5 * std::sin(d * 0.11);
        cairo_set_source_rgba(cr, 0.45, 0.2, 0.05, 0.25 + 0.2 * shade);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    {
        // the suture between rings
        bool first = true;
        for (double d = kShellStart; d < L; d += 3) {
            Pt p = normalAt(t, d, kRingGap / 2);
            if (first) cairo_move_to(cr, p.x, p.y);
            else cairo_line_to(cr, p.x, p.y);
            first = false;
        }
        cairo_set_source_rgba(cr, 0.35, 0.15, 0.03, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // the lawn stretch: a trodden earth path
    grooveBands(cr, t, 0, kShellStart + 30,
                {{62, -3, -4, hex(0x1a3a0a), 0.35}, {56, 0, 0, hex(0x8a6a3a)}, {48, 0, 0, hex(0x6a4a26)}});
    // the slime trail the balls roll in: a glossy channel all along
    grooveBands(cr, t, 0, L,
                {{44, 1.5, 1.5, hex(0x5a2606), 0.8},
                 {38, 0, 0, hex(0x9a5222)},
                 {30, -2, -2, hex(0xb86c34)},
                 {8, -5, -5, hex(0xf0f8ff), 0.4}});
    // the hole at the heart of the shell
    Pt end = t.at(L);
    cairo_pattern_t* hole = cairo_pattern_create_radial(end.x, end.y, 4, end.x, end.y, 38);
    cairo_pattern_add_color_stop_rgba(hole, 0, 0.05, 0.02, 0, 1);
    cairo_pattern_add_color_stop_rgba(hole, 0.7, 0.15, 0.06, 0.02, 0.9);
    cairo_pattern_add_color_stop_rgba(hole, 1, 0.3, 0.12, 0.02, 0);
    cairo_set_source(cr, hole);
    cairo_arc(cr, end.x, end.y, 38, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(hole);
    // flowers, leaves and pebbles on the open lawn
    const uint32_t petals[5] = {0xff6a8a, 0xffffff, 0xb070ff, 0xffa040, 0xff4a4a};
    int flowers = 0;
    for (int i = 0; i < 600 && flowers < 22; ++i) {
        double x = rng.range(15, 785), y = rng.range(50, 590), r = rng.range(8, 14);
        if (!clearOfTrack(t, x, y, r + 44)) continue;
        if (std::hypot((x - 400) / 1.62, y - 258) < 240) continue;  // not on the shell
        if (rng.below(3) == 0) leaf(cr, x, y, r * 3, rng.range(0, 2 * M_PI), hex(0x2f7a22));
        else flower(cr, x, y, r, hex(petals[flowers % 5]));
        ++flowers;
    }
    return c.image();
}

Image enemy() {
    // the snail's head peeping out of the heart of its shell, mouth open
    const int W = 110, H = 110;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const double cx = W / 2.0, cy = 64;
    // eye stalks
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 14, cy - 20);
        cairo_curve_to(cr, cx + s * 18, cy - 38, cx + s * 28, cy - 44, cx + s * 30, cy - 48);
        cairo_set_source_rgb(cr, 0.55, 0.72, 0.25);
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        double ex = cx + s * 30, ey = cy - 49;
        cairo_arc(cr, ex, ey, 10, 0, 2 * M_PI);
        setColour(cr, hex(0xffffff));
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x2a4a10));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, ex - s * 2, ey + 2, 5, 0, 2 * M_PI);
        setColour(cr, hex(0x10140a));
        cairo_fill(cr);
        cairo_arc(cr, ex - s * 3.5, ey, 1.8, 0, 2 * M_PI);
        setColour(cr, hex(0xffffff));
        cairo_fill(cr);
    }
    // head
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.85);
    cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 12, cy - 16, 4, cx, cy, 40);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.88, 0.96, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.6, 0.78, 0.28);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.38, 0.55, 0.15);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, hex(0x2e4a10));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // open mouth: the hole the chain ends in
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 6);
    cairo_scale(cr, 1, 0.8);
    cairo_arc(cr, 0, 0, 19, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0x3a0a10));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xc0506a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy + 16, 8, 0, M_PI);
    setColour(cr, hex(0xe06a80));
    cairo_fill(cr);
    // cheeks and gloss
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 26, cy + 4, 6, 0, 2 * M_PI);
        setColour(cr, hex(0xff8a7a), 0.5);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx - 14, cy - 16, 7, 0, 2 * M_PI);
    setColour(cr, hex(0xffffff), 0.45);
    cairo_fill(cr);
    return c.image();
}

}  // namespace

void genSnail() {
    Track t = snailTrack();
    const Pt end = t.at(t.length());
    LayoutTrack track;
    track.file = "Levels\\Snail\\Track0.txt";
    track.preferred = {{700, 1375}};
    track.creature = kEnemy;
    track.cx = std::round(end.x);
    track.cy = std::round(end.y - 8);
    saveTrack(track, t);
    saveText("Levels\\Snail\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {}, {}, {}, 1, false}));
    savePicture(kBackground, background(t), true);
    savePicture(kEnemy, enemy());
}

}  // namespace gen
