// The Aqua board: track, background with its groove, bridge, foreground
// pieces and the hole creature.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace gen {

Track aquaTrack() {
    return Track({{-50.9999, 477},
                  {110, 462},
                  {314, 371},
                  {470, 215},
                  {330, 92},
                  {118, 140},
                  {86, 290},
                  {314, 371},
                  {480, 472},
                  {588, 380},
                  {588, 170},
                  {680, 78},
                  {768, 190},
                  {690, 402}});
}

namespace {

// The board's layout. The art below is drawn from these numbers and the
// same numbers go to "Levels\Aqua\Layout.xml", which the game reads, so
// scenery and rules cannot drift apart.
struct Span {
    double from, to;
};
struct Place {
    const char* picture;
    double x, y;
};
// Balls between these distances roll over the bridge (drawn on top of it).
const Span kBridgeSpan{1200, 1600};
// Hidden under the arch: balls here cannot be hit.
const Span kCovered{2070, 2240};
// The arch's rock reaches this far past the covered stretch on both sides.
constexpr double kArchMargin = 30;
// Pieces by their top-left corner, drawn in this order over the chain.
const Place kBridge{"Levels\\Aqua\\Bridge", 229, 311.51};
const Place kForeground[3] = {{"Levels\\Aqua\\Foreground1", 95, 181},
                              {"Levels\\Aqua\\Foreground2", 420, 43},
                              {"Levels\\Aqua\\Foreground3", 247, 491}};
// The creature beside its hole (just below it, mouth up), by its centre;
// clear of every lane.
const Place kCreature{"Levels\\Aqua\\Enemy", 690, 478};
// Its body's radius (without spikes): what must stay off the lanes.
constexpr double kCreatureBody = 46;
// Moving scenery: each kind moves inside its area (top-left, size), all
// areas clear of the lanes (checked when the layout is written).
struct LifeArea {
    const char* picture;
    const char* motion;
    int count;
    double x, y, w, h, speed;
};
const LifeArea kLife[] = {
    {"Levels\\Aqua\\Bubble", "rise", 5, 505, 60, 45, 250, 0.45},
    {"Levels\\Aqua\\Bubble", "rise", 3, 630, 230, 50, 110, 0.35},
    {"Levels\\Aqua\\Fish1", "drift", 1, 160, 160, 220, 70, 0.35},
    {"Levels\\Aqua\\Fish2", "drift", 1, 370, 505, 250, 40, 0.5},
};
// Half the width of a lane with its painted rim.
constexpr double kLaneHalf = 27;
const char* const kTrackFile = "Levels\\Aqua\\Track0";
const char* const kBackground = "Levels\\Aqua\\Background";

// Nearest distance from the rectangle (a point when w = h = 0) to the track.
double clearance(const Track& t, double x, double y, double w, double h) {
    double best = 1e9;
    for (double d = 0; d <= t.length(); d += 2) {
        Pt p = t.at(d);
        double dx = std::max(std::max(x - p.x, 0.0), p.x - (x + w));
        double dy = std::max(std::max(y - p.y, 0.0), p.y - (y + h));
        best = std::min(best, std::hypot(dx, dy));
    }
    return best;
}

// Stops the generator when the creature or a moving kind would cross a lane.
void checkClearOfLanes(const Track& t) {
    bool ok = clearance(t, kCreature.x, kCreature.y, 0, 0) >= kCreatureBody + kLaneHalf;
    for (const LifeArea& life : kLife) ok = ok && clearance(t, life.x, life.y, life.w, life.h) > kLaneHalf;
    if (!ok) {
        std::fprintf(stderr, "datagen: Aqua's creature or moving scenery lies on a lane\n");
        std::exit(1);
    }
}

// What "Levels\Aqua\Layout.xml" says, from the numbers above.
BoardSpec layoutSpec() {
    LayoutTrack track;
    track.file = std::string(kTrackFile) + ".txt";
    track.covered = {{kCovered.from, kCovered.to}};
    track.creature = kCreature.picture;
    track.cx = kCreature.x;
    track.cy = kCreature.y;
    BoardSpec spec{kBackground, {track}, {}, {}, {}, 1, true};
    spec.pieces.push_back({kBridge.picture, kBridge.x, kBridge.y, {{0, kBridgeSpan.from, kBridgeSpan.to}}});
    for (const Place& piece : kForeground) spec.pieces.push_back({piece.picture, piece.x, piece.y, {}});
    for (const LifeArea& life : kLife)
        spec.life.push_back({life.picture, life.motion, life.count, life.x, life.y, life.w, life.h, life.speed});
    return spec;
}

const double kHoleX = 690, kHoleY = 402;

// The groove the balls roll in: a raised sandy rim and a deep channel,
// lit from the upper left.
void groove(cairo_t* cr, const Track& t, double d0, double d1, double ox, double oy, bool shadow) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (shadow) {
        for (int i = 0; i < 3; ++i) {
            t.addPath(cr, d0, d1, ox - 3, oy - 4);
            cairo_set_source_rgba(cr, 0, 0.05, 0.15, 0.12);
            cairo_set_line_width(cr, 62 - i * 4);
            cairo_stroke(cr);
        }
    }
    t.addPath(cr, d0, d1, ox, oy);
    cairo_set_source_rgb(cr, 0.93, 0.86, 0.66);
    cairo_set_line_width(cr, 54);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, ox + 1.5, oy + 1.5);
    cairo_set_source_rgb(cr, 0.62, 0.5, 0.32);
    cairo_set_line_width(cr, 47);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, ox, oy);
    cairo_set_source_rgb(cr, 0.1, 0.26, 0.38);
    cairo_set_line_width(cr, 46);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, ox - 2, oy - 2);
    cairo_set_source_rgb(cr, 0.16, 0.38, 0.5);
    cairo_set_line_width(cr, 36);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, ox - 3, oy - 3);
    cairo_set_source_rgba(cr, 0.5, 0.8, 0.9, 0.18);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

double caustic(double x, double y) {
    double v = std::sin(x * 0.045 + std::sin(y * 0.031) * 2.2) + std::sin(y * 0.052 + std::sin(x * 0.027) * 2.6) +
               std::sin((x + y) * 0.033 + 1.3);
    return std::pow(std::max(0.0, 1 - std::fabs(v) * 0.9), 4);
}

void seaweed(cairo_t* cr, Rng& rng, double x, double y, double h, const Rgb& c, double alpha) {
    int fronds = 3 + rng.below(3);
    for (int f = 0; f < fronds; ++f) {
        double bx = x + rng.range(-10, 10), sway = rng.range(-30, 30), hh = h * rng.range(0.6, 1.0);
        double w = rng.range(5, 9);
        cairo_move_to(cr, bx - w, y);
        cairo_curve_to(cr, bx - w + sway, y - hh * 0.4, bx - sway - w * 0.5, y - hh * 0.7, bx + sway * 0.5, y - hh);
        cairo_curve_to(cr, bx - sway + w * 0.5, y - hh * 0.7, bx + w + sway, y - hh * 0.4, bx + w, y);
        cairo_close_path(cr);
        Rgb cc = mix(c, hex(0xffffff), rng.range(0, 0.2));
        linearV(cr, y - hh, y, mix(cc, hex(0xffffff), 0.25), scale(cc, 0.7), alpha, alpha);
        cairo_fill(cr);
    }
}

void rock(cairo_t* cr, Rng& rng, double x, double y, double r, const Rgb& c) {
    cairo_new_sub_path(cr);
    int n = 9;
    for (int i = 0; i < n; ++i) {
        double a = i * 2 * M_PI / n;
        double rr = r * rng.range(0.8, 1.1);
        double px = x + std::cos(a) * rr, py = y + std::sin(a) * rr * 0.75;
        if (i == 0) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.5, r * 0.1, x, y, r * 1.1);
    Rgb hi = mix(c, hex(0xffffff), 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.5, c.g * 0.5, c.b * 0.5);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.05, 0.1, 0.2, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void bubble(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.85, 0.97, 1, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

// The hole the track ends in: a sharp rocky lip round a shaft that darkens
// to black; lit from the upper left, so the far (lower right) inner wall
// catches the light and the near wall is in shadow.
void hole(cairo_t* cr) {
    const double r = 30;
    cairo_save(cr);
    // the lip, a little raised, with its shadow on the floor
    cairo_arc(cr, kHoleX + 3, kHoleY + 4, r + 7, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0.05, 0.15, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, kHoleX, kHoleY, r + 6, 0, 2 * M_PI);
    cairo_pattern_t* lip = cairo_pattern_create_linear(kHoleX - r, kHoleY - r, kHoleX + r, kHoleY + r);
    cairo_pattern_add_color_stop_rgb(lip, 0, 0.95, 0.88, 0.7);
    cairo_pattern_add_color_stop_rgb(lip, 1, 0.5, 0.42, 0.3);
    cairo_set_source(cr, lip);
    cairo_fill(cr);
    cairo_pattern_destroy(lip);
    // the shaft: its wall, then the dark depth, off-centre towards the light
    cairo_arc(cr, kHoleX, kHoleY, r, 0, 2 * M_PI);
    cairo_pattern_t* wall = cairo_pattern_create_linear(kHoleX - r, kHoleY - r, kHoleX + r, kHoleY + r);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.02, 0.05, 0.09);
    cairo_pattern_add_color_stop_rgb(wall, 0.55, 0.08, 0.2, 0.3);
    cairo_pattern_add_color_stop_rgb(wall, 1, 0.3, 0.5, 0.58);
    cairo_set_source(cr, wall);
    cairo_fill(cr);
    cairo_pattern_destroy(wall);
    cairo_arc(cr, kHoleX - 4, kHoleY - 4, r - 6, 0, 2 * M_PI);
    cairo_pattern_t* depth = cairo_pattern_create_radial(kHoleX - 6, kHoleY - 6, 2, kHoleX - 4, kHoleY - 4, r - 6);
    cairo_pattern_add_color_stop_rgba(depth, 0, 0, 0, 0.01, 1);
    cairo_pattern_add_color_stop_rgba(depth, 0.75, 0.01, 0.03, 0.06, 1);
    cairo_pattern_add_color_stop_rgba(depth, 1, 0.02, 0.06, 0.1, 0);
    cairo_set_source(cr, depth);
    cairo_fill(cr);
    cairo_pattern_destroy(depth);
    // a crisp dark edge where the lip meets the shaft
    cairo_arc(cr, kHoleX, kHoleY, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.06, 0.02, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Image background(const Track& t) {
    Image img(800, 600);
    // water: bright turquoise at the top, deeper blue below, caustic light
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            double v = y / 600.0;
            Rgb c = mix(hex(0x3fd6f0), hex(0x0c5ea8), std::pow(v, 0.9));
            double sand = std::clamp((y - 380 + 30 * std::sin(x * 0.013)) / 200.0, 0.0, 1.0);
            c = mix(c, hex(0xc9c08a), sand * 0.45);
            double k = caustic(x, y) * (1 - v * 0.6) * 0.22;
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(std::min(1.0, c.r + k) * 255);
            p[1] = uint8_t(std::min(1.0, c.g + k) * 255);
            p[2] = uint8_t(std::min(1.0, c.b + k * 0.8) * 255);
            p[3] = 255;
        }
    Canvas c(800, 600);
    c.put(img, 0, 0);
    cairo_t* cr = c.cr();
    // light shafts from the upper left
    for (int i = 0; i < 7; ++i) {
        double x0 = -60 + i * 120;
        cairo_move_to(cr, x0, -10);
        cairo_line_to(cr, x0 + 50, -10);
        cairo_line_to(cr, x0 + 330, 610);
        cairo_line_to(cr, x0 + 220, 610);
        cairo_close_path(cr);
    }
    linearV(cr, 0, 600, hex(0xffffff), hex(0xffffff), 0.14, 0.0);
    cairo_fill(cr);
    Rng rng(2024);
    // distant seaweed and rocks (soft, low contrast)
    for (int i = 0; i < 14; ++i) seaweed(cr, rng, rng.range(0, 800), 600, rng.range(120, 260), hex(0x1a8a70), 0.35);
    for (int i = 0; i < 22; ++i)
        rock(cr, rng, rng.range(0, 800), rng.range(420, 600), rng.range(10, 26), hex(0x7a8a98));
    // the groove: the whole track in one stroke per layer, so no seam or
    // notch shows where a stretch would start (the crossing lies under the
    // bridge, which carries the later stretch)
    groove(cr, t, 0, t.length(), 0, 0, true);
    hole(cr);
    // little fish and starfish in the open water, kept clear of the track
    auto clear = [&](double x, double y, double r) {
        for (double d = 0; d < t.length(); d += 6) {
            Pt p = t.at(d);
            if (std::hypot(p.x - x, p.y - y) < r + 30) return false;
        }
        return std::hypot(x - kHoleX, y - kHoleY) > 80;
    };
    const uint32_t fishColours[4] = {0xff8a20, 0xffd030, 0xff5a8a, 0x60e0ff};
    int placed = 0;
    for (int tries = 0; tries < 400 && placed < 5; ++tries) {
        double x = rng.range(30, 770), y = rng.range(60, 560), sz = rng.range(9, 15);
        if (!clear(x, y, sz * 2)) continue;
        bool left = rng.below(2);
        Rgb fc = hex(fishColours[placed % 4]);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        if (left) cairo_scale(cr, -1, 1);
        cairo_move_to(cr, -sz * 0.9, 0);
        cairo_line_to(cr, -sz * 1.7, -sz * 0.6);
        cairo_line_to(cr, -sz * 1.7, sz * 0.6);
        cairo_close_path(cr);
        setColour(cr, scale(fc, 0.8), 0.85);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_scale(cr, 1, 0.62);
        cairo_arc(cr, 0, 0, sz, 0, 2 * M_PI);
        cairo_restore(cr);
        linearV(cr, -sz * 0.6, sz * 0.6, mix(fc, hex(0xffffff), 0.4), scale(fc, 0.75), 0.9, 0.9);
        cairo_fill(cr);
        cairo_arc(cr, sz * 0.45, -sz * 0.12, sz * 0.18, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
        cairo_fill(cr);
        cairo_restore(cr);
        ++placed;
    }
    for (int i = 0, n = 0; i < 300 && n < 5; ++i) {
        double x = rng.range(20, 780), y = rng.range(470, 590);
        if (!clear(x, y, 14)) continue;
        starPath(cr, x, y, 13, 5.5, 5, rng.range(0, 1));
        linearV(cr, y - 13, y + 13, hex(0xffb060), hex(0xe0502a), 0.9, 0.9);
        cairo_fill(cr);
        ++n;
    }
    return c.image();
}

// Bridge over the crossing: a wooden deck carrying the later stretch.
Image bridge(const Track& t, double& dOut0, double& dOut1) {
    const double ox = kBridge.x, oy = kBridge.y;
    const int W = 220, H = 160;
    // the deck spans the second pass over the crossing (the balls of the
    // bridge span are drawn above it)
    double dx = 0;
    for (double d = kBridgeSpan.from; d < kBridgeSpan.to; d += 1) {
        Pt p = t.at(d);
        if (std::hypot(p.x - 314, p.y - 371) < 1.5) {
            dx = d;
            break;
        }
    }
    double d0 = dx - 92, d1 = dx + 92;
    dOut0 = d0;
    dOut1 = d1;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // shadow on the water floor
    t.addPath(cr, d0 + 6, d1 - 6, ox - 6, oy - 8);
    cairo_set_source_rgba(cr, 0, 0.05, 0.15, 0.35);
    cairo_set_line_width(cr, 90);
    cairo_stroke(cr);
    // deck: dark frame then planks
    t.addPath(cr, d0, d1, ox, oy);
    cairo_set_source_rgb(cr, 0.3, 0.16, 0.06);
    cairo_set_line_width(cr, 92);
    cairo_stroke(cr);
    t.addPath(cr, d0 + 2, d1 - 2, ox, oy);
    cairo_set_source_rgb(cr, 0.78, 0.52, 0.26);
    cairo_set_line_width(cr, 86);
    cairo_stroke(cr);
    // plank seams across the deck
    for (double d = d0 + 8; d < d1 - 4; d += 11) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        cairo_move_to(cr, p.x - ox - std::cos(a) * 43, p.y - oy - std::sin(a) * 43);
        cairo_line_to(cr, p.x - ox + std::cos(a) * 43, p.y - oy + std::sin(a) * 43);
    }
    cairo_set_source_rgba(cr, 0.35, 0.18, 0.05, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // rails along both edges
    for (int s = -1; s <= 1; s += 2) {
        bool first = true;
        for (double d = d0 + 3; d <= d1 - 3; d += 2) {
            Pt p = t.at(d);
            double a = t.angleAt(d) + M_PI / 2;
            double x = p.x - ox + std::cos(a) * 41 * s, y = p.y - oy + std::sin(a) * 41 * s;
            if (first) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_set_source_rgb(cr, 0.95, 0.75, 0.45);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // the groove on the deck (same look as on the floor)
    groove(cr, t, d0, d1, ox, oy, false);
    // posts at the four corners
    for (double d : {d0 + 4, d1 - 4})
        for (int s = -1; s <= 1; s += 2) {
            Pt p = t.at(d);
            double a = t.angleAt(d) + M_PI / 2;
            double x = p.x - ox + std::cos(a) * 41 * s, y = p.y - oy + std::sin(a) * 41 * s;
            cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.45, 0.25, 0.08);
            cairo_fill(cr);
            cairo_arc(cr, x - 1.2, y - 1.2, 2.5, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.95, 0.7, 0.4);
            cairo_fill(cr);
        }
    return c.image();
}

// Rocky arch over a stretch of track (the stretch is hidden under it).
Image arch(const Track& t, double d0, double d1, double ox, double oy, int W, int H, uint64_t seed) {
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    Rng rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    t.addPath(cr, d0, d1, ox - 4, oy - 5);
    cairo_set_source_rgba(cr, 0, 0.05, 0.15, 0.3);
    cairo_set_line_width(cr, 78);
    cairo_stroke(cr);
    // overlapping boulders along the stretch
    for (double d = d0; d <= d1; d += 16) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        for (int s = -1; s <= 1; ++s) {
            double r = rng.range(20, 28);
            rock(cr, rng, p.x - ox + std::cos(a) * 18 * s + rng.range(-4, 4),
                 p.y - oy + std::sin(a) * 18 * s + rng.range(-4, 4), r, hex(0x8a7a9a));
        }
    }
    // coral tufts and a starfish on top
    for (int i = 0; i < 6; ++i) {
        Pt p = t.at(d0 + (d1 - d0) * (i + 0.5) / 6);
        Rgb col = i % 2 ? hex(0xff6a8a) : hex(0xffa040);
        for (int k = 0; k < 5; ++k) {
            double a = -M_PI / 2 + (k - 2) * 0.4;
            cairo_move_to(cr, p.x - ox, p.y - oy);
            cairo_line_to(cr, p.x - ox + std::cos(a) * 16, p.y - oy + std::sin(a) * 16);
        }
        setColour(cr, col);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        for (int k = 0; k < 5; ++k) {
            double a = -M_PI / 2 + (k - 2) * 0.4;
            cairo_arc(cr, p.x - ox + std::cos(a) * 16, p.y - oy + std::sin(a) * 16, 3.5, 0, 2 * M_PI);
            setColour(cr, mix(col, hex(0xffffff), 0.5));
            cairo_fill(cr);
        }
    }
    return c.image();
}

Image reef(int W, int H, uint64_t seed) {
    // Foreground1: a coral clump with waving kelp
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    Rng rng(seed);
    seaweed(cr, rng, W * 0.3, H, H * 0.95, hex(0x28b060), 0.95);
    seaweed(cr, rng, W * 0.65, H, H * 0.8, hex(0x1e9a78), 0.95);
    for (int i = 0; i < 5; ++i)
        rock(cr, rng, rng.range(15, W - 15), H - rng.range(10, 26), rng.range(12, 20), hex(0x9a8a7a));
    // branching coral
    std::function<void(double, double, double, double, int)> branch = [&](double x, double y, double a, double len,
                                                                          int depth) {
        double x2 = x + std::cos(a) * len, y2 = y + std::sin(a) * len;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x2, y2);
        cairo_set_source_rgb(cr, 1, 0.42, 0.55);
        cairo_set_line_width(cr, 2 + depth * 1.6);
        cairo_stroke(cr);
        if (depth == 0) {
            cairo_arc(cr, x2, y2, 3, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 1, 0.8, 0.85);
            cairo_fill(cr);
            return;
        }
        branch(x2, y2, a - 0.45, len * 0.72, depth - 1);
        branch(x2, y2, a + 0.4, len * 0.72, depth - 1);
    };
    branch(W * 0.5, H - 8, -M_PI / 2, H * 0.22, 4);
    return c.image();
}

Image clam(int W, int H) {
    // Foreground3: an open clam with a pearl, a starfish and pebbles
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    Rng rng(31);
    for (int i = 0; i < 6; ++i)
        rock(cr, rng, rng.range(10, W - 10), H - rng.range(8, 20), rng.range(8, 14), hex(0xb0a090));
    double cx = W * 0.38, cy = H * 0.62;
    for (int half = 0; half < 2; ++half) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        if (half == 0) cairo_scale(cr, 1, -0.55);
        else cairo_scale(cr, 1, 0.45);
        cairo_move_to(cr, -44, 0);
        cairo_arc(cr, 0, 0, 44, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
        linearV(cr, cy - 30, cy + 20, hex(0xffd0e0), hex(0xc06a90));
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.45, 0.15, 0.3);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + i * 12, cy - 22 + std::abs(i) * 2);
    }
    cairo_set_source_rgba(cr, 0.6, 0.25, 0.4, 0.5);
    cairo_stroke(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, cy - 6, 1, cx, cy - 2, 10);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.8, 0.95);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy - 2, 9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // starfish
    starPath(cr, W * 0.8, H * 0.6, 20, 8, 5, 0.3);
    linearV(cr, H * 0.4, H * 0.8, hex(0xffb040), hex(0xe05a10));
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.5, 0.2, 0.0);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return c.image();
}

Image creature() {
    // a round purple puffer that eats the balls: it sits below its hole with
    // its wide mouth open upwards, eyes on the hole
    const int S = 120;
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    const double cx = S / 2.0, cy = S / 2.0 + 4, R = 42;
    // spikes round the body, none over the mouth
    for (int i = 0; i < 13; ++i) {
        double a = M_PI * (-0.05 + i * 1.1 / 12);  // from the right, under, to the left
        cairo_move_to(cr, cx + std::cos(a - 0.15) * (R - 3), cy + std::sin(a - 0.15) * (R - 3));
        cairo_line_to(cr, cx + std::cos(a) * (R + 13), cy + std::sin(a) * (R + 13));
        cairo_line_to(cr, cx + std::cos(a + 0.15) * (R - 3), cy + std::sin(a + 0.15) * (R - 3));
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 1, 0.82, 0.3);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.5, 0.28, 0.05);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // side fins
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * (R - 6), cy + 2);
        cairo_curve_to(cr, cx + s * (R + 14), cy - 14, cx + s * (R + 18), cy + 8, cx + s * (R + 10), cy + 20);
        cairo_close_path(cr);
        setColour(cr, hex(0xd070ff));
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x4a1470));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // body
    cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 16, cy - 18, 4, cx, cy, R + 2);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.78, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.62, 0.3, 0.92);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.08, 0.5);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, hex(0x2a0845));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // pale belly round the mouth
    cairo_save(cr);
    cairo_translate(cr, cx, cy - 12);
    cairo_scale(cr, 1, 0.8);
    cairo_arc(cr, 0, 0, 32, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0xf2c8ff), 0.45);
    cairo_fill(cr);
    // the mouth, wide open towards the hole: dark throat, tongue, teeth, lips
    const double mx = cx, my = cy - 16, mw = 27, mh = 17;
    auto mouthPath = [&] {
        cairo_save(cr);
        cairo_translate(cr, mx, my);
        cairo_scale(cr, mw, mh);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    mouthPath();
    cairo_pattern_t* throat = cairo_pattern_create_radial(mx, my - 4, 2, mx, my, mw);
    cairo_pattern_add_color_stop_rgb(throat, 0, 0.02, 0, 0.03);
    cairo_pattern_add_color_stop_rgb(throat, 1, 0.35, 0.04, 0.16);
    cairo_set_source(cr, throat);
    cairo_fill(cr);
    cairo_pattern_destroy(throat);
    cairo_save(cr);
    mouthPath();
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, mx, my + mh * 0.85);
    cairo_scale(cr, 16, 9);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0xff6f8e));
    cairo_fill(cr);
    for (int i = -2; i <= 2; ++i) {  // upper teeth
        double tx = mx + i * 9.5;
        double ty = my - mh * std::sqrt(std::max(0.0, 1 - (i * 9.5 / mw) * (i * 9.5 / mw))) - 1;
        cairo_move_to(cr, tx - 4, ty);
        cairo_line_to(cr, tx + 4, ty);
        cairo_line_to(cr, tx, ty + 8);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 1, 1, 0.97);
    cairo_fill(cr);
    cairo_restore(cr);
    mouthPath();
    setColour(cr, hex(0xff5a86));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // eyes below the mouth, looking up at the hole
    for (int e = -1; e <= 1; e += 2) {
        double ex = cx + e * 17, ey = cy + 14;
        cairo_arc(cr, ex, ey, 10, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x2a0845));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        cairo_arc(cr, ex + e * 1.0, ey - 4, 5.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.06, 0.02, 0.1);
        cairo_fill(cr);
        cairo_arc(cr, ex - 1.5, ey - 6, 1.8, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // a brow that leans to the mouth: hungry, not scared
        cairo_move_to(cr, ex - e * 8, ey - 14);
        cairo_line_to(cr, ex + e * 7, ey - 11);
        setColour(cr, hex(0x3a0a5a));
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // gloss
    cairo_arc(cr, cx - 24, cy - 20, 6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    return c.image();
}

// A rising bubble, drawn at its largest (the board shrinks most of them).
Image bubblePicture() {
    Canvas c(16, 16);
    bubble(c.cr(), 8, 8, 6.5);
    return c.image();
}

// A small fish facing right.
Image fishPicture(const Rgb& body, const Rgb& stripe) {
    const int W = 44, H = 28;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const double x = 25, y = 14, sz = 14;
    cairo_move_to(cr, x - sz * 0.8, y);
    cairo_line_to(cr, x - sz * 1.65, y - sz * 0.65);
    cairo_curve_to(cr, x - sz * 1.45, y, x - sz * 1.45, y, x - sz * 1.65, y + sz * 0.65);
    cairo_close_path(cr);
    setColour(cr, scale(body, 0.8));
    cairo_fill_preserve(cr);
    setColour(cr, scale(body, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, x - sz * 0.3, y - sz * 0.5);
    cairo_line_to(cr, x - sz * 0.1, y - sz * 0.9);
    cairo_line_to(cr, x + sz * 0.4, y - sz * 0.5);
    cairo_close_path(cr);
    setColour(cr, scale(body, 0.85));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.6);
    cairo_arc(cr, 0, 0, sz, 0, 2 * M_PI);
    cairo_restore(cr);
    linearV(cr, y - sz * 0.6, y + sz * 0.6, mix(body, hex(0xffffff), 0.45), scale(body, 0.75));
    cairo_fill_preserve(cr);
    setColour(cr, scale(body, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.6);
    cairo_arc(cr, 0, 0, sz, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, x - 3, 0, 4, H);
    setColour(cr, stripe, 0.9);
    cairo_fill(cr);
    cairo_reset_clip(cr);
    cairo_arc(cr, x + sz * 0.5, y - sz * 0.12, 2.6, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, x + sz * 0.55, y - sz * 0.12, 1.5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
    cairo_fill(cr);
    return c.image();
}

}  // namespace

void genAqua() {
    Track t = aquaTrack();
    checkClearOfLanes(t);
    saveText(kTrackFile, ".txt", t.pathText());
    saveText("Levels\\Aqua\\Layout", ".xml", layoutText(layoutSpec()));
    savePicture(kBackground, background(t), true);
    double b0 = 0, b1 = 0;
    savePicture(kBridge.picture, bridge(t, b0, b1));
    // all balls are drawn under the foreground pieces
    auto archPicture = [&] {
        const Place& at = kForeground[1];
        return arch(t, kCovered.from - kArchMargin, kCovered.to + kArchMargin, at.x, at.y, 380, 200, 21);
    };
    const Image pieces[3] = {reef(150, 130, 12), archPicture(), clam(150, 80)};
    for (int i = 0; i < 3; ++i) savePicture(kForeground[i].picture, pieces[i]);
    const Image enemy = creature();
    savePicture(kCreature.picture, enemy);
    savePicture("Levels\\Aqua\\Bubble", bubblePicture());
    savePicture("Levels\\Aqua\\Fish1", fishPicture(hex(0xff8a20), hex(0xffffff)));
    savePicture("Levels\\Aqua\\Fish2", fishPicture(hex(0x40c8ff), hex(0xffe040)));
    if (const char* dir = std::getenv("DATAGEN_PREVIEW")) {
        // a composed board for reviewing the art (not part of the data tree)
        Canvas c(800, 600);
        cairo_t* cr = c.cr();
        c.put(background(t), 0, 0);
        auto ballAt = [&](double d, int k) {
            Pt p = t.at(d);
            Image b = scaled(renderBall(k, int(d) % 90, 56, 26.4), 45, 45);
            c.put(b, p.x - 22.5, p.y - 22.5);
        };
        for (double d = 200; d < 1150; d += 42) ballAt(d, int(d / 97) % 6);
        c.put(bridge(t, b0, b1), kBridge.x, kBridge.y);
        for (double d = 1250; d < 1650; d += 42) ballAt(d, int(d / 83) % 6);
        for (double d = 1900; d < 2300; d += 42) ballAt(d, int(d / 71) % 6);
        for (int i = 0; i < 3; ++i) c.put(pieces[i], kForeground[i].x, kForeground[i].y);
        c.put(enemy, kCreature.x - enemy.w / 2.0, kCreature.y - enemy.h / 2.0);
        c.put(scaled(loadPicture("graphics\\Launcher"), 80, 80), 330 - 40, 569 - 40);
        c.put(scaled(renderBall(2, 0, 56, 26.4), 45, 45), 330 - 22.5, 569 - 13 - 22.5);
        c.put(loadPicture("graphics\\UIBorder"), 0, 0);
        Image fill = loadPicture("graphics\\ProgressFill");
        Image part(fill.w * 2 / 3, fill.h);
        for (int y = 0; y < fill.h; ++y)
            for (int x = 0; x < part.w; ++x) std::copy(fill.at(x, y), fill.at(x, y) + 4, part.at(x, y));
        c.put(part, 597, 8);
        c.put(loadPicture("Graphics\\LivesIcon"), 769 - 15, 590 - 10);
        Image robot = loadPicture("graphics\\Robot");
        Image frame(60, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) std::copy(robot.at(x, y), robot.at(x, y) + 4, frame.at(x, y));
        {
            Pt p = t.at(1900 - 50);
            double a = t.angleAt(1900 - 50);
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y);
            cairo_rotate(cr, a - M_PI / 2);
            cairo_scale(cr, 0.95, 0.95);
            c.put(frame, -30, -30);
            cairo_restore(cr);
        }
        savePictureTo(std::string(dir) + "/aqua-preview.png", c.image());
    }
}

}  // namespace gen
