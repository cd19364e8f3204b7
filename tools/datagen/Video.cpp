// The Video board: the glass of an old television showing its test card.
// One track of videotape sweeps across the picture in four scan lines, left
// to right and back, round chrome tape guides, and ends in the mouth of a
// little TV set on legs.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Video\\Background";
const char* const kCreature = "Levels\\Video\\Enemy";
const char* const kTrackFile = "Levels\\Video\\Track0.txt";

// Four scan lines, each a little slanted like a real raster, joined by
// round turns at alternate ends.
constexpr double kLeft = 110, kRight = 660, kTurn = 56;
const double kRows[4][2] = {{88, 108}, {226, 206}, {324, 344}, {442, 442}};

std::vector<Pt> videoKnots() {
    std::vector<Pt> k = {{-60, 82}};
    auto row = [&](double y0, double y1, double x0, double x1, int n, bool first) {
        for (int i = first ? 1 : 0; i <= n; ++i) k.push_back({x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n});
    };
    row(kRows[0][0], kRows[0][1], 20, kRight, 5, true);
    k.push_back({kRight + kTurn, (kRows[0][1] + kRows[1][0]) / 2});
    row(kRows[1][0], kRows[1][1], kRight, kLeft, 5, false);
    k.push_back({kLeft - kTurn, (kRows[1][1] + kRows[2][0]) / 2});
    row(kRows[2][0], kRows[2][1], kLeft, kRight, 5, false);
    k.push_back({kRight + kTurn, (kRows[2][1] + kRows[3][0]) / 2});
    row(kRows[3][0], kRows[3][1], kRight, 150, 4, false);
    return k;
}

constexpr int kW = 128, kH = 124;
constexpr double kMouthX = 58, kMouthY = 64;

void scanlines(cairo_t* cr, double alpha) {
    for (int y = 0; y < 600; y += 3) {
        cairo_rectangle(cr, 0, y, 800, 1);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_fill(cr);
}

// A chrome roller the tape turns round.
void roller(cairo_t* cr, double x, double y, double r) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x - r, y - r, x + r, y + r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.96, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.55, 0.58, 0.64);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.87, 0.92);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, x, y, r * 0.45, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.26);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        cairo_move_to(cr, x + std::cos(a) * r * 0.2, y + std::sin(a) * r * 0.2);
        cairo_line_to(cr, x + std::cos(a) * r * 0.45, y + std::sin(a) * r * 0.45);
    }
    cairo_set_source_rgb(cr, 0.75, 0.78, 0.84);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    // the test card's colour bars, dimmed so the balls stand out
    const uint32_t bars[7] = {0xb8b8b8, 0xb8b42a, 0x2ab0b4, 0x2aa82e, 0xa82ea8, 0xa82a2a, 0x2a34a8};
    for (int i = 0; i < 7; ++i) {
        cairo_rectangle(cr, i * 800.0 / 7, 0, 800.0 / 7 + 1, 400);
        setColour(cr, scale(hex(bars[i]), 0.55));
        cairo_fill(cr);
    }
    const uint32_t castle[7] = {0x2a34a8, 0x101010, 0xa82ea8, 0x101010, 0x2ab0b4, 0x101010, 0xb8b8b8};
    for (int i = 0; i < 7; ++i) {
        cairo_rectangle(cr, i * 800.0 / 7, 400, 800.0 / 7 + 1, 50);
        setColour(cr, scale(hex(castle[i]), 0.5));
        cairo_fill(cr);
    }
    const uint32_t foot[5] = {0x0a1a3a, 0xd8d8d8, 0x2a1050, 0x0c0c0c, 0x161616};
    for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, i * 800.0 / 5, 450, 800.0 / 5 + 1, 150);
        setColour(cr, scale(hex(foot[i]), 0.4));
        cairo_fill(cr);
    }
    // the test card's circle and cross hairs
    cairo_arc(cr, 400, 265, 220, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, 400, 0);
    cairo_line_to(cr, 400, 600);
    cairo_move_to(cr, 0, 265);
    cairo_line_to(cr, 800, 265);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    scanlines(cr, 0.22);
    // on-screen display: play mark and a counter
    TextStyle osd;
    osd.face = Face::Black;
    osd.size = 22;
    osd.top = hex(0x7dff8a);
    osd.bottom = hex(0x3ad050);
    osd.outline = 2;
    osd.outlineColour = hex(0x06300c);
    drawText(cr, "PLAY", 560, 515, Align::Left, osd);
    cairo_move_to(cr, 630, 503);
    cairo_line_to(cr, 652, 515);
    cairo_line_to(cr, 630, 527);
    cairo_close_path(cr);
    setColour(cr, hex(0x7dff8a));
    cairo_fill(cr);
    drawText(cr, "SP 0:04:17", 720, 545, Align::Right, osd);
    // the tape: a glossy brown-black ribbon between light plastic guides
    const GrooveStyle tape{hex(0xd8dce4), hex(0x6a707c), hex(0x1c1410), hex(0x8a6a50), 62, 0.35};
    groove(cr, t, 0, t.length(), tape);
    // a gleam running along the tape
    t.addPath(cr, 0, t.length(), 0, -8);
    cairo_set_source_rgba(cr, 1, 0.9, 0.8, 0.1);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // chrome guides inside the three turns
    roller(cr, kRight + 4, (kRows[0][1] + kRows[1][0]) / 2, 22);
    roller(cr, kLeft - 4, (kRows[1][1] + kRows[2][0]) / 2, 22);
    roller(cr, kRight + 4, (kRows[2][1] + kRows[3][0]) / 2, 22);
    pit(cr, hole.x, hole.y, 30, hex(0x000000));
    // the tube's dark rounded corners and a faint glare
    cairo_pattern_t* vignette = cairo_pattern_create_radial(400, 300, 260, 400, 300, 560);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.65);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
    cairo_move_to(cr, 60, 40);
    cairo_curve_to(cr, 260, 20, 420, 30, 560, 60);
    cairo_curve_to(cr, 420, 50, 240, 50, 60, 80);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_fill(cr);
    return c.image();
}

// A little old TV set on stubby legs with rabbit-ear aerials; its screen is
// a face whose mouth gapes open over the hole.
Image creature() {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    // aerials
    cairo_move_to(cr, kW / 2.0 - 4, 22);
    cairo_line_to(cr, 30, 2);
    cairo_move_to(cr, kW / 2.0 + 4, 22);
    cairo_line_to(cr, kW - 22, 4);
    cairo_set_source_rgb(cr, 0.75, 0.78, 0.82);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (const Pt& tip : {Pt{30, 2}, Pt{kW - 22.0, 4}}) {
        cairo_arc(cr, tip.x, tip.y + 1, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // legs
    for (double x : {24.0, kW - 30.0}) {
        cairo_move_to(cr, x, 104);
        cairo_line_to(cr, x - (x < kW / 2 ? 6 : -6), 120);
        cairo_set_source_rgb(cr, 0.25, 0.16, 0.1);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // the wooden cabinet
    roundRect(cr, 4, 20, kW - 8, 88, 14);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 20, 0, 108);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.72, 0.45, 0.22);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.42, 0.22, 0.08);
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    cairo_set_source_rgb(cr, 0.22, 0.1, 0.03);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // knobs on the right
    for (double y : {44.0, 70.0}) {
        cairo_arc(cr, kW - 20, y, 7, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.85, 0.8, 0.68);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.3, 0.2, 0.1);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, kW - 28, 84 + i * 5, 16, 2);
        cairo_set_source_rgb(cr, 0.25, 0.12, 0.05);
        cairo_fill(cr);
    }
    // the glass: bluish glow with scan lines
    roundRect(cr, 14, 30, 88, 68, 16);
    cairo_pattern_t* glass = cairo_pattern_create_radial(50, 56, 4, kMouthX, kMouthY, 56);
    cairo_pattern_add_color_stop_rgb(glass, 0, 0.7, 0.95, 1);
    cairo_pattern_add_color_stop_rgb(glass, 1, 0.2, 0.45, 0.6);
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    for (int y = 32; y < 98; y += 3) {
        cairo_rectangle(cr, 16, y, 84, 1);
    }
    cairo_set_source_rgba(cr, 0, 0.1, 0.2, 0.18);
    cairo_fill(cr);
    // the face on the screen: eyes above a wide open mouth
    for (int s = -1; s <= 1; s += 2) {
        double ex = kMouthX + s * 18, ey = 44;
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, 1, 1.3);
        cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.02, 0.1, 0.18);
        cairo_fill(cr);
        cairo_arc(cr, ex - 1.5, ey - 3, 1.8, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, kMouthX, kMouthY + 6);
    cairo_scale(cr, 1.45, 1);
    cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.05, 0.08, 0.14);
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_rectangle(cr, kMouthX + (s < 0 ? -13 : 3), kMouthY - 11, 10, 7);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    return c.image();
}

}  // namespace

void genVideo() {
    const Track t(videoKnots());
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, 0, 0};
    track.cx = hole.x - (kMouthX - kW / 2.0);
    track.cy = hole.y - (kMouthY + 6 - kH / 2.0);
    saveTrack(track, t);
    saveText("Levels\\Video\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {}, {}, {}, 2, false}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
