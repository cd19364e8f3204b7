// The Cosmic board: deep space, where two glowing arms of a spiral galaxy
// (one ice blue, one star gold) wind in from opposite edges and both end in
// the maw of one star-eating creature at the galaxy's core.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Cosmic\\Background";
const char* const kCreature = "Levels\\Cosmic\\Enemy";
const char* const kTrackFiles[2] = {"Levels\\Cosmic\\Track0.txt", "Levels\\Cosmic\\Track1.txt"};

// The galaxy's core, where both arms end.
const Pt kCore = {400, 272};

// One arm: an elliptic spiral that starts at the far left and turns
// clockwise (on screen) towards the core, shrinking as it turns; the other
// arm is the same turned half round about the core.
std::vector<Pt> armKnots(bool turned) {
    const double rx = 380, ry = 240, turn = 8.5, sweep = 7.0;
    std::vector<Pt> knots = {{-70, kCore.y + 60}};
    for (double a = 0; a <= sweep + 1e-9; a += M_PI / 6) {
        const double s = 1 - a / turn, th = a - M_PI;
        knots.push_back({kCore.x + rx * s * std::cos(th), kCore.y + ry * s * std::sin(th)});
    }
    if (turned)
        for (Pt& k : knots) k = {2 * kCore.x - k.x, 2 * kCore.y - k.y};
    return knots;
}

constexpr int kS = 190;

// A ringed planet lit from the upper left.
void planet(cairo_t* cr, double x, double y, double r, const Rgb& body, double tilt) {
    auto ring = [&](bool front) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, tilt);
        cairo_scale(cr, 1, 0.28);
        if (front) cairo_arc(cr, 0, 0, r * 1.75, 0, M_PI);
        else cairo_arc(cr, 0, 0, r * 1.75, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.95, 0.85, 0.65, 0.8);
        cairo_set_line_width(cr, r * 0.16);
        cairo_stroke(cr);
    };
    ring(false);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
    Rgb hi = mix(body, hex(0xffffff), 0.45), lo = scale(body, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, body.r, body.g, body.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // cloud bands
    cairo_save(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_clip(cr);
    for (int i = -2; i <= 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, x, y + i * r * 0.35);
        cairo_rotate(cr, tilt);
        cairo_scale(cr, 1, 0.12);
        cairo_arc(cr, 0, 0, r * 1.1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, i % 2 ? hex(0xffffff) : hex(0x000000), 0.12);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    ring(true);
}

Image background(const Track* arms[2]) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_radial(kCore.x, kCore.y, 20, kCore.x, kCore.y, 620);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.1, 0.14, 0.3);
    cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.03, 0.05, 0.15);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.0, 0.0, 0.04);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    Rng rng(3303);
    // nebula clouds: many soft glows, teal up right, rusty red low left
    for (int i = 0; i < 60; ++i) {
        const bool teal = i % 2 == 0;
        double x = teal ? rng.range(420, 820) : rng.range(-20, 380);
        double y = teal ? rng.range(-20, 300) : rng.range(250, 620);
        glow(cr, x, y, rng.range(40, 130), teal ? hex(0x2fb8c8) : hex(0xc8502a), 0.06);
    }
    // the galaxy's faint disc and its bright core
    cairo_save(cr);
    cairo_translate(cr, kCore.x, kCore.y);
    cairo_scale(cr, 1.6, 1);
    glow(cr, 0, 0, 240, hex(0x6a86d8), 0.2);
    cairo_restore(cr);
    glow(cr, kCore.x, kCore.y, 150, hex(0xffe0a0), 0.35);
    // stars: a dusting of small ones, some bright ones with a cross of light
    for (int i = 0; i < 700; ++i) {
        double x = rng.range(0, 800), y = rng.range(0, 600), r = rng.range(0.4, 1.3);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.85, 0.9, 1, rng.range(0.3, 0.9));
        cairo_fill(cr);
    }
    std::vector<const Track*> both = {arms[0], arms[1]};
    const Circle core{kCore.x, kCore.y, 110};
    for (int i = 0, n = 0; i < 600 && n < 26; ++i) {
        double x = rng.range(10, 790), y = rng.range(40, 595), r = rng.range(5, 12);
        if (!clearOfTracks(both, x, y, r, {core})) continue;
        glow(cr, x, y, r * 2.2, hex(0xbfe4ff), 0.5);
        cairo_move_to(cr, x - r * 1.8, y);
        cairo_line_to(cr, x + r * 1.8, y);
        cairo_move_to(cr, x, y - r * 1.8);
        cairo_line_to(cr, x, y + r * 1.8);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
        ++n;
    }
    // a ringed planet in the upper right and a small cratered moon low left
    planet(cr, 722, 74, 34, hex(0xd8884a), -0.35);
    planet(cr, 96, 520, 22, hex(0x6a9ad8), 0.25);
    // the arms: lanes of star dust with a bright rim, each in its own hue
    const GrooveStyle lanes[2] = {
        {hex(0x9ff4ff), hex(0x2a86b8), hex(0x0a1240), hex(0x6ad8ff), 50, 0.0},
        {hex(0xffe6a0), hex(0xc07a20), hex(0x1c1006), hex(0xffb040), 50, 0.0},
    };
    const Rgb haze[2] = {hex(0x3ac8ff), hex(0xffa030)};
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 4; ++i) {
            arms[t]->addPath(cr, 0, arms[t]->length());
            setColour(cr, haze[t], 0.07);
            cairo_set_line_width(cr, 110 - i * 18);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
    for (int t = 0; t < 2; ++t) groove(cr, *arms[t], 0, arms[t]->length(), lanes[t]);
    // sparkles strewn along the outer edges of the lanes
    for (int t = 0; t < 2; ++t)
        for (double d = 10; d < arms[t]->length(); d += rng.range(14, 30)) {
            Pt p = arms[t]->at(d);
            double a = arms[t]->angleAt(d) + M_PI / 2, side = rng.below(2) ? 1 : -1;
            double off = side * rng.range(28, 44);
            double x = p.x + std::cos(a) * off, y = p.y + std::sin(a) * off;
            glow(cr, x, y, rng.range(2, 5), mix(haze[t], hex(0xffffff), 0.6), 0.8);
        }
    pit(cr, kCore.x, kCore.y, 80, hex(0x100018));
    return c.image();
}

// The star eater: a round maw rimmed with teeth inside a swirling ring of
// glowing gas, with three eyes on stalks above it. Both arms end in the maw.
Image creature() {
    Canvas c(kS, kS);
    cairo_t* cr = c.cr();
    const double cx = kS / 2.0, cy = kS / 2.0 + 8;
    // swirling ring of gas
    for (int i = 0; i < 14; ++i) {
        double a0 = i * 2 * M_PI / 14;
        cairo_new_path(cr);
        for (int k = 0; k <= 20; ++k) {
            double a = a0 + k * 0.07, r = 84 - k * 2.2;
            double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.92;
            if (k == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        Rgb col = i % 2 ? hex(0xffb060) : hex(0xff6aa8);
        setColour(cr, col, 0.75);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // the body: a purple disc with a lighter upper left
    cairo_arc(cr, cx, cy, 66, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 24, cy - 30, 6, cx, cy, 68);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.8, 0.6, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.45, 0.2, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.06, 0.38);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // the maw with a ring of teeth, dark as space inside
    cairo_arc(cr, cx, cy + 4, 44, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.55, 0.1, 0.3);
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {
        double a = i * 2 * M_PI / 14;
        cairo_move_to(cr, cx + std::cos(a - 0.17) * 42, cy + 4 + std::sin(a - 0.17) * 42);
        cairo_line_to(cr, cx + std::cos(a) * 31, cy + 4 + std::sin(a) * 31);
        cairo_line_to(cr, cx + std::cos(a + 0.17) * 42, cy + 4 + std::sin(a + 0.17) * 42);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.98, 0.96, 0.88);
    cairo_fill(cr);
    cairo_pattern_t* maw = cairo_pattern_create_radial(cx, cy + 4, 2, cx, cy + 4, 34);
    cairo_pattern_add_color_stop_rgb(maw, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(maw, 0.8, 0.06, 0.0, 0.12);
    cairo_pattern_add_color_stop_rgb(maw, 1, 0.3, 0.05, 0.25);
    cairo_set_source(cr, maw);
    cairo_arc(cr, cx, cy + 4, 31, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(maw);
    // a few stars swallowed in the dark
    Rng rng(91);
    for (int i = 0; i < 9; ++i) {
        double a = rng.range(0, 2 * M_PI), r = rng.range(4, 24);
        cairo_arc(cr, cx + std::cos(a) * r, cy + 4 + std::sin(a) * r, rng.range(0.6, 1.4), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
    }
    // three eyes on stalks
    const double eyes[3][3] = {{-34, -52, 11}, {0, -66, 14}, {34, -52, 11}};
    for (const auto& e : eyes) {
        const double ex = cx + e[0], ey = cy + e[1], er = e[2];
        cairo_move_to(cr, cx + e[0] * 0.6, cy - 40);
        cairo_line_to(cr, ex, ey);
        cairo_set_source_rgb(cr, 0.35, 0.14, 0.6);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        cairo_arc(cr, ex, ey, er, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.98, 1, 0.9);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.2, 0.05, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, ex, ey + er * 0.3, er * 0.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.6, 0.3);
        cairo_fill(cr);
        cairo_arc(cr, ex, ey + er * 0.3, er * 0.25, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
        cairo_arc(cr, ex - er * 0.3, ey - er * 0.2, er * 0.18, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    return c.image();
}

}  // namespace

void genCosmic() {
    const Track first(armKnots(false)), second(armKnots(true));
    const Track* arms[2] = {&first, &second};
    BoardSpec spec{kBackground, {}, {}, {}, {}, 1, false};
    for (int t = 0; t < 2; ++t) {
        // Both arms end in the one creature: the first track carries it and
        // the second names the first's index.
        LayoutTrack track{kTrackFiles[t], false, {}, {}, t == 0 ? kCreature : "", kCore.x, kCore.y - 12, 0};
        saveTrack(track, *arms[t]);
        spec.tracks.push_back(track);
    }
    saveText("Levels\\Cosmic\\Layout", ".xml", layoutText(spec));
    savePicture(kBackground, background(arms), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
