// The Spooky board: a crooked cobbled path winding through a moonlit
// graveyard, under an old stone bridge, to a grinning jack-o'-lantern.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Spooky\\Background";
const char* const kCreature = "Levels\\Spooky\\Eater";
const char* const kBridge = "Levels\\Spooky\\Bridge";
const char* const kTrackFile = "Levels\\Spooky\\Track0.txt";

// In from the right along the top in restless waves, back along the middle,
// round the right and along the bottom, then curling up into the gap
// between the lower rows to the lantern.
Track spookyTrack() {
    return Track({{870, 92},  {770, 92},  {690, 100}, {645, 122}, {600, 100}, {555, 78},  {510, 100}, {465, 122},
                  {420, 100}, {375, 78},  {330, 100}, {285, 122}, {240, 100}, {195, 78},  {150, 100}, {85, 150},
                  {75, 215},  {120, 262}, {190, 262}, {238, 240}, {286, 266}, {333, 283}, {381, 254}, {429, 243},
                  {477, 274}, {524, 279}, {572, 247}, {620, 248}, {690, 290}, {715, 360}, {670, 420}, {600, 432},
                  {546, 446}, {492, 432}, {439, 418}, {385, 432}, {331, 446}, {278, 432}, {224, 418}, {170, 432},
                  {110, 420}, {95, 372},  {140, 345}, {230, 352}, {320, 356}, {400, 356}});
}

// The bridge spans the middle row where it passes this point; its deck is
// kDeckHalf either side of the path's centre along the path.
constexpr double kBridgeX = 580;
constexpr double kDeckHalf = 34;
constexpr int kBridgeW = 150, kBridgeH = 150;

constexpr int kW = 100, kH = 92;
constexpr double kMouthX = 50, kMouthY = 60;

const GrooveStyle kCobbles{hex(0x7a7488), hex(0x4a4458), hex(0x2e2a36), hex(0x9a94b0), 62, 0.3};

// A gravestone seen slightly from the front: a rounded slab or a cross.
void gravestone(cairo_t* cr, double x, double base, double h, bool cross, Rng& rng) {
    const double w = h * 0.62;
    cairo_save(cr);
    cairo_translate(cr, x, base);
    cairo_rotate(cr, rng.range(-0.12, 0.12));
    // its shadow, cast down and right by the moon
    cairo_save(cr);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, w * 0.4, 4, w * 0.75, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0.05, 0.45);
    cairo_fill(cr);
    if (cross) {
        cairo_rectangle(cr, -w * 0.13, -h, w * 0.26, h);
        cairo_rectangle(cr, -w * 0.45, -h * 0.75, w * 0.9, w * 0.24);
    } else {
        cairo_move_to(cr, -w / 2, 0);
        cairo_line_to(cr, -w / 2, -h + w / 2);
        cairo_arc(cr, 0, -h + w / 2, w / 2, M_PI, 2 * M_PI);
        cairo_line_to(cr, w / 2, 0);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.44, 0.52);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.62, 0.64, 0.72);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.3, 0.38);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.16, 0.15, 0.22);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (!cross) {
        // an engraved line and a crack
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, -w * 0.28, -h * (0.55 - i * 0.14));
            cairo_line_to(cr, w * 0.28, -h * (0.55 - i * 0.14));
        }
        cairo_set_source_rgba(cr, 0.15, 0.14, 0.2, 0.8);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.2, -h + 4);
        cairo_line_to(cr, w * 0.05, -h * 0.8);
        cairo_line_to(cr, w * 0.15, -h * 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // moss at the foot
    cairo_save(cr);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, w * 0.55, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.2, 0.32, 0.2, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A bare, crooked tree: a trunk splitting into thinner twisting branches.
void branch(cairo_t* cr, double x, double y, double len, double a, double w, int depth, Rng& rng) {
    if (depth == 0 || len < 5) return;
    double ex = x + std::cos(a) * len, ey = y + std::sin(a) * len;
    double mx = (x + ex) / 2 + rng.range(-len, len) * 0.15, my = (y + ey) / 2 + rng.range(-len, len) * 0.15;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, mx, my, mx, my, ex, ey);
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.14);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    const int n = depth > 2 ? 2 : 3;
    for (int i = 0; i < n; ++i)
        branch(cr, ex, ey, len * rng.range(0.55, 0.75), a + rng.range(-0.7, 0.7), w * 0.62, depth - 1, rng);
}

void bat(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, -2);
    cairo_curve_to(cr, -6, -8, -14, -8, -20, -2);
    cairo_curve_to(cr, -16, -1, -14, 2, -13, 4);
    cairo_curve_to(cr, -10, 1, -7, 1, -5, 4);
    cairo_curve_to(cr, -3, 1, -1, 2, 0, 5);
    cairo_curve_to(cr, 1, 2, 3, 1, 5, 4);
    cairo_curve_to(cr, 7, 1, 10, 1, 13, 4);
    cairo_curve_to(cr, 14, 2, 16, -1, 20, -2);
    cairo_curve_to(cr, 14, -8, 6, -8, 0, -2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.06, 0.04, 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The manor's dark outline behind the fence: a hall with two gables and a
// tower, a few windows lit. Its base is at y `base`, centred on x.
void manor(cairo_t* cr, double x, double base) {
    cairo_move_to(cr, x - 80, base);
    cairo_line_to(cr, x - 80, base - 40);
    cairo_line_to(cr, x - 60, base - 62);
    cairo_line_to(cr, x - 40, base - 40);
    cairo_line_to(cr, x - 20, base - 40);
    cairo_line_to(cr, x - 20, base - 58);
    cairo_line_to(cr, x - 8, base - 58);
    cairo_line_to(cr, x + 2, base - 74);
    cairo_line_to(cr, x + 12, base - 58);
    cairo_line_to(cr, x + 24, base - 58);
    cairo_line_to(cr, x + 24, base - 40);
    cairo_line_to(cr, x + 44, base - 40);
    cairo_line_to(cr, x + 62, base - 60);
    cairo_line_to(cr, x + 80, base - 40);
    cairo_line_to(cr, x + 80, base);
    cairo_close_path(cr);
    linearV(cr, base - 74, base, hex(0x4a4270), hex(0x221c36));
    cairo_fill(cr);
    // a crooked chimney
    cairo_rectangle(cr, x + 50, base - 66, 7, 14);
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.16);
    cairo_fill(cr);
    const double windows[][2] = {{-66, -30}, {-52, -30}, {-4, -48}, {30, -28}, {58, -28}, {70, -14}, {-36, -14}};
    for (int i = 0; i < 7; ++i) {
        const double wx = x + windows[i][0], wy = base + windows[i][1];
        const bool lit = i % 3 != 2;
        if (lit) glow(cr, wx + 3, wy + 4, 12, hex(0xffc040), 0.35);
        cairo_rectangle(cr, wx, wy, 6, 8);
        if (lit) setColour(cr, hex(0xffd060));
        else setColour(cr, hex(0x0a0810));
        cairo_fill(cr);
    }
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    Rng rng(6606);
    // dark graveyard grass, lit from the moon in the top right
    linearV(cr, 0, 600, hex(0x2a3a4a), hex(0x141c2a));
    cairo_paint(cr);
    cairo_pattern_t* moon = cairo_pattern_create_radial(700, 60, 20, 700, 60, 520);
    cairo_pattern_add_color_stop_rgba(moon, 0, 0.7, 0.8, 0.95, 0.35);
    cairo_pattern_add_color_stop_rgba(moon, 1, 0.7, 0.8, 0.95, 0);
    cairo_set_source(cr, moon);
    cairo_paint(cr);
    cairo_pattern_destroy(moon);
    for (int i = 0; i < 2600; ++i) {
        double x = rng.range(0, 800), y = rng.range(0, 600), h = rng.range(3, 8), a = rng.range(-0.4, 0.4);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::sin(a) * h, y - std::cos(a) * h);
        bool light = rng.uniform() < 0.4;
        if (light) cairo_set_source_rgba(cr, 0.35, 0.5, 0.45, 0.5);
        else cairo_set_source_rgba(cr, 0.05, 0.1, 0.1, 0.5);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // fallen leaves
    for (int i = 0; i < 60; ++i)
        leaf(cr, rng.range(0, 800), rng.range(0, 600), rng.range(7, 11), rng.range(3, 4), rng.range(0, 6.3),
             rng.uniform() < 0.5 ? hex(0x8a4a1a) : hex(0x6a5a20), 0.8);
    // bare trees in the corners left free by the path
    const std::vector<Circle> keep = {{hole.x, hole.y, 70}};
    branch(cr, 26, 600, 110, -M_PI / 2 + 0.08, 14, 6, rng);
    branch(cr, 784, 600, 100, -M_PI / 2 - 0.1, 13, 6, rng);
    // gravestones wherever the path leaves room
    for (int i = 0, n = 0; i < 1200 && n < 14; ++i) {
        double x = rng.range(20, 780), base = rng.range(60, 500), h = rng.range(26, 40);
        if (!clearOfTracks({&t}, x, base - h * 0.5, h * 0.6, keep)) continue;
        gravestone(cr, x, base, h, rng.uniform() < 0.3, rng);
        ++n;
    }
    // mist drifting over the ground
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(0, 800), y = rng.range(100, 560);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 3, 1);
        glow(cr, 0, 0, rng.range(20, 36), hex(0xc8d4f0), 0.16);
        cairo_restore(cr);
    }
    manor(cr, 560, 560);
    // the iron fence along the foot of the graveyard
    for (double x = 6; x < 800; x += 18) {
        cairo_move_to(cr, x, 560);
        cairo_line_to(cr, x, 506);
        cairo_line_to(cr, x - 4, 512);
        cairo_move_to(cr, x, 506);
        cairo_line_to(cr, x + 4, 512);
    }
    cairo_move_to(cr, 0, 520);
    cairo_line_to(cr, 800, 520);
    cairo_move_to(cr, 0, 548);
    cairo_line_to(cr, 800, 548);
    cairo_set_source_rgb(cr, 0.05, 0.04, 0.08);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // bats over the fence
    for (int i = 0; i < 5; ++i) bat(cr, 120 + i * 140 + rng.range(-30, 30), 480 + rng.range(-6, 8), rng.range(0.7, 1));
    // the cobbled path with stones along its edges
    groove(cr, t, 0, t.length(), kCobbles);
    for (double d = 2; d < t.length(); d += rng.range(7, 12)) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        for (int s = -1; s <= 1; s += 2) {
            double x = p.x + std::cos(a) * 28 * s, y = p.y + std::sin(a) * 28 * s;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            cairo_scale(cr, 1, rng.range(1.1, 1.6));
            cairo_arc(cr, 0, 0, rng.range(2.4, 3.4), 0, 2 * M_PI);
            cairo_restore(cr);
            Rgb stone = mix(hex(0x8a849c), hex(0x5a5468), rng.uniform());
            setColour(cr, stone);
            cairo_fill(cr);
        }
    }
    pit(cr, hole.x, hole.y, 28, hex(0x100808));
    return c.image();
}

// The old stone bridge across the path at distance `at`, with a lantern on
// its parapet; the picture's top-left corner is (ox, oy). Its deck covers
// the path from at - kDeckHalf to at + kDeckHalf.
Image bridge(const Track& t, double at, double ox, double oy) {
    Canvas c(kBridgeW, kBridgeH);
    cairo_t* cr = c.cr();
    const Pt p = t.at(at);
    cairo_translate(cr, p.x - ox, p.y - oy);
    // the deck runs across the path: along x after turning to the path's
    // normal
    cairo_rotate(cr, t.angleAt(at) + M_PI / 2);
    const double half = 66;
    // shadow on the path below
    cairo_rectangle(cr, -half + 6, -kDeckHalf + 8, 2 * half, 2 * kDeckHalf);
    cairo_set_source_rgba(cr, 0, 0, 0.05, 0.45);
    cairo_fill(cr);
    // parapets and deck of rough grey stone
    cairo_rectangle(cr, -half, -kDeckHalf, 2 * half, 2 * kDeckHalf);
    cairo_set_source_rgb(cr, 0.3, 0.28, 0.36);
    cairo_fill(cr);
    cairo_rectangle(cr, -half + 2, -kDeckHalf + 8, 2 * half - 4, 2 * kDeckHalf - 16);
    linearV(cr, -kDeckHalf, kDeckHalf, hex(0x7a7690), hex(0x56526a));
    cairo_fill(cr);
    Rng rng(6607);
    for (double x = -half + 4; x < half - 8; x += rng.range(12, 18)) {
        cairo_move_to(cr, x, -kDeckHalf + 8);
        cairo_line_to(cr, x + rng.range(-2, 2), kDeckHalf - 8);
    }
    cairo_set_source_rgba(cr, 0.2, 0.18, 0.26, 0.7);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        for (double x = -half; x < half; x += 16) {
            roundRect(cr, x + 1, s * kDeckHalf - (s > 0 ? 8 : 0), 14, 8, 2);
            Rgb stone = mix(hex(0x9a96ae), hex(0x6a6680), rng.uniform());
            setColour(cr, stone);
            cairo_fill(cr);
        }
    }
    // moss creeping over the stones
    for (int i = 0; i < 10; ++i) {
        cairo_arc(cr, rng.range(-half, half), rng.range(-kDeckHalf, kDeckHalf), rng.range(3, 7), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.25, 0.4, 0.22, 0.6);
        cairo_fill(cr);
    }
    // a lantern on the parapet, glowing
    const double lx = half - 10, ly = -kDeckHalf + 4;
    glow(cr, lx, ly, 30, hex(0xffc850), 0.55);
    roundRect(cr, lx - 6, ly - 8, 12, 16, 3);
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.06);
    cairo_fill(cr);
    roundRect(cr, lx - 4, ly - 5, 8, 10, 2);
    cairo_set_source_rgb(cr, 1, 0.86, 0.4);
    cairo_fill(cr);
    return c.image();
}

// A jack-o'-lantern: a ribbed pumpkin with glowing eyes and a wide jagged
// mouth (the hole).
Image creature() {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    const double cx = kW / 2.0, cy = kH / 2.0 + 6;
    for (int i = -2; i <= 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx + i * 13, cy);
        cairo_scale(cr, 1 - std::abs(i) * 0.12, 1);
        cairo_arc(cr, 0, 0, 36 - std::abs(i) * 3, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx + i * 13 - 8, cy - 16, 4, cx + i * 13, cy, 40);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.7, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.32, 0.02);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_source_rgba(cr, 0.45, 0.15, 0.0, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // stem
    cairo_move_to(cr, cx - 4, cy - 34);
    cairo_curve_to(cr, cx - 4, cy - 44, cx + 2, cy - 48, cx + 9, cy - 48);
    cairo_line_to(cr, cx + 8, cy - 42);
    cairo_curve_to(cr, cx + 4, cy - 42, cx + 4, cy - 38, cx + 4, cy - 34);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.3, 0.4, 0.12);
    cairo_fill(cr);
    // glowing cut-outs: two eyes, a nose and the jagged grin
    auto cutout = [&](void (*shape)(cairo_t*, double, double), double x, double y) {
        shape(cr, x, y);
        cairo_set_source_rgb(cr, 0.25, 0.06, 0.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
    cutout(
        [](cairo_t* c2, double x, double y) {
            cairo_move_to(c2, x - 9, y + 6);
            cairo_line_to(c2, x, y - 8);
            cairo_line_to(c2, x + 9, y + 6);
            cairo_close_path(c2);
        },
        cx - 15, cy - 12);
    cutout(
        [](cairo_t* c2, double x, double y) {
            cairo_move_to(c2, x - 9, y + 6);
            cairo_line_to(c2, x, y - 8);
            cairo_line_to(c2, x + 9, y + 6);
            cairo_close_path(c2);
        },
        cx + 15, cy - 12);
    cutout(
        [](cairo_t* c2, double x, double y) {
            cairo_move_to(c2, x - 24, y - 6);
            cairo_line_to(c2, x - 14, y - 2);
            cairo_line_to(c2, x - 9, y - 8);
            cairo_line_to(c2, x - 3, y - 2);
            cairo_line_to(c2, x + 3, y - 8);
            cairo_line_to(c2, x + 9, y - 2);
            cairo_line_to(c2, x + 14, y - 8);
            cairo_line_to(c2, x + 24, y - 6);
            cairo_curve_to(c2, x + 18, y + 12, x - 18, y + 12, x - 24, y - 6);
            cairo_close_path(c2);
        },
        kMouthX, kMouthY + 4);
    glow(cr, kMouthX, kMouthY + 4, 20, hex(0xffb030), 0.5);
    return c.image();
}

// Where the middle row runs most nearly level within 60 pixels of x: the
// bridge stands square across it there.
double bridgeDistance(const Track& t) {
    double best = t.length() / 2, flattest = 1e9;
    for (double d = 1000; d < 1800; d += 1) {
        const Pt p = t.at(d);
        if (std::fabs(p.x - kBridgeX) > 60 || p.y < 180 || p.y > 320) continue;
        const double tilt = std::fabs(std::sin(t.angleAt(d)));
        if (tilt < flattest) {
            flattest = tilt;
            best = d;
        }
    }
    return best;
}

}  // namespace

void genSpooky() {
    const Track t = spookyTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, 0, 0};
    track.cx = hole.x - (kMouthX - kW / 2.0);
    track.cy = hole.y - (kMouthY - kH / 2.0);
    const double at = std::round(bridgeDistance(t));
    // the balls whose centres lie under the deck are hidden and cannot be
    // hit
    track.covered = {{at - kDeckHalf, at + kDeckHalf}};
    saveTrack(track, t);
    const Pt p = t.at(at);
    LayoutPiece piece{kBridge, std::round(p.x - kBridgeW / 2.0), std::round(p.y - kBridgeH / 2.0), {}};
    savePicture(kBridge, bridge(t, at, piece.x, piece.y));
    saveText("Levels\\Spooky\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {piece}, {}, {}, 2, true}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
