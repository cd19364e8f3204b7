// The Chrome board: a polished steel channel zigzagging down a factory
// floor of riveted tread plate, between pipes and gauges, into a chrome
// crusher with grinding teeth.
#include "BoardArt.h"
#include "BoardData.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

// Generates one board's data: a track file, a layout text, a background picture and a creature
// sprite. genChrome builds the track once and takes its end point as the hole, and that point then
// places both the dark pit in the background and the sprite over it, so the two line up. The
// background is painted back to front, floor first, then stripes, pipes, gauges and loose rivets,
// with the channel and the pit last so that nothing covers the path. Its random numbers come from
// a fixed seed, so repeated runs draw the same picture.
const char* const kBackground = "Levels\\Chrome\\Background";
const char* const kCreature = "Levels\\Chrome\\Enemy";
const char* const kTrackFile = "Levels\\Chrome\\Track0.txt";

// In from the right along the top, then back and forth down the floor in
// straight runs joined by tight bends, the last run ending in the crusher.
Track chromeTrack() {
    // The first point lies at x 860, beyond the 800 wide background, so the track enters from off
    // screen. The straight runs sit at y 82, 204, 326 and 448, which is 122 apart. The gauges in
    // background() stand at y 143, 265 and 387, midway between them, so moving a run means moving
    // gauges too.
    return Track({{860, 82},  {700, 82},  {500, 82},  {300, 82},  {170, 82},  {130, 84},  {96, 110},  {92, 143},
                  {96, 176},  {130, 202}, {170, 204}, {350, 204}, {550, 204}, {630, 204}, {670, 206}, {704, 232},
                  {708, 265}, {704, 298}, {670, 324}, {630, 326}, {450, 326}, {250, 326}, {170, 326}, {130, 328},
                  {96, 354},  {92, 387},  {96, 420},  {130, 446}, {170, 448}, {350, 448}, {520, 448}});
}

constexpr int kW = 116, kH = 116;
// Mouth position in sprite pixels. Both creature() and genChrome add 6 to kMouthY, which puts the
// real centre at (58, 68); change that 6 in one place and the teeth no longer sit on the hole.
constexpr double kMouthX = 58, kMouthY = 62;

// Polished chrome: dark edges, a bright band, and a deep blue-grey channel
// with a streak of reflected light.
void chromeChannel(cairo_t* cr, const Track& t) {
    const double len = t.length();
    // The bands are listed from widest to narrowest, and that order matters: a wide band painted
    // later would hide the narrower ones before it.
    grooveBands(cr, t, 0, len,
                {{74, 4, 5, hex(0x000000), 0.28},
                 {70, 0, 0, hex(0x2a3038)},
                 {64, 0, 0, hex(0xc8d2dc)},
                 {60, 1.5, 1.5, hex(0x7a8694)},
                 {56, -1, -1, hex(0xeef4fa)},
                 {50, 0, 0, hex(0x56606c)},
                 {46, 0, 0, hex(0x26303c)},
                 {34, -2, -2, hex(0x3a4a5c)},
                 {6, -9, -9, hex(0xb8d8f0), 0.35}},
                0, 0, false);
    // joints every so often, like sections of a machined trough
    for (double d = 40; d < len; d += 90) {
        Pt p = t.at(d);
        // A quarter turn from the track's direction gives the line across the channel, so the
        // joints stay square to it in the bends as well.
        double a = t.angleAt(d) + M_PI / 2;
        // Each joint is two ticks, from 24 to 34 pixels out on either side, which leaves the
        // middle 48 pixels of the channel unmarked.
        cairo_move_to(cr, p.x - std::cos(a) * 34, p.y - std::sin(a) * 34);
        cairo_line_to(cr, p.x - std::cos(a) * 24, p.y - std::sin(a) * 24);
        cairo_move_to(cr, p.x + std::cos(a) * 24, p.y + std::sin(a) * 24);
        cairo_line_to(cr, p.x + std::cos(a) * 34, p.y + std::sin(a) * 34);
    }
    // The ticks were gathered into one path, so a single stroke draws them all and overlapping
    // ticks in tight bends do not darken twice.
    cairo_set_source_rgba(cr, 0.15, 0.18, 0.22, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void rivet(cairo_t* cr, double x, double y, double r) {
    // cairo_arc draws a line from the current point if there is one, so callers must arrive with
    // an empty path.
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    // The bright focus is shifted up and left by 0.4 of the radius, 2 pixels each way for a radius
    // of 5, which makes the flat disc look domed.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.97, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.4, 0.46);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A round pressure gauge with its needle at angle a.
void gauge(cairo_t* cr, double x, double y, double r, double a) {
    cairo_arc(cr, x + 2, y + 3, r + 3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, x, y, r + 3, 0, 2 * M_PI);
    linearV(cr, y - r, y + r, hex(0xf0f4f8), hex(0x6a7480));
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.96, 0.95, 0.9);
    cairo_fill(cr);
    for (int i = 0; i <= 8; ++i) {
        // Nine ticks cover three quarters of a turn from lower left, over the top, to lower right,
        // 33.75 degrees apart. Angles grow clockwise because y points down.
        double ta = M_PI * 0.75 + i * M_PI * 1.5 / 8;
        cairo_move_to(cr, x + std::cos(ta) * r * 0.7, y + std::sin(ta) * r * 0.7);
        cairo_line_to(cr, x + std::cos(ta) * r * 0.9, y + std::sin(ta) * r * 0.9);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The red arc covers the last fifth of the scale and ends on the same angle as the last tick,
    // 2.25 pi.
    cairo_arc(cr, x, y, r * 0.8, M_PI * 1.95, M_PI * 2.25);
    cairo_set_source_rgb(cr, 0.85, 0.15, 0.1);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(a) * r * 0.8, y + std::sin(a) * r * 0.8);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    rivet(cr, x, y, 2.5);
}

// A chrome pipe from (x0, y0) to (x1, y1) with flanges at both ends.
void pipe(cairo_t* cr, double x0, double y0, double x1, double y1, double w) {
    // The shading must run across the pipe, so the longer axis decides its direction. The gradient
    // is fixed at the start point's x or y, so it only fits pipes that are level or upright.
    const bool across = std::fabs(x1 - x0) > std::fabs(y1 - y0);
    cairo_pattern_t* p = across ? cairo_pattern_create_linear(0, y0 - w / 2, 0, y0 + w / 2)
                                : cairo_pattern_create_linear(x0 - w / 2, 0, x0 + w / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.3, 0.34, 0.4);
    cairo_pattern_add_color_stop_rgb(p, 0.3, 0.97, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.62, 0.68, 0.76);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.26, 0.32);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, w);
    // Flat ends keep the pipe from poking out past its flanges. The setting stays on the context
    // for later strokes that do not choose a cap themselves.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    for (double f : {0.0, 1.0}) {
        double fx = x0 + (x1 - x0) * f, fy = y0 + (y1 - y0) * f;
        // A flange is 8 long and 1.4 times the pipe's width, so 30.8 for a pipe of 22. It reuses
        // the pipe's gradient, whose end colours carry on past the pipe's edges.
        if (across) cairo_rectangle(cr, fx - 4, fy - w * 0.7, 8, w * 1.4);
        else cairo_rectangle(cr, fx - w * 0.7, fy - 4, w * 1.4, 8);
        cairo_set_source(cr, p);
        cairo_fill(cr);
    }
    cairo_pattern_destroy(p);
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    // blue-grey steel floor
    linearV(cr, 0, 600, hex(0x5c6a7a), hex(0x3a4452));
    cairo_paint(cr);
    // diamond tread plate: short raised bars in alternating directions
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 42; ++col) {
            // Odd rows shift by half a column. The grid reaches x 820 and y 624, so the pattern
            // runs off the right and bottom edges without a gap.
            double x = col * 20 + (row % 2) * 10, y = row * 16;
            double a = ((row + col) % 2 == 0) ? 0.6 : -0.6;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            roundRect(cr, -7, -1.8, 14, 3.6, 1.8);
            // Restoring before the fill undoes the rotation but keeps the path, which cairo does
            // not save with the state, so the bar stays tilted.
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.85, 0.9, 0.96, 0.22);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_translate(cr, x + 1, y + 1.5);
            cairo_rotate(cr, a);
            roundRect(cr, -7, -1.2, 14, 2.4, 1.2);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
            cairo_fill(cr);
        }
    // the plate is laid in riveted panels
    for (double x = 0; x <= 800; x += 200) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 600);
    }
    for (double y = 0; y <= 600; y += 150) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 800, y);
    }
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.16, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x = 0; x <= 800; x += 200)
        for (double y = 0; y <= 600; y += 150)
            for (int i = -1; i <= 1; i += 2)
                for (int j = -1; j <= 1; j += 2) rivet(cr, x + i * 8, y + j * 8, 3);
    // a reflection of the hall's skylights sweeping across the floor
    cairo_move_to(cr, 120, 0);
    cairo_line_to(cr, 300, 0);
    cairo_line_to(cr, 80, 600);
    cairo_line_to(cr, -100, 600);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_fill(cr);
    cairo_move_to(cr, 520, 0);
    cairo_line_to(cr, 580, 0);
    cairo_line_to(cr, 360, 600);
    cairo_line_to(cr, 300, 600);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    cairo_fill(cr);
    // hazard stripes along the launcher's lane
    cairo_save(cr);
    cairo_rectangle(cr, 0, 500, 800, 14);
    cairo_clip(cr);
    setColour(cr, hex(0xf2c218));
    cairo_paint(cr);
    // Each black stripe is 14 wide and leans 14 over the lane's height of 14, and the step of 28
    // leaves an equal yellow gap. The clip trims the stripes that stick out at both ends.
    for (double x = -20; x < 820; x += 28) {
        cairo_move_to(cr, x, 514);
        cairo_line_to(cr, x + 14, 500);
        cairo_line_to(cr, x + 28, 500);
        cairo_line_to(cr, x + 14, 514);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
    // pipes up the right wall and across the foot of the floor
    pipe(cr, 776, 40, 776, 480, 22);
    pipe(cr, 756, 140, 756, 420, 12);
    pipe(cr, 20, 560, 700, 560, 18);
    // gauges, bolts and vents where the channel leaves room
    Rng rng(3707);
    const std::vector<Circle> keep = {{hole.x, hole.y, 80}};
    const double gauges[][3] = {{400, 143, 20}, {230, 265, 18}, {560, 387, 18}, {40, 265, 16}, {34, 520, 14}};
    // The needle's angle is drawn only when the gauge fits. Moving a gauge so that it is skipped
    // therefore shifts every random number after it and scatters the loose rivets differently.
    for (const auto& g : gauges)
        if (clearOfTracks({&t}, g[0], g[1], g[2] + 6, keep)) gauge(cr, g[0], g[1], g[2], rng.range(-2.6, 0.2));
    // The cap of 500 tries ends the loop even when the floor has too little room, in which case
    // fewer than 24 rivets appear.
    for (int i = 0, n = 0; i < 500 && n < 24; ++i) {
        double x = rng.range(10, 790), y = rng.range(40, 480);
        if (!clearOfTracks({&t}, x, y, 8, keep)) continue;
        rivet(cr, x, y, rng.range(3, 5));
        ++n;
    }
    chromeChannel(cr, t);
    pit(cr, hole.x, hole.y, 30, hex(0x0a0e14));
    return c.image();
}

// A chrome crusher: a domed steel housing, a red eye slit and a mouth ringed
// with grinding teeth (the hole).
Image creature() {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    const double cx = kW / 2.0;
    // housing
    roundRect(cr, 6, 8, kW - 12, kH - 14, 26);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 8, 0, kH - 6);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.98, 0.99, 1);
    cairo_pattern_add_color_stop_rgb(body, 0.25, 0.62, 0.68, 0.76);
    cairo_pattern_add_color_stop_rgb(body, 0.5, 0.92, 0.95, 0.98);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.3, 0.34, 0.4);
    cairo_set_source(cr, body);
    // The path is kept so that the outline below can stroke the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgb(cr, 0.18, 0.2, 0.24);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (double x : {16.0, kW - 16.0})
        for (double y : {18.0, kH - 16.0}) rivet(cr, x, y, 3.5);
    // the eye slit, glowing red
    roundRect(cr, cx - 28, 20, 56, 12, 6);
    cairo_set_source_rgb(cr, 0.12, 0.02, 0.02);
    cairo_fill(cr);
    // The glow goes between the dark slit and the bright bar, so its halo spills onto the housing
    // without washing out the bar.
    glow(cr, cx, 26, 24, hex(0xff3020), 0.7);
    roundRect(cr, cx - 24, 23, 48, 6, 3);
    cairo_set_source_rgb(cr, 1, 0.35, 0.25);
    cairo_fill(cr);
    // the mouth: a dark throat ringed by turning teeth
    cairo_arc(cr, kMouthX, kMouthY + 6, 34, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.22, 0.25, 0.3);
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {
        double a = i * 2 * M_PI / 14;
        cairo_save(cr);
        cairo_translate(cr, kMouthX, kMouthY + 6);
        cairo_rotate(cr, a);
        // A tooth is modelled pointing along x, 10 wide at radius 20 and 6 wide at radius 33, then
        // turned into place in steps of about 25.7 degrees.
        cairo_move_to(cr, 20, -5);
        cairo_line_to(cr, 33, -3);
        cairo_line_to(cr, 33, 3);
        cairo_line_to(cr, 20, 5);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0.86, 0.9, 0.95);
    cairo_fill(cr);
    // With a radius of 21 the throat covers the teeth's inner ends at radius 20, so it has to be
    // painted after them.
    cairo_arc(cr, kMouthX, kMouthY + 6, 21, 0, 2 * M_PI);
    cairo_pattern_t* throat = cairo_pattern_create_radial(kMouthX, kMouthY + 6, 2, kMouthX, kMouthY + 6, 21);
    cairo_pattern_add_color_stop_rgb(throat, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(throat, 1, 0.2, 0.05, 0.05);
    cairo_set_source(cr, throat);
    cairo_fill(cr);
    cairo_pattern_destroy(throat);
    return c.image();
}

}  // namespace

void genChrome() {
    const Track t = chromeTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, 0, 0};
    // Shifts the sprite's centre so that its mouth lands on the hole. The mouth is centred across
    // the sprite, so x is unchanged, while y moves up by 68 - 58 = 10: a hole at (520, 448) gives
    // (520, 438).
    track.cx = hole.x - (kMouthX + 0 - kW / 2.0);
    track.cy = hole.y - (kMouthY + 6 - kH / 2.0);
    saveTrack(track, t);
    // The layout is built from the track record as it stands here, so cx and cy must be filled in
    // before this call.
    saveText("Levels\\Chrome\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {}, {}, {}, 2, false}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
