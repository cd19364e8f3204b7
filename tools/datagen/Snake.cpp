// The Snake board: a sun-baked desert pit. Two tracks of large balls wind
// in from the left, one from the top and one from the bottom, into the open
// jaws of one rattlesnake in the middle; its body lies between the rows out
// to the rattle at the right edge, which lies over the whole board.
#include "BoardArt.h"
#include "Gen.h"
#include "KnotPath.h"
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Snake\\Background";
const char* const kCreature = "Levels\\Snake\\Enemy";
const char* const kRattle = "Levels\\Snake\\Rattle";
const char* const kTrackFiles[2] = {"Levels\\Snake\\Track0.txt", "Levels\\Snake\\Track1.txt"};

constexpr double kR = 55;
// The snake's head: the throat the balls drop into, between the two ends.
constexpr double kHeadX = 400, kHeadY = 315;
// The band between the second and third rows where the body lies.
constexpr double kBandY = 260;

// Track 0 comes in along the top, back along the second row and right
// again into the jaws from the left; track 1 comes in along the bottom, up
// round the right and back into the jaws from the right. The rows that
// border the body's band run straight.
std::vector<Pt> upperKnots() {
    std::vector<Pt> k = {{-60, 95}};
    runTo(k, {680, 95}, 30, 7, 180);
    turn(k, 680, 95 + kR, kR, -M_PI / 2, M_PI / 2);
    runTo(k, {120, 205});
    turn(k, 120, 205 + kR, kR, -M_PI / 2, -3 * M_PI / 2);
    runTo(k, {kHeadX - 35, kHeadY}, 30, 6, 240);
    return k;
}

std::vector<Pt> lowerKnots() {
    std::vector<Pt> k = {{-60, 425}};
    runTo(k, {680, 425}, 30, 7, 180);
    turn(k, 680, 425 - kR, kR, M_PI / 2, -M_PI / 2);
    runTo(k, {kHeadX + 35, kHeadY});
    return k;
}

// The snake's body from behind its head along the band to the rattle at
// the right edge.
void bodyPath(cairo_t* cr) {
    cairo_move_to(cr, kHeadX, kHeadY - 20);
    cairo_curve_to(cr, kHeadX + 30, kBandY + 4, kHeadX + 60, kBandY, kHeadX + 120, kBandY);
    cairo_curve_to(cr, 560, kBandY - 6, 620, kBandY + 6, 712, kBandY);
}

void scales(cairo_t* cr, double width) {
    // the back's diamonds, dark with a pale edge, along the current path
    cairo_path_t* path = cairo_copy_path_flat(cr);
    cairo_new_path(cr);
    std::vector<Pt> pts;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        if (d.header.type == CAIRO_PATH_MOVE_TO || d.header.type == CAIRO_PATH_LINE_TO)
            pts.push_back({path->data[i + 1].point.x, path->data[i + 1].point.y});
    }
    cairo_path_destroy(path);
    double run = 0;
    double next = width * 0.6;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double seg = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        while (seg > 0 && run + seg >= next) {
            const double f = (next - run) / seg;
            const double x = pts[i - 1].x + (pts[i].x - pts[i - 1].x) * f,
                         y = pts[i - 1].y + (pts[i].y - pts[i - 1].y) * f;
            const double a = std::atan2(pts[i].y - pts[i - 1].y, pts[i].x - pts[i - 1].x);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            cairo_move_to(cr, -width * 0.42, 0);
            cairo_line_to(cr, 0, -width * 0.3);
            cairo_line_to(cr, width * 0.42, 0);
            cairo_line_to(cr, 0, width * 0.3);
            cairo_close_path(cr);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.93, 0.86, 0.62);
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 0.33, 0.22, 0.1);
            cairo_fill(cr);
            next += width * 0.95;
        }
        run += seg;
    }
}

void body(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    bodyPath(cr);
    cairo_translate(cr, -2, 3);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, 0.3);
    cairo_set_line_width(cr, 40);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    bodyPath(cr);
    cairo_set_source_rgb(cr, 0.42, 0.36, 0.16);
    cairo_set_line_width(cr, 36);
    cairo_stroke(cr);
    bodyPath(cr);
    cairo_set_source_rgb(cr, 0.66, 0.58, 0.3);
    cairo_set_line_width(cr, 29);
    cairo_stroke(cr);
    bodyPath(cr);
    scales(cr, 29);
    cairo_restore(cr);
}

const GrooveStyle kSandGroove{hex(0xe8c888), hex(0xa8844a), hex(0x5a3e22), hex(0xf0d8a0), 64, 0.22};

// The track's banks: a snakeskin band of diamonds either side of the groove.
void skinBanks(cairo_t* cr, const Track& t) {
    int n = 0;
    for (double d = 10; d < t.length() - 30; d += 17, ++n) {
        const Pt p = t.at(d);
        const double a = t.angleAt(d);
        for (int s = -1; s <= 1; s += 2) {
            const double x = p.x - std::sin(a) * 33 * s, y = p.y + std::cos(a) * 33 * s;
            if (x < -20 || y < -20) continue;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            cairo_move_to(cr, -7, 0);
            cairo_line_to(cr, 0, -4);
            cairo_line_to(cr, 7, 0);
            cairo_line_to(cr, 0, 4);
            cairo_close_path(cr);
            cairo_restore(cr);
            if (n % 2 == 0) cairo_set_source_rgb(cr, 0.42, 0.27, 0.1);
            else cairo_set_source_rgb(cr, 0.98, 0.9, 0.68);
            cairo_fill(cr);
        }
    }
}

void cactus(cairo_t* cr, double x, double base, double h) {
    auto limb = [&](double x0, double y0, double x1, double y1, double w) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, 0.2, 0.42, 0.2);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
        cairo_move_to(cr, x0 - w * 0.18, y0);
        cairo_line_to(cr, x1 - w * 0.18, y1);
        cairo_set_source_rgba(cr, 0.6, 0.85, 0.5, 0.5);
        cairo_set_line_width(cr, w * 0.25);
        cairo_stroke(cr);
    };
    glow(cr, x + 4, base + 2, h * 0.3, hex(0x5a3a10), 0.4);
    limb(x, base, x, base - h, h * 0.22);
    limb(x - h * 0.26, base - h * 0.45, x - h * 0.26, base - h * 0.75, h * 0.14);
    limb(x - h * 0.26, base - h * 0.45, x - 2, base - h * 0.45, h * 0.14);
    limb(x + h * 0.24, base - h * 0.35, x + h * 0.24, base - h * 0.62, h * 0.14);
    limb(x + h * 0.24, base - h * 0.35, x + 2, base - h * 0.35, h * 0.14);
}

Image background(const Track* tracks[2]) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sand = cairo_pattern_create_radial(400, 250, 40, 400, 300, 600);
    cairo_pattern_add_color_stop_rgb(sand, 0, 0.96, 0.8, 0.52);
    cairo_pattern_add_color_stop_rgb(sand, 1, 0.78, 0.54, 0.3);
    cairo_set_source(cr, sand);
    cairo_paint(cr);
    cairo_pattern_destroy(sand);
    Rng rng(7601);
    // wind ripples and pebbles
    for (int i = 0; i < 90; ++i) {
        const double x = rng.range(-20, 800), y = rng.range(0, 600), w = rng.range(30, 70);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + w * 0.3, y - 5, x + w * 0.7, y - 5, x + w, y);
        cairo_set_source_rgba(cr, 0.62, 0.42, 0.2, 0.22);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    std::vector<const Track*> both = {tracks[0], tracks[1]};
    for (int i = 0, n = 0; i < 600 && n < 40; ++i) {
        const double x = rng.range(0, 800), y = rng.range(40, 600), r = rng.range(3, 9);
        if (!clearOfTracks(both, x, y, r)) continue;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.65);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        linearV(cr, y - r, y + r, hex(0xd8b890), hex(0x8a6440));
        cairo_fill(cr);
        ++n;
    }
    // cacti in the open ground between and beside the tracks
    std::vector<Circle> keep = {{kHeadX, kHeadY, 90}};
    for (double x = kHeadX; x <= 800; x += 30) keep.push_back({x, kBandY, 30});
    for (int i = 0, n = 0; i < 800 && n < 5; ++i) {
        const double x = rng.range(30, 770), y = rng.range(140, 600), h = rng.range(40, 60);
        if (!clearOfTracks(both, x, y - h / 2, h / 2 + 4, keep)) continue;
        cactus(cr, x, y, h);
        ++n;
    }
    for (int t = 0; t < 2; ++t) {
        groove(cr, *tracks[t], 0, tracks[t]->length(), kSandGroove);
        skinBanks(cr, *tracks[t]);
    }
    body(cr);
    pit(cr, kHeadX, kHeadY, 34, hex(0x2a1008));
    return c.image();
}

// A rattlesnake's head, jaws wide open towards the viewer: pink mouth,
// two fangs, the throat (the hole) in the middle, slit eyes above.
constexpr int kHeadW = 140, kHeadH = 124;
constexpr double kThroatX = 70, kThroatY = 66;

Image creature() {
    Canvas c(kHeadW, kHeadH);
    cairo_t* cr = c.cr();
    const double cx = kThroatX;
    // the broad head behind the open jaws
    cairo_move_to(cr, cx, 4);
    cairo_curve_to(cr, cx + 52, 4, cx + 68, 40, cx + 62, 70);
    cairo_curve_to(cr, cx + 56, 100, cx + 30, 120, cx, 120);
    cairo_curve_to(cr, cx - 30, 120, cx - 56, 100, cx - 62, 70);
    cairo_curve_to(cr, cx - 68, 40, cx - 52, 4, cx, 4);
    cairo_close_path(cr);
    cairo_pattern_t* skin = cairo_pattern_create_radial(cx - 20, 30, 8, cx, 60, 72);
    cairo_pattern_add_color_stop_rgb(skin, 0, 0.8, 0.72, 0.42);
    cairo_pattern_add_color_stop_rgb(skin, 0.7, 0.55, 0.46, 0.22);
    cairo_pattern_add_color_stop_rgb(skin, 1, 0.32, 0.25, 0.1);
    cairo_set_source(cr, skin);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.25, 0.17, 0.06);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // scale diamonds on the crown
    for (int i = -2; i <= 2; ++i) {
        const double x = cx + i * 20, y = 18 + std::abs(i) * 6;
        cairo_move_to(cr, x - 8, y);
        cairo_line_to(cr, x, y - 6);
        cairo_line_to(cr, x + 8, y);
        cairo_line_to(cr, x, y + 6);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.35, 0.24, 0.1);
    cairo_fill(cr);
    // the open mouth
    cairo_save(cr);
    cairo_translate(cr, cx, kThroatY + 6);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.86, 0.42, 0.48);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, kThroatY + 4);
    cairo_scale(cr, 1.2, 1);
    cairo_arc(cr, 0, 0, 22, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.5, 0.12, 0.16);
    cairo_fill(cr);
    pit(cr, cx, kThroatY, 18, hex(0x200404));
    // fangs from the upper jaw
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 22, kThroatY - 26);
        cairo_curve_to(cr, cx + s * 22, kThroatY - 12, cx + s * 18, kThroatY - 4, cx + s * 15, kThroatY);
        cairo_line_to(cr, cx + s * 30, kThroatY - 24);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.98, 0.97, 0.9);
        cairo_fill(cr);
    }
    // forked tongue curling out at the bottom
    cairo_move_to(cr, cx, kThroatY + 14);
    cairo_curve_to(cr, cx + 4, kThroatY + 30, cx - 4, kThroatY + 40, cx, kThroatY + 48);
    cairo_move_to(cr, cx, kThroatY + 48);
    cairo_line_to(cr, cx - 7, kThroatY + 56);
    cairo_move_to(cr, cx, kThroatY + 48);
    cairo_line_to(cr, cx + 7, kThroatY + 56);
    cairo_set_source_rgb(cr, 0.75, 0.05, 0.12);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // slit-pupilled eyes at the top corners
    for (int s = -1; s <= 1; s += 2) {
        const double ex = cx + s * 40, ey = 32;
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, 1.2, 0.9);
        cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.98, 0.82, 0.1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.2, 0.12, 0.02);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, 0.3, 1);
        cairo_arc(cr, 0, 0, 7, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.05, 0.03, 0.01);
        cairo_fill(cr);
    }
    return c.image();
}

// The rattle: a stack of horny rings growing from the tail's tip, lying
// along the band with its tip to the left.
constexpr int kRattleW = 96, kRattleH = 44;

Image rattle() {
    // drawn standing (rings up, tip down), then laid on its side
    Canvas c(kRattleH, kRattleW);
    cairo_t* cr = c.cr();
    const double cx = kRattleH / 2.0;
    for (int i = 5; i >= 0; --i) {
        const double y = 12 + i * 12.5, w = 30 - i * 0.8 + (i == 0 ? -6 : 0), h = 17;
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, 1, h / w);
        cairo_arc(cr, 0, 0, w / 2 + 2, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.36, 0.26, 0.14);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, 1, h / w);
        cairo_arc(cr, 0, 0, w / 2, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_pattern_t* ring = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
        cairo_pattern_add_color_stop_rgb(ring, 0, 0.62, 0.5, 0.32);
        cairo_pattern_add_color_stop_rgb(ring, 0.35, 0.96, 0.9, 0.72);
        cairo_pattern_add_color_stop_rgb(ring, 1, 0.55, 0.42, 0.24);
        cairo_set_source(cr, ring);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 13, kRattleW - 1);
    cairo_line_to(cr, cx - 12, 82);
    cairo_line_to(cr, cx + 12, 82);
    cairo_line_to(cr, cx + 13, kRattleW - 1);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.6, 0.52, 0.26);
    cairo_fill(cr);
    const Image standing = c.image();
    Image lying(kRattleW, kRattleH);
    for (int y = 0; y < standing.h; ++y)
        for (int x = 0; x < standing.w; ++x) std::copy(standing.at(x, y), standing.at(x, y) + 4, lying.at(y, x));
    return flippedX(lying);
}

}  // namespace

void genSnake() {
    const Track lt(upperKnots()), rt(lowerKnots());
    const Track* tracks[2] = {&lt, &rt};
    const double hx = kHeadX - (kThroatX - kHeadW / 2.0), hy = kHeadY - (kThroatY - kHeadH / 2.0);
    BoardSpec spec{kBackground, {}, {}, {}, {}, 2, false};
    for (int t = 0; t < 2; ++t) {
        LayoutTrack track{kTrackFiles[t], false, {}, {}, t == 0 ? kCreature : "", hx, hy};
        // both tracks end in the one snake's jaws: the second shares its index
        if (t == 1) track.index = 0;
        saveTrack(track, *tracks[t]);
        spec.tracks.push_back(track);
    }
    spec.overlays.push_back({kRattle, double(800 - kRattleW - 2), double(int(kBandY - kRattleH / 2))});
    saveText("Levels\\Snake\\Layout", ".xml", layoutText(spec));
    savePicture(kBackground, background(tracks), true);
    savePicture(kCreature, creature());
    savePicture(kRattle, rattle());
}

}  // namespace gen
