// The Green board: a golf course seen from above, mowed stripes, bunkers and
// trees, a G-shaped groove round the putting green that ends at the cup,
// where a gopher pops out.
#include "BoardArt.h"
#include "BoardData.h"
#include "Gen.h"
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gen {

namespace {

// Paints an 800 x 600 backdrop and a small creature sprite in code, and saves both with the
// board's track and layout text. One Track drives it all: its end places the cup, the flag and the
// creature, and its course keeps scenery away from the groove. The two path constants name the
// pictures both in the layout and when saving, so the two uses agree. Scenery comes from a
// generator with a fixed seed, so each extra or missing draw shifts whatever is placed after it.
const char* const kBackground = "Levels\\Green\\Background";
const char* const kEnemy = "Levels\\Green\\Enemy";

// The first point lies at y = -50, above the picture, so the path comes in from off screen. Moving
// the last point moves the cup, the flag and the creature with it, as they are all placed from the
// track's end.
Track greenTrack() {
    return Track({{725, -50}, {705, 50},  {620, 88},  {420, 80},  {200, 90},  {90, 140},  {65, 260},
                  {90, 390},  {200, 450}, {420, 445}, {600, 440}, {700, 380}, {700, 290}, {620, 240},
                  {440, 235}, {260, 245}, {190, 300}, {240, 350}, {390, 350}, {500, 345}});
}

// Paints back to front: an offset shadow, seven overlapping leaf blobs in a ring, then a pale
// highlight. A blob reaches at most 0.45 r + 0.65 r = 1.1 r from the centre, and the shadow about
// 1.39 r to the lower right. Each tree takes 14 numbers from the shared generator.
void tree(cairo_t* cr, Rng& rng, double x, double y, double r) {
    cairo_arc(cr, x + r * 0.25, y + r * 0.3, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0.12, 0, 0.35);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        double a = i * 2 * M_PI / 7 + rng.range(0, 0.5), rr = r * 0.45;
        double bx = x + std::cos(a) * rr, by = y + std::sin(a) * rr, s = r * rng.range(0.5, 0.65);
        cairo_pattern_t* p = cairo_pattern_create_radial(bx - s * 0.35, by - s * 0.4, s * 0.1, bx, by, s);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.4, 0.7, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.35, 0.1);
        cairo_set_source(cr, p);
        cairo_arc(cr, bx, by, s, 0, 2 * M_PI);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so ours can be dropped once it has
        // been set as the source.
        cairo_pattern_destroy(p);
    }
    cairo_arc(cr, x - r * 0.15, y - r * 0.15, r * 0.4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.6, 0.85, 0.4, 0.4);
    cairo_fill(cr);
}

void bunker(cairo_t* cr, Rng& rng, double x, double y, double r) {
    cairo_new_path(cr);
    const int n = 48;
    const double phase = rng.range(0, 2 * M_PI);
    for (int i = 0; i <= n; ++i) {
        // The sines run through whole periods (2 and 3) over one turn, so the last point, i = 48,
        // lands on the first and the outline meets without a step.
        double a = i * 2 * M_PI / n, rr = r * (0.88 + 0.1 * std::sin(a * 2 + phase) + 0.06 * std::sin(a * 3 - phase));
        double px = x + std::cos(a) * rr * 1.4, py = y + std::sin(a) * rr * 0.8;
        if (i == 0) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x + r * 0.2, y + r * 0.2, r * 0.2, x, y, r * 1.4);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.92, 0.72);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.82, 0.72, 0.48);
    cairo_set_source(cr, p);
    // The path has to survive the fill, because the grass-coloured edge is stroked along the same
    // outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.2, 0.35, 0.1, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        double rx = x + rng.range(-r, r), ry = y + rng.range(-r * 0.5, r * 0.5);
        cairo_move_to(cr, rx - 10, ry);
        cairo_curve_to(cr, rx - 4, ry - 3, rx + 4, ry + 3, rx + 10, ry);
    }
    cairo_set_source_rgba(cr, 0.7, 0.6, 0.4, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Works in two stages: the turf is computed pixel by pixel into an Image, then put on a Canvas
// where Cairo paints the scenery, the groove, the cup, the flag and the golf balls in that order,
// later ones covering earlier ones.
Image background(const Track& t) {
    Image img(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // mowed diagonal stripes over a soft rolling light
            bool stripe = int(std::floor((x + y * 0.6) / 46.0)) % 2 == 0;
            // The product of the sines stays within -1..1, so roll stays within 0.25..0.75 and
            // neither green is reached in full.
            double roll = 0.5 + 0.25 * std::sin(x * 0.008 + 1) * std::sin(y * 0.011);
            Rgb c = mix(hex(0x3e8e2a), hex(0x6abe3e), roll);
            if (stripe) c = mix(c, hex(0xb0e080), 0.12);
            // the putting green: smoother and paler round the cup
            double g = std::hypot((x - 420) / 1.5, y - 330);
            // The x division by 1.5 makes the green an ellipse reaching 225 px sideways and 150 px
            // up and down. Its tint fades in over the outer 20 units: g = 140 gives 0.5 * 0.6 =
            // 0.3, and from g = 130 inwards it is the full 0.6.
            if (g < 150) c = mix(c, hex(0x8ad45a), std::clamp((150 - g) / 20, 0.0, 1.0) * 0.6);
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(std::clamp(c.r, 0.0, 1.0) * 255);
            p[1] = uint8_t(std::clamp(c.g, 0.0, 1.0) * 255);
            p[2] = uint8_t(std::clamp(c.b, 0.0, 1.0) * 255);
            // A new Image is all zeros, so without this the turf would be fully transparent.
            p[3] = 255;
        }
    Canvas c(800, 600);
    c.put(img, 0, 0);
    cairo_t* cr = c.cr();
    Rng rng(21);
    const double L = t.length();
    Pt end = t.at(L);
    // bunkers and trees where the groove leaves room
    int bunkers = 0, trees = 0;
    // Stops at four bunkers and nine trees, or after 1200 tries, so a track that leaves little
    // room gets fewer instead of looping forever.
    for (int i = 0; i < 1200 && (bunkers < 4 || trees < 9); ++i) {
        double x = rng.range(0, 800), y = rng.range(30, 600), r = rng.range(26, 44);
        // The margin grows with the item: r = 40 asks for 92 px. The second test keeps scenery at
        // least 100 px from the track's end, where the cup goes.
        if (!clearOfTrack(t, x, y, r * 1.4 + 36) || std::hypot(x - end.x, y - end.y) < 100) continue;
        // The coin is only tossed while a bunker is still possible, so the number of draws per try
        // varies. Below y = 520 only trees are placed.
        if (bunkers < 4 && y < 520 && rng.below(2)) {
            bunker(cr, rng, x, y, r);
            ++bunkers;
        } else if (trees < 9) {
            tree(cr, rng, x, y, r);
            ++trees;
        }
    }
    // the groove: cut into the turf with a pale lip
    grooveBands(cr, t, 0, L,
                {{72, -3, -4, hex(0x0a2a05), 0.35},
                 {66, 0, 0, hex(0xc8e8a0)},
                 {56, 1.5, 1.5, hex(0x1a4a10)},
                 {50, 0, 0, hex(0x2a6a1c)},
                 {38, -2, -2, hex(0x3a7e26)}});
    // the cup, the flagstick leaning out of it, and a few golf balls
    cairo_arc(cr, end.x, end.y, 30, 0, 2 * M_PI);
    setColour(cr, hex(0xffffff));
    cairo_fill(cr);
    // The dark disc is 4 px smaller in radius than the white one under it, which leaves the cup's
    // rim showing.
    cairo_arc(cr, end.x, end.y, 26, 0, 2 * M_PI);
    setColour(cr, hex(0x101808));
    cairo_fill(cr);
    const double fx = end.x + 60, fy = end.y - 100;
    cairo_move_to(cr, end.x + 14, end.y - 20);
    cairo_line_to(cr, fx, fy);
    setColour(cr, hex(0xf0f0f0));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The flag hangs from the top of the stick and is one closed path, so its gradient can span fy
    // to fy + 26 for the whole cloth.
    cairo_move_to(cr, fx, fy);
    cairo_curve_to(cr, fx + 18, fy - 2, fx + 30, fy + 10, fx + 46, fy + 6);
    cairo_line_to(cr, fx + 38, fy + 22);
    cairo_curve_to(cr, fx + 24, fy + 26, fx + 14, fy + 16, fx - 2, fy + 22);
    cairo_close_path(cr);
    linearV(cr, fy, fy + 26, hex(0xff3a3a), hex(0xc01010));
    cairo_fill(cr);
    for (int i = 0, n = 0; i < 400 && n < 5; ++i) {
        double x = rng.range(20, 780), y = rng.range(60, 590);
        // Only the distance to the groove is tested, so a ball may come to rest on sand or against
        // a tree.
        if (!clearOfTrack(t, x, y, 44)) continue;
        cairo_arc(cr, x + 1.5, y + 2, 6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0.1, 0, 0.3);
        cairo_fill(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(x - 2, y - 2, 1, x, y, 6);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.8, 0.82);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        ++n;
    }
    return c.image();
}

// Everything hangs on the head centre (cx, cy) = (52, 52) and is painted back to front: ears,
// head, muzzle, mouth, teeth, nose, eyes with whiskers, and the cup's rim last.
Image enemy() {
    // a gopher popping out of the cup, mouth open for the chain
    const int W = 104, H = 110;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const double cx = W / 2.0, cy = 52;
    const Rgb fur = hex(0xa8703a), dark = hex(0x5a3414);
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 28, cy - 30, 10, 0, 2 * M_PI);
        setColour(cr, fur);
        cairo_fill_preserve(cr);
        setColour(cr, dark);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, cx + s * 28, cy - 30, 5, 0, 2 * M_PI);
        setColour(cr, hex(0xe8a090));
        cairo_fill(cr);
    }
    // The scale applies only while the path is built. Restoring it before the stroke keeps the
    // outline equally thick all round; the same pattern is used for the muzzle, mouth and rim.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 1.05);
    cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 12, cy - 14, 4, cx, cy, 40);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.62, 0.36);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.3, 0.12);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, dark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // muzzle, nose, teeth and the open mouth
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 12);
    cairo_scale(cr, 1.3, 1);
    cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0xf0d2a8));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 18);
    cairo_scale(cr, 1.2, 0.8);
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0x3a0a08));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 6, cy + 9, 5.5, 8);
    cairo_rectangle(cr, cx + 0.5, cy + 9, 5.5, 8);
    setColour(cr, hex(0xffffff));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + 4, 5, 0, 2 * M_PI);
    setColour(cr, hex(0x2a1008));
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 13, cy - 10, 6.5, 0, 2 * M_PI);
        setColour(cr, hex(0xffffff));
        cairo_fill(cr);
        // The pupils sit 1 px further in and 1 px lower than the whites, so the eyes look slightly
        // down and inwards.
        cairo_arc(cr, cx + s * 12, cy - 9, 3.5, 0, 2 * M_PI);
        setColour(cr, hex(0x101010));
        cairo_fill(cr);
        for (int w = -1; w <= 1; ++w) {
            // Whiskers start 3 px apart at the muzzle and end 6 px apart, so they fan out.
            cairo_move_to(cr, cx + s * 14, cy + 8 + w * 3);
            cairo_line_to(cr, cx + s * 34, cy + 5 + w * 6);
        }
        setColour(cr, dark, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // the cup's white rim round its middle
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 40);
    cairo_scale(cr, 1.35, 0.42);
    // With y pointing down, 0 to pi is the lower half of the ellipse: only the front of the rim is
    // drawn, across the body. It bottoms out near y = 105.4 plus half the 5 px stroke, just inside
    // the 110 px height.
    cairo_arc(cr, 0, 0, 32, 0, M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0xffffff));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return c.image();
}

}  // namespace

// Fills in the track record before it goes into both the track file and the layout. The creature
// stands 22 px above the track's end, rounded to whole pixels. The background is saved as opaque
// because the turf covers every pixel; the creature keeps its transparency.
void genGreen() {
    Track t = greenTrack();
    const Pt end = t.at(t.length());
    LayoutTrack track;
    track.file = "Levels\\Green\\Track0.txt";
    track.creature = kEnemy;
    track.cx = std::round(end.x);
    track.cy = std::round(end.y - 22);
    track.fuseOffset = 21;
    saveTrack(track, t);
    saveText("Levels\\Green\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {}, {}, {}, 2, false}));
    savePicture(kBackground, background(t), true);
    savePicture(kEnemy, enemy());
}

}  // namespace gen
