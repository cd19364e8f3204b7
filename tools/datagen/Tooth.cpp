// The Tooth board: an open mouth seen from inside, rows of big teeth along
// the top and the bottom, a groove of toothpaste that comes in from under a
// toothbrush lying in the corner, runs round the gums in two arches and ends
// on the tongue in the mouth of a cavity germ. A tongue scrubber lies on the
// tongue; both brushes lie over the chain.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>
#include <cstdio>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Tooth\\Background";
const char* const kCreature = "Levels\\Tooth\\Enemy";
const char* const kTrackFile = "Levels\\Tooth\\Track0.txt";
const char* const kBrush = "Levels\\Tooth\\Toothbrush";
const char* const kScrubber = "Levels\\Tooth\\Scrubber";

// Down the left side from above the top edge, round the outer arch, back
// over the top right and round the inner arch onto the tongue.
Track toothTrack() {
    return Track({{72, -40},  {76, 60},   {82, 180},  {92, 296},  {140, 390}, {250, 430}, {400, 440},
                  {550, 430}, {660, 390}, {708, 296}, {718, 180}, {712, 96},  {662, 62},  {612, 96},
                  {596, 200}, {570, 290}, {500, 340}, {400, 354}, {300, 340}, {230, 290}, {206, 200},
                  {216, 126}, {280, 96},  {360, 120}, {400, 190}});
}

// The entry runs under the toothbrush's head up to this distance.
constexpr double kUnderBrush = 150;

const GrooveStyle kPaste{hex(0xffffff), hex(0xc8dce4), hex(0x4ccfb8), hex(0xd8fff4), 56, 0.18};

// One tooth: a rounded crown with a soft shade and a shine, its biting
// edge towards `dir` (1 down for the upper row, -1 up for the lower).
void tooth(cairo_t* cr, double x, double y, double w, double h, int dir) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (dir < 0) cairo_scale(cr, 1, -1);
    cairo_move_to(cr, -w / 2, -h * 0.3);
    cairo_curve_to(cr, -w / 2, h * 0.55, -w * 0.4, h * 0.6, 0, h * 0.62);
    cairo_curve_to(cr, w * 0.4, h * 0.6, w / 2, h * 0.55, w / 2, -h * 0.3);
    cairo_line_to(cr, w / 2, -h);
    cairo_line_to(cr, -w / 2, -h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.82, 0.8, 0.74);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 1, 1, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.76, 0.7);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.45, 0.3, 0.3, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, -w * 0.22, -h * 0.1);
    cairo_curve_to(cr, -w * 0.25, h * 0.3, -w * 0.15, h * 0.45, -w * 0.05, h * 0.48);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A row of teeth on a band of gum, the gum's edge at y = gumY.
void toothRow(cairo_t* cr, double gumY, int dir, double toothH) {
    cairo_rectangle(cr, 0, dir > 0 ? 0 : gumY, 800, dir > 0 ? gumY : 600 - gumY);
    setColour(cr, hex(0xe0607a));
    cairo_fill(cr);
    const double widths[] = {62, 58, 54, 50, 46, 46, 50, 54, 58, 62};
    double total = 0;
    for (double w : widths) total += w + 4;
    double x = 400 - total / 2 + 2;
    for (double w : widths) {
        tooth(cr, x + w / 2, gumY, w, toothH, dir);
        x += w + 4;
    }
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    // the inside of the mouth: warm pink, darkest at the throat behind the tongue
    cairo_pattern_t* mouth = cairo_pattern_create_radial(400, 240, 20, 400, 280, 520);
    cairo_pattern_add_color_stop_rgb(mouth, 0, 0.36, 0.04, 0.1);
    cairo_pattern_add_color_stop_rgb(mouth, 0.45, 0.7, 0.18, 0.26);
    cairo_pattern_add_color_stop_rgb(mouth, 1, 0.86, 0.36, 0.42);
    cairo_set_source(cr, mouth);
    cairo_paint(cr);
    // ridges of the palate
    for (int i = 0; i < 9; ++i) {
        double y = 150 + i * 26;
        cairo_move_to(cr, 130, y);
        cairo_curve_to(cr, 260, y - 18, 540, y - 18, 670, y);
        cairo_set_source_rgba(cr, 1, 0.7, 0.75, 0.1);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // the tongue inside the inner arch
    cairo_move_to(cr, 250, 330);
    cairo_curve_to(cr, 230, 180, 300, 130, 400, 130);
    cairo_curve_to(cr, 500, 130, 570, 180, 550, 330);
    cairo_curve_to(cr, 530, 380, 270, 380, 250, 330);
    cairo_close_path(cr);
    cairo_pattern_t* tongue = cairo_pattern_create_radial(380, 210, 10, 400, 250, 190);
    cairo_pattern_add_color_stop_rgb(tongue, 0, 1, 0.58, 0.62);
    cairo_pattern_add_color_stop_rgb(tongue, 1, 0.82, 0.3, 0.38);
    cairo_set_source(cr, tongue);
    cairo_fill(cr);
    cairo_pattern_destroy(tongue);
    cairo_move_to(cr, 400, 150);
    cairo_curve_to(cr, 396, 220, 404, 280, 400, 340);
    cairo_set_source_rgba(cr, 0.55, 0.12, 0.2, 0.45);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Rng rng(2101);
    for (int i = 0; i < 120; ++i) {
        double x = rng.range(270, 530), y = rng.range(150, 350);
        cairo_arc(cr, x, y, rng.range(1, 2.2), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.8, 0.82, 0.35);
        cairo_fill(cr);
    }
    // upper and lower teeth framing the mouth
    toothRow(cr, 26, 1, 40);
    toothRow(cr, 560, -1, 44);
    // molars down the sides
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 5; ++i) {
            double x = s == 0 ? 14 : 786, y = 110 + i * 80;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, s == 0 ? -M_PI / 2 : M_PI / 2);
            tooth(cr, 0, 0, 64, 30, 1);
            cairo_restore(cr);
        }
    // foam bubbles of toothpaste where the arches leave room
    for (int i = 0, n = 0; i < 800 && n < 30; ++i) {
        double x = rng.range(40, 760), y = rng.range(70, 520), r = rng.range(3, 9);
        if (!clearOfTracks({&t}, x, y, r, {{hole.x, hole.y, 70}})) continue;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        ++n;
    }
    groove(cr, t, 0, t.length(), kPaste);
    // a mint stripe along the paste
    t.addPath(cr, 0, t.length(), 0, 0);
    cairo_set_source_rgba(cr, 0.2, 0.75, 0.65, 0.25);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    pit(cr, hole.x, hole.y, 30, hex(0x300008));
    return c.image();
}

// The toothbrush lies along the entry in the top left corner, bristles down
// and its neck running up off the top edge; a curl of toothpaste on the
// bristles feeds the groove. The picture's top-left corner is (ox, oy).
constexpr int kBrushW = 200, kBrushH = 250;

Image toothbrush(const Track& t, double ox, double oy) {
    Canvas c(kBrushW, kBrushH);
    cairo_t* cr = c.cr();
    // the head lies along the entry, over its covered stretch and a ball
    // beyond it
    const Pt a = t.at(0), b = t.at(kUnderBrush + 14);
    const double hx = (a.x + b.x) / 2 - ox, hy = (a.y + b.y) / 2 - oy;
    const double ang = std::atan2(b.y - a.y, b.x - a.x);
    const double headLen = std::hypot(b.x - a.x, b.y - a.y), headW = 86;
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, ang);
    // soft shadow on the gums
    cairo_save(cr);
    cairo_translate(cr, 8, -8);
    roundRect(cr, -headLen / 2 - 140, -headW / 2, headLen + 140, headW, 30);
    cairo_set_source_rgba(cr, 0.25, 0, 0.05, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    // the neck, then the head's plastic back with a clear rim
    roundRect(cr, -headLen / 2 - 160, -22, 190, 44, 22);
    cairo_pattern_t* neck = cairo_pattern_create_linear(0, -22, 0, 22);
    cairo_pattern_add_color_stop_rgb(neck, 0, 0.45, 0.78, 1);
    cairo_pattern_add_color_stop_rgb(neck, 0.5, 0.12, 0.48, 0.92);
    cairo_pattern_add_color_stop_rgb(neck, 1, 0.05, 0.25, 0.62);
    cairo_set_source(cr, neck);
    cairo_fill(cr);
    cairo_pattern_destroy(neck);
    roundRect(cr, -headLen / 2 - 4, -headW / 2 - 2, headLen + 8, headW + 4, 28);
    setColour(cr, hex(0x1a5ac8));
    cairo_fill(cr);
    roundRect(cr, -headLen / 2 + 2, -headW / 2 + 4, headLen - 4, headW - 8, 24);
    cairo_set_source_rgba(cr, 0.6, 0.85, 1, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // rows of bristle tufts, white outside and blue down the middle
    const int cols = 7;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < cols; ++col) {
            double x = -headLen / 2 + 16 + col * (headLen - 32) / (cols - 1.0);
            double y = -headW / 2 + 14 + row * (headW - 28) / 3.0;
            bool blue = row == 1 || row == 2;
            cairo_arc(cr, x, y, 10.5, 0, 2 * M_PI);
            setColour(cr, blue ? hex(0x7ad8ff) : hex(0xf4fbff));
            cairo_fill_preserve(cr);
            setColour(cr, blue ? hex(0x2a8ad0) : hex(0xb0c4d8));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_arc(cr, x - 3, y - 3, 3, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
            cairo_fill(cr);
        }
    // a wavy curl of paste along the bristles, ending where the groove begins
    cairo_move_to(cr, -headLen / 2 + 20, 0);
    for (double x = -headLen / 2 + 20; x <= headLen / 2 - 6; x += 4) cairo_line_to(cr, x, std::sin(x * 0.09) * 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, kPaste.rim);
    cairo_set_line_width(cr, 26);
    cairo_stroke_preserve(cr);
    setColour(cr, kPaste.channel);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    setColour(cr, kPaste.channelLight, 0.7);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
    return c.image();
}

// A tongue scrubber: a wide round head of short bristles on a green
// handle, lying on the tongue.
constexpr int kScrubW = 190, kScrubH = 90;

Image scrubber() {
    Canvas c(kScrubW, kScrubH);
    cairo_t* cr = c.cr();
    cairo_translate(cr, kScrubW / 2.0, kScrubH / 2.0);
    cairo_rotate(cr, -0.12);
    cairo_save(cr);
    cairo_translate(cr, 4, 6);
    roundRect(cr, -86, -12, 120, 24, 12);
    cairo_arc(cr, 48, 0, 30, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.25, 0, 0.05, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    roundRect(cr, -88, -11, 124, 22, 11);
    linearV(cr, -11, 11, hex(0x9af08a), hex(0x2a9a3a));
    cairo_fill(cr);
    cairo_arc(cr, -74, 0, 5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.35, 0.12, 0.8);
    cairo_fill(cr);
    cairo_arc(cr, 48, 0, 31, 0, 2 * M_PI);
    linearV(cr, -31, 31, hex(0x6ae07a), hex(0x1a7a2a));
    cairo_fill(cr);
    for (int ring = 0; ring < 3; ++ring)
        for (int i = 0; i < 6 + ring * 6; ++i) {
            double a = i * 2 * M_PI / (6 + ring * 6), r = 7 + ring * 8;
            cairo_arc(cr, 48 + std::cos(a) * r, std::sin(a) * r, 3.2, 0, 2 * M_PI);
        }
    cairo_arc(cr, 48, 0, 3.2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.95, 1, 0.95);
    cairo_fill(cr);
    return c.image();
}

// A cavity germ: a lumpy green blob with spots, little arms and a wide
// open mouth in its middle (the hole).
constexpr int kGermS = 110;

Image creature() {
    Canvas c(kGermS, kGermS);
    cairo_t* cr = c.cr();
    const double cx = kGermS / 2.0, cy = kGermS / 2.0;
    Rng rng(313);
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        double a = i * 2 * M_PI / 40, r = 42 + std::sin(a * 5) * 4 + std::sin(a * 3 + 1) * 3;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 14, cy - 16, 4, cx, cy, 50);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.8, 1, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.35, 0.75, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.15, 0.4, 0.08);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.05);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int i = 0; i < 9; ++i) {
        double a = rng.range(0, 2 * M_PI), r = rng.range(30, 38);
        cairo_arc(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, rng.range(2.5, 4.5), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.55, 0.35, 0.05, 0.7);
        cairo_fill(cr);
    }
    // the open mouth with jagged little teeth
    cairo_arc(cr, cx, cy + 4, 20, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.3, 0.02, 0.05);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + 5, 13, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.06, 0.0, 0.01);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        double a = M_PI + 0.3 + i * (M_PI - 0.6) / 6;
        cairo_move_to(cr, cx + std::cos(a - 0.18) * 20, cy + 4 + std::sin(a - 0.18) * 20);
        cairo_line_to(cr, cx + std::cos(a) * 12, cy + 4 + std::sin(a) * 12);
        cairo_line_to(cr, cx + std::cos(a + 0.18) * 20, cy + 4 + std::sin(a + 0.18) * 20);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 1, 0.98, 0.8);
    cairo_fill(cr);
    // mean little eyes above the mouth
    for (int e = -1; e <= 1; e += 2) {
        double ex = cx + e * 15, ey = cy - 22;
        cairo_arc(cr, ex, ey, 8, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 0.85);
        cairo_fill(cr);
        cairo_arc(cr, ex + e * -2, ey + 1, 4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.6, 0, 0);
        cairo_fill(cr);
        cairo_move_to(cr, ex - 9, ey - 9 + e * 3);
        cairo_line_to(cr, ex + 9, ey - 9 - e * 3);
        cairo_set_source_rgb(cr, 0.1, 0.25, 0.05);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    return c.image();
}

}  // namespace

void genTooth() {
    const Track t = toothTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, hole.x, hole.y};
    // The brush's picture starts at the screen's corner (what lies above
    // the top edge is cut off) and reaches down past the covered stretch;
    // the scrubber lies on the tongue, clear of the track.
    const LayoutPiece brush{kBrush, 0, 0, {}};
    const LayoutPiece scrub{kScrubber, 305, 238, {}};
    if (!clearOfTracks({&t}, scrub.x + kScrubW / 2.0, scrub.y + kScrubH / 2.0, 30))
        std::fprintf(stderr, "Tooth: the scrubber lies on the track\n");
    // The entry under the brush head is out of sight: covered, exactly as
    // far as the head's opaque bristles reach.
    const Image brushPicture = toothbrush(t, brush.x, brush.y);
    const Image scrubPicture = scrubber();
    track.covered = hiddenStretches(t, 0, {brush, scrub}, {&brushPicture, &scrubPicture});
    saveTrack(track, t);
    saveText("Levels\\Tooth\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {brush, scrub}, {}, {}, 1, true}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kBrush, brushPicture);
    savePicture(kScrubber, scrubPicture);
    savePicture(kCreature, creature());
}

}  // namespace gen
