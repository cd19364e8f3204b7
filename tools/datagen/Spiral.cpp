// The Spiral board: a knot-list track winding round and round a hypnotic
// swirl into the chomper at its middle.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Spiral\\Background";
const char* const kCreature = "Levels\\Spiral\\Chomper";
const char* const kTrackFile = "Levels\\Spiral\\Track0.txt";

// The spiral's middle and how it narrows: each turn the half widths shrink
// by (kShrinkX, kShrinkY), leaving a lane between the rings.
constexpr double kCx = 410, kCy = 275, kRx = 360, kRy = 215, kShrinkX = 118, kShrinkY = 70, kInnerRy = 58;

// In from the lower left edge, then a knot every twelfth of a turn, the
// last one in the middle of the spiral.
std::vector<Pt> spiralKnots() {
    std::vector<Pt> k = {{-50, 400}, {20, 340}};
    for (double a = M_PI;; a += M_PI / 6) {
        const double f = (a - M_PI) / (2 * M_PI);
        const double rx = kRx - kShrinkX * f, ry = kRy - kShrinkY * f;
        if (ry < kInnerRy) break;
        k.push_back({std::round(kCx + rx * std::cos(a)), std::round(kCy + ry * std::sin(a))});
    }
    k.push_back({kCx - 10, kCy - 28});
    return k;
}

constexpr int kS = 100;

Image background(const Track& t, const Pt& hole) {
    Image img(800, 600);
    // a swirl of violet and teal bands turning about the spiral's middle
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            double dx = x - kCx, dy = (y - kCy) * 1.6;
            double r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            double band = 0.5 + 0.5 * std::sin(a * 3 + r * 0.035);
            double fade = std::min(1.0, r / 420);
            Rgb c = mix(hex(0x5a2a8a), hex(0x1a7a8a), band);
            c = mix(c, hex(0x160a2a), fade * 0.55);
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(c.r * 255);
            p[1] = uint8_t(c.g * 255);
            p[2] = uint8_t(c.b * 255);
            p[3] = 255;
        }
    Canvas c(800, 600);
    c.put(img, 0, 0);
    cairo_t* cr = c.cr();
    Rng rng(8505);
    // stars twinkling in the dark corners
    for (int i = 0, n = 0; i < 600 && n < 40; ++i) {
        double x = rng.range(0, 800), y = rng.range(40, 600), r = rng.range(3, 7);
        if (!clearOfTracks({&t}, x, y, r)) continue;
        glow(cr, x, y, r * 2.5, hex(0xffe0ff), 0.35);
        starPath(cr, x, y, r, r * 0.4, 4, rng.range(0, 1));
        cairo_set_source_rgba(cr, 1, 0.95, 1, 0.85);
        cairo_fill(cr);
        ++n;
    }
    // a glowing lane: a halo, then a candy groove
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    t.addPath(cr, 0, t.length());
    cairo_set_source_rgba(cr, 1, 0.6, 1, 0.18);
    cairo_set_line_width(cr, 78);
    cairo_stroke(cr);
    const GrooveStyle candy{hex(0xffb0e8), hex(0xb04aa0), hex(0x2a0a3a), hex(0xff90ff), 62, 0.2};
    groove(cr, t, 0, t.length(), candy);
    // stripes across the rim like a candy cane
    for (double d = 10; d < t.length(); d += 22) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        for (int s = -1; s <= 1; s += 2) {
            double x = p.x + std::cos(a) * 28 * s, y = p.y + std::sin(a) * 28 * s;
            cairo_arc(cr, x, y, 2.5, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
            cairo_fill(cr);
        }
    }
    pit(cr, hole.x, hole.y, 40, hex(0x100018));
    return c.image();
}

// A round chomper: a ball of a creature whose great mouth full of teeth is
// the hole, with one big eye above it.
Image creature() {
    Canvas c(kS, kS);
    cairo_t* cr = c.cr();
    const double cx = kS / 2.0, cy = kS / 2.0;
    cairo_arc(cr, cx, cy, 44, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 15, cy - 18, 5, cx, cy, 46);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.7, 0.4);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.95, 0.35, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.12, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // spots
    Rng rng(3);
    for (int i = 0; i < 9; ++i) {
        double a = rng.range(0, 2 * M_PI), r = rng.range(28, 40);
        cairo_arc(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, rng.range(2, 5), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.6);
        cairo_fill(cr);
    }
    // the mouth and its zigzag teeth
    cairo_arc(cr, cx, cy + 8, 23, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.02, 0.05);
    cairo_fill(cr);
    for (int jaw = -1; jaw <= 1; jaw += 2) {
        for (int i = 0; i < 6; ++i) {
            double a0 = (jaw < 0 ? M_PI : 0) + i * M_PI / 6, a1 = a0 + M_PI / 6;
            double am = (a0 + a1) / 2;
            cairo_move_to(cr, cx + std::cos(a0) * 23, cy + 8 + std::sin(a0) * 23);
            cairo_line_to(cr, cx + std::cos(am) * 14, cy + 8 + std::sin(am) * 14);
            cairo_line_to(cr, cx + std::cos(a1) * 23, cy + 8 + std::sin(a1) * 23);
            cairo_close_path(cr);
        }
    }
    cairo_set_source_rgb(cr, 1, 1, 0.94);
    cairo_fill(cr);
    // one big eye on top
    cairo_arc(cr, cx, cy - 27, 12, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.4, 0.05, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, cx - 3, cy - 25, 5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.1, 0.05, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, cx - 4.5, cy - 27, 2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return c.image();
}

}  // namespace

void genSpiral() {
    const Track t = Track::fromKnots(spiralKnots());
    const Pt hole = t.at(t.length());
    // the chomper's mouth (8 below its middle) sits on the hole
    LayoutTrack track{kTrackFile, true, {}, {}, kCreature, hole.x, hole.y - 8};
    saveTrack(track, t);
    saveText("Levels\\Spiral\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {}, {}, {}, 2, false}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
