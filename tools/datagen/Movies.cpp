// The Movies board: a picture palace. A strip of film winds in three rows
// between the silver screen and the seats into a tub of popcorn with a grin;
// a short strip of film bridges the middle row and lies over the whole board.
#include "BoardArt.h"
#include "Gen.h"
#include "KnotPath.h"
#include "Track.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Movies\\Background";
const char* const kCreature = "Levels\\Movies\\Enemy";
const char* const kBridge = "Levels\\Movies\\Bridge";
const char* const kTrackFile = "Levels\\Movies\\Track0.txt";

constexpr double kRow[3] = {215, 305, 395};
constexpr double kTurnR = 45;
constexpr double kStrip = 48;  // width of the film the balls run on

// In from the left under the screen, back along the middle, and out along
// the lower row to the popcorn on the right.
Track moviesTrack() {
    std::vector<Pt> k = {{-40, kRow[0]}};
    runTo(k, {680, kRow[0]});
    turn(k, 680, kRow[0] + kTurnR, kTurnR, -M_PI / 2, M_PI / 2);
    runTo(k, {120, kRow[1]});
    turn(k, 120, kRow[1] + kTurnR, kTurnR, -M_PI / 2, -3 * M_PI / 2);
    runTo(k, {700, kRow[2]});
    return Track(k);
}

// Sprocket holes down both edges of a film strip along [d0, d1].
void sprockets(cairo_t* cr, const Track& t, double d0, double d1, double half, double ox, double oy) {
    for (double d = d0 + 4; d < d1 - 3; d += 11) {
        const Pt p = t.at(d);
        const double a = t.angleAt(d);
        for (int s = -1; s <= 1; s += 2) {
            cairo_save(cr);
            cairo_translate(cr, p.x - ox - std::sin(a) * half * s, p.y - oy + std::cos(a) * half * s);
            cairo_rotate(cr, a);
            roundRect(cr, -2.8, -2.2, 5.6, 4.4, 1.2);
            cairo_restore(cr);
        }
    }
    cairo_set_source_rgb(cr, 0.93, 0.88, 0.74);
    cairo_fill(cr);
}

void filmTrack(cairo_t* cr, const Track& t) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 3; ++i) {
        t.addPath(cr, 0, t.length(), -3, -5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
        cairo_set_line_width(cr, kStrip + 12 - i * 5);
        cairo_stroke(cr);
    }
    t.addPath(cr, 0, t.length());
    cairo_set_source_rgb(cr, 0.07, 0.06, 0.06);
    cairo_set_line_width(cr, kStrip);
    cairo_stroke(cr);
    t.addPath(cr, 0, t.length());
    cairo_set_source_rgb(cr, 0.24, 0.2, 0.17);
    cairo_set_line_width(cr, kStrip - 18);
    cairo_stroke(cr);
    t.addPath(cr, 0, t.length(), -1.5, -1.5);
    cairo_set_source_rgba(cr, 0.75, 0.6, 0.4, 0.18);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // frame lines across the film
    for (double d = 6; d < t.length(); d += 34) {
        const Pt p = t.at(d);
        const double a = t.angleAt(d) + M_PI / 2;
        cairo_move_to(cr, p.x - std::cos(a) * 15, p.y - std::sin(a) * 15);
        cairo_line_to(cr, p.x + std::cos(a) * 15, p.y + std::sin(a) * 15);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    sprockets(cr, t, 0, t.length(), 19, 0, 0);
    cairo_restore(cr);
}

// A velvet drape from x0 to x1, hanging from the top to `bottom`, gathered
// towards `tieX` at `tieY`.
void drape(cairo_t* cr, double x0, double x1, double bottom, double tieX, double tieY) {
    cairo_move_to(cr, x0, 0);
    cairo_line_to(cr, x1, 0);
    cairo_curve_to(cr, x1, tieY * 0.6, tieX + (x1 - tieX) * 0.3, tieY - 20, tieX, tieY);
    cairo_curve_to(cr, tieX + (x1 - tieX) * 0.2, tieY + 30, x1 * 0.5 + x0 * 0.5, bottom - 20, x0, bottom);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* folds = cairo_pattern_create_linear(x0, 0, x1, 0);
    for (int i = 0; i <= 8; ++i) {
        const double f = i / 8.0;
        const double v = (i % 2 == 0) ? 0.62 : 0.32;
        cairo_pattern_add_color_stop_rgb(folds, f, v, 0.04, 0.07);
    }
    cairo_set_source(cr, folds);
    cairo_fill(cr);
    cairo_pattern_destroy(folds);
    linearV(cr, 0, bottom, hex(0x000000), hex(0x000000), 0.0, 0.35);
    cairo_paint(cr);
    cairo_restore(cr);
    // the gold tie-back
    cairo_arc(cr, tieX, tieY, 7, 0, 2 * M_PI);
    setColour(cr, hex(0xf0c040));
    cairo_fill(cr);
    cairo_move_to(cr, tieX, tieY + 6);
    cairo_line_to(cr, tieX - 5, tieY + 26);
    cairo_line_to(cr, tieX + 5, tieY + 26);
    cairo_close_path(cr);
    setColour(cr, hex(0xc89020));
    cairo_fill(cr);
}

void seat(cairo_t* cr, double x, double y, double w, double h, bool person, Rng& rng) {
    if (person) {
        // a moviegoer's head and shoulders over the seat back
        cairo_arc(cr, x + w / 2, y - h * 0.28, w * 0.27, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.05, 0.03, 0.05);
        cairo_fill(cr);
        if (rng.below(3) == 0) {
            cairo_arc(cr, x + w / 2, y - h * 0.36, w * 0.3, M_PI, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.09, 0.05, 0.06);
            cairo_fill(cr);
        }
    }
    roundRect(cr, x, y, w, h, w * 0.3);
    linearV(cr, y, y + h, hex(0xb02434), hex(0x4a0a14));
    cairo_fill(cr);
    roundRect(cr, x + w * 0.14, y + 4, w * 0.72, h * 0.45, w * 0.2);
    cairo_set_source_rgba(cr, 1, 0.6, 0.6, 0.14);
    cairo_fill(cr);
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_pattern_t* hall = cairo_pattern_create_radial(400, 260, 60, 400, 300, 620);
    cairo_pattern_add_color_stop_rgb(hall, 0, 0.34, 0.08, 0.12);
    cairo_pattern_add_color_stop_rgb(hall, 1, 0.1, 0.02, 0.05);
    cairo_set_source(cr, hall);
    cairo_paint(cr);
    cairo_pattern_destroy(hall);
    // a carpet of small gold diamonds
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 22; ++col) {
            const double x = col * 40 + (row % 2 ? 20 : 0), y = 180 + row * 22;
            cairo_move_to(cr, x, y - 5);
            cairo_line_to(cr, x + 5, y);
            cairo_line_to(cr, x, y + 5);
            cairo_line_to(cr, x - 5, y);
            cairo_close_path(cr);
        }
    cairo_set_source_rgba(cr, 0.95, 0.7, 0.3, 0.07);
    cairo_fill(cr);
    // the silver screen in its gilded frame, showing a moonlit castle
    const double sx = 170, sy = 42, sw = 460, sh = 136;
    roundRect(cr, sx - 9, sy - 9, sw + 18, sh + 18, 6);
    linearV(cr, sy - 9, sy + sh + 9, hex(0xffe08a), hex(0x9a6a18));
    cairo_fill(cr);
    cairo_rectangle(cr, sx, sy, sw, sh);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    linearV(cr, sy, sy + sh, hex(0x9aa2ac), hex(0xe8ecf0));
    cairo_fill(cr);
    glow(cr, sx + sw * 0.72, sy + 42, 60, hex(0xffffff), 0.7);
    cairo_arc(cr, sx + sw * 0.72, sy + 42, 22, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.98, 0.98, 0.96);
    cairo_fill(cr);
    // hills and a castle in silhouette
    cairo_move_to(cr, sx, sy + sh);
    for (double x = 0; x <= sw; x += 10) cairo_line_to(cr, sx + x, sy + sh - 26 - std::sin(x * 0.017) * 12);
    cairo_line_to(cr, sx + sw, sy + sh);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.22, 0.23, 0.26);
    cairo_fill(cr);
    const double cx0 = sx + 120, base = sy + sh - 30;
    cairo_rectangle(cr, cx0, base - 40, 90, 40);
    for (int i = 0; i < 3; ++i) cairo_rectangle(cr, cx0 - 8 + i * 45, base - 70, 24, 70);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, cx0 - 12 + i * 45, base - 70);
        cairo_line_to(cr, cx0 + 4 + i * 45, base - 96);
        cairo_line_to(cr, cx0 + 20 + i * 45, base - 70);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_fill(cr);
    // a bat crossing the moon, then film grain and a vignette
    cairo_move_to(cr, sx + sw * 0.66, sy + 46);
    cairo_curve_to(cr, sx + sw * 0.68, sy + 36, sx + sw * 0.7, sy + 40, sx + sw * 0.72, sy + 46);
    cairo_curve_to(cr, sx + sw * 0.74, sy + 40, sx + sw * 0.76, sy + 36, sx + sw * 0.78, sy + 46);
    cairo_curve_to(cr, sx + sw * 0.75, sy + 44, sx + sw * 0.69, sy + 44, sx + sw * 0.66, sy + 46);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
    cairo_fill(cr);
    Rng rng(7401);
    for (int i = 0; i < 260; ++i) {
        cairo_rectangle(cr, sx + rng.range(0, sw), sy + rng.range(0, sh), 1.2, 1.2);
    }
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, sx + 300, sy);
    cairo_line_to(cr, sx + 296, sy + sh);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    // the projector's beam from the back of the hall onto the screen
    cairo_move_to(cr, 392, 600);
    cairo_line_to(cr, sx, sy + sh);
    cairo_line_to(cr, sx + sw, sy + sh);
    cairo_line_to(cr, 408, 600);
    cairo_close_path(cr);
    linearV(cr, sy + sh, 600, hex(0xfff6dc), hex(0xfff6dc), 0.1, 0.03);
    cairo_fill(cr);
    for (int i = 0; i < 70; ++i) {
        const double f = rng.uniform(), y = sy + sh + f * (600 - sy - sh);
        const double half = (1 - f) * sw / 2 + 8 * f;
        glow(cr, 400 + rng.range(-half, half), y, rng.range(1.5, 3), hex(0xfff6dc), 0.5);
    }
    // drapes either side of the screen
    drape(cr, 0, 165, 250, 70, 196);
    cairo_save(cr);
    cairo_translate(cr, 800, 0);
    cairo_scale(cr, -1, 1);
    drape(cr, 0, 165, 250, 70, 196);
    cairo_restore(cr);
    // wall lamps between the rows of film
    for (double y : {262.0, 350.0})
        for (double x : {28.0, 772.0}) {
            glow(cr, x, y, 34, hex(0xffc060), 0.5);
            cairo_move_to(cr, x - 8, y + 8);
            cairo_line_to(cr, x, y - 10);
            cairo_line_to(cr, x + 8, y + 8);
            cairo_close_path(cr);
            setColour(cr, hex(0xe0a030));
            cairo_fill(cr);
        }
    // two rows of seats at the front, some of them taken
    for (int r = 0; r < 2; ++r) {
        const double w = r == 0 ? 46 : 60, h = r == 0 ? 40 : 56, y = r == 0 ? 462 : 528;
        for (double x = r == 0 ? -10 : -34; x < 800; x += w + 8) seat(cr, x, y, w, h, rng.below(5) < 2, rng);
    }
    filmTrack(cr, t);
    pit(cr, hole.x, hole.y, 26, hex(0x200808));
    return c.image();
}

// The bridge: a short strip of film across the middle row with gold posts
// at its ends; the picture's top-left corner is (ox, oy).
constexpr int kBridgeW = 80, kBridgeH = 122;

Image bridge() {
    Canvas c(kBridgeW, kBridgeH);
    cairo_t* cr = c.cr();
    const double x0 = 12, w = kBridgeW - 24, y0 = 10, h = kBridgeH - 20;
    cairo_rectangle(cr, x0 + 5, y0 + 6, w, h);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_set_source_rgb(cr, 0.08, 0.07, 0.07);
    cairo_fill(cr);
    // three frames of a film in colour
    const Rgb tints[3] = {hex(0xf0a040), hex(0x60b0e0), hex(0xe06080)};
    for (int i = 0; i < 3; ++i) {
        const double fy = y0 + 6 + i * (h - 12) / 3.0;
        cairo_rectangle(cr, x0 + 11, fy + 2, w - 22, (h - 12) / 3.0 - 4);
        linearV(cr, fy, fy + 30, mix(tints[i], hex(0xffffff), 0.3), scale(tints[i], 0.6));
        cairo_fill(cr);
        cairo_arc(cr, x0 + w / 2, fy + 18, 6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
    }
    for (double y = y0 + 5; y < y0 + h - 4; y += 9)
        for (double x : {x0 + 3.0, x0 + w - 8.0}) roundRect(cr, x, y, 5, 5, 1.2);
    cairo_set_source_rgb(cr, 0.93, 0.88, 0.74);
    cairo_fill(cr);
    // the posts it hangs from
    for (double y : {y0 + 0.0, y0 + h}) {
        roundRect(cr, 4, y - 7, kBridgeW - 8, 14, 7);
        linearV(cr, y - 7, y + 7, hex(0xffe690), hex(0xa06a10));
        cairo_fill(cr);
    }
    return c.image();
}

// A tub of popcorn with a cheeky face; balls drop into its open top.
constexpr int kTubW = 104, kTubH = 112;
constexpr double kTubMouthX = 52, kTubMouthY = 40;

Image creature() {
    Canvas c(kTubW, kTubH);
    cairo_t* cr = c.cr();
    const double cx = kTubW / 2.0, top = kTubMouthY, bottom = kTubH - 4;
    // striped tub, wider at the top
    auto body = [&] {
        cairo_move_to(cr, cx - 44, top);
        cairo_line_to(cr, cx + 44, top);
        cairo_line_to(cr, cx + 32, bottom);
        cairo_line_to(cr, cx - 32, bottom);
        cairo_close_path(cr);
    };
    body();
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.9);
    cairo_fill(cr);
    cairo_save(cr);
    body();
    cairo_clip(cr);
    for (int i = -3; i <= 3; i += 2) {
        cairo_move_to(cr, cx + i * 12.5 - 6, top);
        cairo_line_to(cr, cx + i * 12.5 + 6, top);
        cairo_line_to(cr, cx + i * 9 + 4.5, bottom);
        cairo_line_to(cr, cx + i * 9 - 4.5, bottom);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.86, 0.1, 0.14);
    cairo_fill(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(cx - 44, 0, cx + 44, 0);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.3);
    cairo_pattern_add_color_stop_rgba(shade, 0.4, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
    // face on the front
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 14, top + 30, 8, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.05, 0.05);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, cx + s * 14 - 1, top + 27, 4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.05, 0.03, 0.03);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 14, top + 48);
    cairo_curve_to(cr, cx - 6, top + 58, cx + 6, top + 58, cx + 14, top + 48);
    cairo_set_source_rgb(cr, 0.15, 0.03, 0.03);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // the open top, heaped round its rim with popcorn
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, 1, 0.36);
    cairo_arc(cr, 0, 0, 44, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.16, 0.06, 0.04);
    cairo_fill(cr);
    Rng rng(7402);
    for (int i = 0; i < 26; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        const double x = cx + std::cos(a) * rng.range(34, 46), y = top + std::sin(a) * rng.range(12, 18) - 3;
        if (std::sin(a) > 0.2 && std::fabs(std::cos(a)) < 0.6) continue;  // keep the mouth open
        for (int p = 0; p < 3; ++p) {
            cairo_arc(cr, x + rng.range(-4, 4), y + rng.range(-4, 2), rng.range(3.5, 6), 0, 2 * M_PI);
            setColour(cr, mix(hex(0xfff6d8), hex(0xf4c850), rng.range(0, 0.5)));
            cairo_fill(cr);
        }
    }
    return c.image();
}

}  // namespace

void genMovies() {
    const Track t = moviesTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {{1380, 2075}}, kCreature, 0, 0};
    track.cx = hole.x - (kTubMouthX - kTubW / 2.0);
    track.cy = hole.y - (kTubMouthY - kTubH / 2.0);
    // The bridge stands across the middle row halfway along it.
    const Pt mid = {400, kRow[1]};
    const Image bridgeImage = bridge();
    const double bx = std::round(mid.x - kBridgeW / 2.0), by = std::round(mid.y - kBridgeH / 2.0);
    // The stretch under the bridge's film (its opaque part) is covered.
    double from = -1, to = -1;
    for (double d = 0; d <= t.length(); d += 1) {
        const Pt p = t.at(d);
        const int x = int(p.x - bx), y = int(p.y - by);
        if (x < 0 || y < 0 || x >= bridgeImage.w || y >= bridgeImage.h) continue;
        if (bridgeImage.at(x, y)[3] < 128) continue;
        if (from < 0) from = d;
        to = d;
    }
    track.covered.push_back({std::floor(from), std::ceil(to)});
    saveTrack(track, t);
    track.fuseOffset = 19;
    saveText("Levels\\Movies\\Layout", ".xml",
             layoutText(BoardSpec{kBackground, {track}, {}, {}, {{kBridge, bx, by}}, 0, false}));
    savePicture(kBridge, bridgeImage);
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
