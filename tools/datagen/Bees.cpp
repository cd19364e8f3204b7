// The Bees board: a flowery meadow with pieces of honeycomb, a honey channel
// for the chain, and the hive at the hole with two bees circling it (the
// board moves the bees; the picture of one bee is drawn twice).
#include "BoardArt.h"
#include "BoardData.h"
#include "Gen.h"
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gen {

namespace {

// The layout written below names the background and the hive. The bee is saved as a picture but
// not listed there.
const char* const kBackground = "Levels\\Bees\\Background";
const char* const kHive = "Levels\\Bees\\Hive";
const char* const kBee = "Levels\\Bees\\Bee";

// The channel enters from beyond the left edge, at x = -50, and winds inwards to the hive. It is
// built from knots, and genBees sets the knots flag on the layout track to go with it.
Track beesTrack() {
    return Track::fromKnots({{-50, 450}, {150, 445}, {350, 450}, {560, 440}, {690, 380}, {715, 250}, {690, 120},
                             {580, 80},  {470, 120}, {500, 220}, {580, 300}, {540, 370}, {400, 360}, {280, 380},
                             {150, 350}, {100, 240}, {130, 120}, {230, 80},  {300, 150}, {330, 230}});
}

// Only lays the path; the caller fills and strokes it. The first corner is at 30 degrees, so the
// cell stands on a point and has upright sides, which the spacing in comb() relies on.
void hexPath(cairo_t* cr, double x, double y, double r) {
    for (int i = 0; i < 6; ++i) {
        double a = M_PI / 6 + i * M_PI / 3;
        if (i == 0) cairo_move_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
        else cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void comb(cairo_t* cr, Rng& rng, const Track& t, double x0, double y0, int cols, int rows) {
    // An upright cell of radius r is r * sqrt(3) wide, here about 24.2, and rows are 1.5 * r = 21
    // apart.
    const double r = 14, w = r * std::sqrt(3.0);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // Odd rows move half a cell to the right so that the rows interlock. With a start of
            // (20, 520), the first cell of row 1 is at about (32.1, 541).
            double x = x0 + col * w + (row % 2) * w / 2, y = y0 + row * r * 1.5;
            // Cells near the track are skipped, so a block may be given larger than the free
            // space. The skip comes before the random draws, so moving the track also changes the
            // pattern of later cells.
            if (!clearOfTrack(t, x, y, 44)) continue;
            // Leaving out about one cell in five gives the piece gaps and a ragged edge.
            if (rng.below(5) == 0) continue;
            // Drawing 1.5 smaller than the grid leaves room for the wax-coloured outline between
            // neighbours.
            hexPath(cr, x, y, r - 1.5);
            // About two cells in three hold honey and get the deeper yellow; the others are paler.
            bool full = rng.below(3) != 0;
            cairo_pattern_t* p = cairo_pattern_create_radial(x - 4, y - 4, 1, x, y, r);
            cairo_pattern_add_color_stop_rgb(p, 0, full ? 1 : 0.98, full ? 0.85 : 0.9, full ? 0.3 : 0.65);
            cairo_pattern_add_color_stop_rgb(p, 1, full ? 0.85 : 0.85, full ? 0.52 : 0.7, full ? 0.05 : 0.4);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            cairo_set_source_rgb(cr, 0.6, 0.38, 0.08);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
}

void daisy(cairo_t* cr, double x, double y, double r, const Rgb& petal) {
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        cairo_save(cr);
        // A petal reaches from 0.05 r to 1.05 r, as its centre is at 0.55 r and its half length is
        // 0.5 r. Turning after the move points its long side outwards.
        cairo_translate(cr, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55);
        cairo_rotate(cr, a);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, r * 0.5, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, petal);
        cairo_fill(cr);
    }
    // Painted last to cover the inner ends of the petals.
    cairo_arc(cr, x, y, r * 0.3, 0, 2 * M_PI);
    setColour(cr, hex(0xf0a810));
    cairo_fill(cr);
}

Image background(const Track& t) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    // This generator is also handed to comb() and used for the flowers, so a change in the number
    // of draws for the grass shifts everything scattered after it.
    Rng rng(178);
    linearV(cr, 0, 600, hex(0x9ad65a), hex(0x58a03a));
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2200; ++i) {
        // The roots may lie 5 pixels outside the picture, so the grass does not thin out at its
        // border.
        double x = rng.range(-5, 805), y = rng.range(-5, 605), h = rng.range(6, 13);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.range(-4, 4), y - h);
        // One value drives both red and green, so blades vary from dark to light instead of
        // changing hue at random.
        double v = rng.range(0, 1);
        cairo_set_source_rgba(cr, 0.3 + v * 0.35, 0.55 + v * 0.3, 0.18, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // pieces of honeycomb in the open corners
    comb(cr, rng, t, 20, 520, 10, 4);
    comb(cr, rng, t, 560, 500, 9, 5);
    comb(cr, rng, t, 370, 150, 4, 4);
    // the honey channel
    const double L = t.length();
    // The bands go from wide to narrow so that the rims stay visible. The last one, 10 wide, faint
    // and shifted by 7, is the shine on the honey.
    grooveBands(cr, t, 0, L,
                {{72, -3, -5, hex(0x2a3a08), 0.35},
                 {66, 0, 0, hex(0xffe08a)},
                 {58, 1.5, 1.5, hex(0x9a5a08)},
                 {52, 0, 0, hex(0xd08a14)},
                 {40, -2, -2, hex(0xf0b030)},
                 {10, -7, -7, hex(0xffffff), 0.35}});
    // meadow flowers in the free spots
    const uint32_t petals[4] = {0xffffff, 0xffe0f0, 0xd8b0ff, 0xfff0a0};
    Pt end = t.at(L);
    for (int i = 0, n = 0; i < 900 && n < 34; ++i) {
        double x = rng.range(10, 790), y = rng.range(40, 595), r = rng.range(8, 14);
        // The flowers keep r + 40 from the channel and 110 from the hole, since the hive, a
        // picture of 100 by 110, is shown there.
        if (!clearOfTrack(t, x, y, r + 40) || std::hypot(x - end.x, y - end.y) < 110) continue;
        // Colours go by the number of flowers placed, not by tries, so they take turns evenly.
        daisy(cr, x, y, r, hex(petals[n % 4]));
        ++n;
    }
    return c.image();
}

Image hive() {
    // a straw skep with its dark doorway low at the front (the hole)
    const int W = 100, H = 110;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const double cx = W / 2.0;
    cairo_move_to(cr, 8, 100);
    cairo_curve_to(cr, 2, 40, 26, 6, cx, 6);
    // This mirrors the curve before it about the middle, x = 50; change both together to keep the
    // hive even.
    cairo_curve_to(cr, W - 26, 6, W - 2, 40, W - 8, 100);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.7, 0.45, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 1, 0.8, 0.38);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.6, 0.36, 0.08);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.45, 0.26, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // straw coils
    for (double y = 20; y < 100; y += 12) {
        // The coils widen with the dome and then stop at 44: at y = 20 the half width is 23.7, at
        // y = 56 it is 43.5, and from y = 68 the limit holds.
        double half = std::min(cx - 6, 16 + (y - 6) * 0.55);
        cairo_move_to(cr, cx - half, y);
        cairo_curve_to(cr, cx - half * 0.5, y + 5, cx + half * 0.5, y + 5, cx + half, y);
    }
    cairo_set_source_rgba(cr, 0.5, 0.3, 0.05, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // the doorway
    cairo_save(cr);
    cairo_translate(cr, cx, 84);
    cairo_scale(cr, 1.3, 1);
    // The half circle passes over the top, and the lines close it 10 below. The stretch makes the
    // door about 18 wide to either side, from y = 70 to 94.
    cairo_arc(cr, 0, 0, 14, M_PI, 2 * M_PI);
    cairo_line_to(cr, 14, 10);
    cairo_line_to(cr, -14, 10);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.12, 0.05, 0.0);
    cairo_fill(cr);
    // a drip of honey
    cairo_move_to(cr, cx + 22, 60);
    cairo_curve_to(cr, cx + 20, 70, cx + 18, 74, cx + 22, 78);
    cairo_curve_to(cr, cx + 26, 74, cx + 24, 70, cx + 22, 60);
    cairo_set_source_rgb(cr, 1, 0.7, 0.1);
    cairo_fill(cr);
    return c.image();
}

Image bee() {
    // seen from above, facing right (+x)
    const int W = 40, H = 34;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const double cx = 20, cy = 17;
    // The wings come first so that the body covers their roots. The turn has opposite signs on the
    // two sides, which spreads the rear ends outwards.
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx - 3, cy + s * 8);
        cairo_rotate(cr, s * -0.35);
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.88, 0.96, 1, 0.8);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.3, 0.4, 0.5, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.45, 1);
    cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 0.8, 0.1);
    // The body's path is kept because it becomes the clip for the stripes.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // The stripes run the full height of the picture and the clip trims them to the body.
    for (double x = cx - 9; x < cx + 6; x += 6) cairo_rectangle(cr, x, 0, 3, H);
    cairo_set_source_rgb(cr, 0.1, 0.06, 0.02);
    cairo_fill(cr);
    // Ends the clip; otherwise the head, which reaches past the body, would be cut off.
    cairo_restore(cr);
    cairo_arc(cr, cx + 12, cy, 5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.12, 0.08, 0.04);
    cairo_fill(cr);
    cairo_arc(cr, cx + 13.5, cy - 2, 1.4, 0, 2 * M_PI);
    cairo_arc(cr, cx + 13.5, cy + 2, 1.4, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return c.image();
}

}  // namespace

void genBees() {
    Track t = beesTrack();
    const Pt end = t.at(t.length());
    LayoutTrack track;
    track.file = "Levels\\Bees\\Track0.txt";
    track.knots = true;
    // The doorway (low in the picture) sits on the hole.
    track.creature = kHive;
    track.cx = std::round(end.x);
    // The picture's middle is at y = 55, so raising it by 30 puts y = 85, inside the doorway, on
    // the hole.
    track.cy = std::round(end.y - 30);
    saveTrack(track, t);
    saveText("Levels\\Bees\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {}, {}, {}, 2, false}));
    savePicture(kBackground, background(t), true);
    savePicture(kHive, hive());
    savePicture(kBee, bee());
}

}  // namespace gen
