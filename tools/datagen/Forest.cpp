// The Forest board: a mossy woodland floor with a dirt path for the chain, a
// fallen log the path first ducks under and later runs along, and a hollow
// stump at the hole.
#include "BoardArt.h"
#include "BoardData.h"
#include "Gen.h"
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gen {

namespace {

// These three names go both into the layout text and to savePicture in genForest, so each picture
// is saved under the name the layout refers to.
const char* const kBackground = "Levels\\Forest\\Background";
const char* const kLog = "Levels\\Forest\\Log";
const char* const kEater = "Levels\\Forest\\Eater";
// Balls from here on are drawn over the log; the ones before pass under it.
constexpr double kOverLog = 1295;
// The log's picture (its top-left corner and size) and the stretch of the
// later track it carries.
constexpr double kLogX = 494, kLogY = 196;
// With the corner above, the picture covers x 494 to 610 and y 196 to 366 on the board.
constexpr int kLogW = 116, kLogH = 170;
// The log is 80 wide in a picture 116 wide, which leaves 18 on each side for its tilt and its
// shadow.
constexpr double kLogHalfWidth = 40;

// The path visits the log's area twice: first crossing it sideways between (680, 275) and (360,
// 265), then climbing through it from (550, 340) to the last knot at (545, 195). Moving knots
// changes the distances along the track, so kOverLog must still fall between those two visits.
Track forestTrack() {
    return Track::fromKnots({{-50, 95},  {100, 80},  {260, 100}, {420, 80},  {580, 95},  {690, 110}, {730, 190},
                             {680, 275}, {520, 285}, {360, 265}, {200, 290}, {100, 300}, {70, 380},  {150, 445},
                             {320, 455}, {440, 445}, {520, 410}, {550, 340}, {552, 265}, {545, 195}});
}

// The stretch of the later track the log carries: every point of the
// track within the log picture, from kOverLog on.
void logStretch(const Track& t, double& d0, double& d1) {
    // The bounds start inside out so that the first hit sets both. If no point falls in the
    // picture, d0 stays at the track length and d1 at 0.
    d0 = t.length();
    d1 = 0;
    // Starting at kOverLog leaves out the earlier crossing, which passes through the same
    // rectangle.
    for (double d = kOverLog; d <= t.length(); d += 1) {
        Pt p = t.at(d);
        // The inset narrows the area to x 502 to 602 and y 210 to 352, so the stretch stops short
        // of the picture's edges.
        if (p.x > kLogX + 8 && p.x < kLogX + kLogW - 8 && p.y > kLogY + 14 && p.y < kLogY + kLogH - 14) {
            d0 = std::min(d0, d);
            d1 = std::max(d1, d);
        }
    }
}

// Nine shaded discs are piled up at random around the centre. A disc's centre lies up to 0.6 r out
// and its radius is up to 0.6 r, so a bush can reach 1.2 r, or 48 for r = 40.
void bush(cairo_t* cr, Rng& rng, double x, double y, double r) {
    for (int i = 0; i < 9; ++i) {
        double a = rng.range(0, 2 * M_PI), rr = rng.range(0, r * 0.6), s = rng.range(r * 0.35, r * 0.6);
        double bx = x + std::cos(a) * rr, by = y + std::sin(a) * rr;
        // The small inner circle sits up and to the left, which puts the highlight there. Its
        // centre is 0.5 s off and its radius 0.1 s, so it stays inside the outer circle.
        cairo_pattern_t* p = cairo_pattern_create_radial(bx - s * 0.3, by - s * 0.4, s * 0.1, bx, by, s);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.62, 0.22);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.28, 0.08);
        cairo_set_source(cr, p);
        cairo_arc(cr, bx, by, s, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// The stalk is painted first so that the cap hides its top. With y pointing down, the arc from pi
// to 2 pi is the upper half of the circle.
void mushroom(cairo_t* cr, Rng& rng, double x, double y, double r) {
    cairo_rectangle(cr, x - r * 0.3, y - r * 0.2, r * 0.6, r * 1.1);
    setColour(cr, hex(0xf4ead0));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.65);
    cairo_arc(cr, 0, 0, r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    // Cairo keeps the path already built when the scale is undone, so the gradient below can use
    // plain board coordinates.
    cairo_restore(cr);
    linearV(cr, y - r * 0.65, y, hex(0xff4a3a), hex(0xb01a10));
    cairo_fill(cr);
    // The spots' centres stay on the cap: 0.6 r out from the middle it is still 0.65 * 0.8 = 0.52
    // r high, and they go no higher than 0.45 r.
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, x + rng.range(-r * 0.6, r * 0.6), y - rng.range(r * 0.15, r * 0.45), r * 0.13, 0, 2 * M_PI);
        setColour(cr, hex(0xffffff), 0.9);
        cairo_fill(cr);
    }
}

void fallenLeaf(cairo_t* cr, Rng& rng, double x, double y) {
    const uint32_t colours[4] = {0xd8782a, 0xb84a1a, 0xe0a832, 0x8a5a22};
    double len = rng.range(10, 18);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rng.range(0, 2 * M_PI));
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.4, len * 0.7, -len * 0.35, len, 0);
    cairo_curve_to(cr, len * 0.7, len * 0.35, len * 0.3, len * 0.4, 0, 0);
    setColour(cr, hex(colours[rng.below(4)]), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

void fern(cairo_t* cr, double x, double y, double len, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, len, 0);
    setColour(cr, hex(0x2a6a1a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Nine pairs of fronds, from 0.1 to 0.9 of the stem. The limit of 0.95 lies half a step
    // further, so rounding in the sum cannot add a tenth pair. Fronds shorten towards the tip: for
    // len = 100, from about 26 to about 10.
    for (double s = 0.1; s < 0.95; s += 0.1) {
        double l = len * 0.28 * (1 - s * 0.7);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, len * s, 0);
            cairo_curve_to(cr, len * s + l * 0.3, side * l * 0.5, len * s + l * 0.5, side * l * 0.9, len * s + l * 0.7,
                           side * l);
        }
    }
    setColour(cr, hex(0x4a9a2a));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints from the bottom up: floor pixels, leaves, path, hollow, then plants. Each layer covers
// the ones before, so the order matters.
Image background(const Track& t) {
    Image img(800, 600);
    // mossy floor with dappled light
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // The two sines sum to between -2 and 2, so the weight 0.5 + n * 0.25 used below runs
            // from 0 to 1.
            double n = std::sin(x * 0.031 + std::sin(y * 0.017) * 3) + std::sin(y * 0.027 + std::sin(x * 0.013) * 2.5);
            // Negative products are cut to zero before squaring, which would otherwise turn them
            // into bright patches too.
            double light =
                std::pow(std::max(0.0, std::sin(x * 0.011 + y * 0.007) * std::sin(y * 0.013 - x * 0.004)), 2);
            Rgb c = mix(hex(0x2c5a1c), hex(0x4a7a24), 0.5 + n * 0.25);
            c = mix(c, hex(0xc8d870), light * 0.35);
            uint8_t* p = img.at(x, y);
            // Clamping comes before the cast because converting an out-of-range double to uint8_t
            // is undefined.
            p[0] = uint8_t(std::clamp(c.r, 0.0, 1.0) * 255);
            p[1] = uint8_t(std::clamp(c.g, 0.0, 1.0) * 255);
            p[2] = uint8_t(std::clamp(c.b, 0.0, 1.0) * 255);
            p[3] = 255;
        }
    Canvas c(800, 600);
    c.put(img, 0, 0);
    cairo_t* cr = c.cr();
    // One generator serves the leaves and then the plants, so adding or removing a draw changes
    // everything placed after it.
    Rng rng(1295);
    for (int i = 0; i < 260; ++i) fallenLeaf(cr, rng, rng.range(0, 800), rng.range(0, 600));
    // the dirt path
    const double L = t.length();
    grooveBands(cr, t, 0, L,
                {{72, -4, -5, hex(0x0a1a05), 0.4},
                 {66, 0, 0, hex(0x6a4a2a)},
                 {58, 0, 0, hex(0x8a6438)},
                 {50, 1.5, 1.5, hex(0x3a2410)},
                 {46, 0, 0, hex(0x5a3a1c)},
                 {36, -2, -2, hex(0x6e4a26)}});
    // the hollow the stump sits in
    Pt end = t.at(L);
    // The dark fades to zero alpha at radius 40, the same radius as the disc filled below, so no
    // edge shows.
    cairo_pattern_t* hole = cairo_pattern_create_radial(end.x, end.y, 4, end.x, end.y, 40);
    cairo_pattern_add_color_stop_rgba(hole, 0, 0.02, 0.01, 0, 1);
    cairo_pattern_add_color_stop_rgba(hole, 1, 0.1, 0.06, 0.02, 0);
    cairo_set_source(cr, hole);
    cairo_arc(cr, end.x, end.y, 40, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(hole);
    // bushes, ferns and mushrooms where the path leaves room
    int placed = 0;
    // Random spots are tried until 30 plants stand or 900 tries are used up. The second limit ends
    // the loop even when the path leaves too little room.
    for (int i = 0; i < 900 && placed < 30; ++i) {
        double x = rng.range(0, 800), y = rng.range(40, 600), r = rng.range(18, 40);
        // The margin grows with the plant's size. The second test keeps plant centres 90 away from
        // the track's end, where the stump picture reaches 56 to each side.
        if (!clearOfTrack(t, x, y, r + 36) || std::hypot(x - end.x, y - end.y) < 90) continue;
        int kind = rng.below(3);
        if (kind == 0) bush(cr, rng, x, y, r);
        else if (kind == 1)
            for (int f = 0; f < 5; ++f) fern(cr, x, y, r * 1.3, f * 2 * M_PI / 5 + rng.range(0, 0.5));
        else mushroom(cr, rng, x, y, r * 0.35);
        ++placed;
    }
    return c.image();
}

// Draws the log as a straight beam between the two ends of the stretch found by logStretch. Board
// positions become picture positions by subtracting kLogX and kLogY, the same corner genForest
// gives the layout.
Image logPicture(const Track& t) {
    double d0, d1;
    logStretch(t, d0, d1);
    Canvas c(kLogW, kLogH);
    cairo_t* cr = c.cr();
    // Going 6 further along the track at both ends makes the log a little longer than the measured
    // stretch.
    Pt a = t.at(d0 - 6), b = t.at(d1 + 6);
    double ax = a.x - kLogX, ay = a.y - kLogY, bx = b.x - kLogX, by = b.y - kLogY;
    double ang = std::atan2(by - ay, bx - ax), len = std::hypot(bx - ax, by - ay);
    cairo_save(cr);
    cairo_translate(cr, ax, ay);
    // From here x runs along the log from 0 to len and y across it from -40 to 40.
    cairo_rotate(cr, ang);
    // shadow, bark body with a round highlight across, then the cut ends
    cairo_rectangle(cr, 4, -kLogHalfWidth + 6, len, kLogHalfWidth * 2);
    cairo_set_source_rgba(cr, 0, 0.05, 0, 0.35);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, -kLogHalfWidth, len, kLogHalfWidth * 2);
    // The gradient runs across the log. Its lightest stop at 0.35 falls at y = -40 + 0.35 * 80 =
    // -12, off the middle, which makes the body look round.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -kLogHalfWidth, 0, kLogHalfWidth);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.32, 0.2, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.62, 0.42, 0.24);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.15, 0.07);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A separate generator keeps the bark independent of how many numbers the background draws.
    Rng rng(77);
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(4, len - 4), y = rng.range(-kLogHalfWidth + 4, kLogHalfWidth - 4), l = rng.range(14, 36);
        cairo_move_to(cr, x, y);
        // The grain lines stop 2 short of the far end, however long they were drawn.
        cairo_line_to(cr, std::min(len - 2, x + l), y + rng.range(-2, 2));
    }
    cairo_set_source_rgba(cr, 0.18, 0.1, 0.04, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, rng.range(8, len - 8), rng.range(-kLogHalfWidth + 6, kLogHalfWidth - 6), rng.range(5, 9), 0,
                  2 * M_PI);
        setColour(cr, hex(0x5a8a2a), 0.8);
        cairo_fill(cr);
    }
    // the groove worn along the top of the log
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, len, 0);
    setColour(cr, hex(0x3a2410));
    cairo_set_line_width(cr, 46);
    cairo_stroke(cr);
    // The lighter strip is narrower and shifted by 2: it covers -20 to 16 of the dark -23 to 23,
    // leaving 3 of shade on one side and 7 on the other.
    cairo_move_to(cr, 0, -2);
    cairo_line_to(cr, len, -2);
    setColour(cr, hex(0x6a4424));
    cairo_set_line_width(cr, 36);
    cairo_stroke(cr);
    // The cut ends are painted last to cover the square ends of bark and groove. Squeezing the
    // circle to 0.35 gives an ellipse reaching 14 along the log, and restoring before the stroke
    // keeps its outline evenly thick.
    for (double x : {0.0, len}) {
        cairo_save(cr);
        cairo_translate(cr, x, 0);
        cairo_scale(cr, 0.35, 1);
        cairo_arc(cr, 0, 0, kLogHalfWidth, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, hex(0xd8b078));
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x4a2a12));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    return c.image();
}

Image eater() {
    // a hollow stump with a hungry face: the hollow is the hole
    const int S = 112;
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    const double cx = S / 2.0, cy = S / 2.0;
    for (int i = 0; i < 7; ++i) {
        // roots spreading out
        double a = i * 2 * M_PI / 7 + 0.3;
        // The roots start at the centre, but the trunk disc of radius 42 painted later hides all
        // but their outer ends.
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * 52, cy + std::sin(a) * 52);
    }
    setColour(cr, hex(0x4a2e14));
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 42, 0, 2 * M_PI);
    setColour(cr, hex(0x5a3818));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 35, 0, 2 * M_PI);
    setColour(cr, hex(0xd8b078));
    cairo_fill(cr);
    // The rings have radii 10, 16, 22, 28 and 34, the last just inside the pale disc of 35.
    for (int r = 10; r < 35; r += 6) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        setColour(cr, hex(0xa07840), 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // the hollow (mouth) and eyes above it
    cairo_save(cr);
    // The hollow is 40 wide and 30 high and spans cy - 7 to cy + 23, so the teeth, which start at
    // cy - 6, hang from its upper rim.
    cairo_translate(cr, cx, cy + 8);
    cairo_scale(cr, 1, 0.75);
    cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0x140800));
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 14, cy - 16, 7, 0, 2 * M_PI);
        setColour(cr, hex(0xffffff));
        cairo_fill(cr);
        // The shift of -1 is not multiplied by s, so both pupils look the same way instead of
        // mirroring each other.
        cairo_arc(cr, cx + s * 14 - 1, cy - 15, 3.5, 0, 2 * M_PI);
        setColour(cr, hex(0x101010));
        cairo_fill(cr);
    }
    for (int s = -1; s <= 1; s += 2) {
        // two teeth
        cairo_move_to(cr, cx + s * 4, cy - 6);
        cairo_line_to(cr, cx + s * 10, cy - 6);
        cairo_line_to(cr, cx + s * 7, cy + 1);
        cairo_close_path(cr);
        setColour(cr, hex(0xfff8e0));
        cairo_fill(cr);
    }
    return c.image();
}

}  // namespace

// The track file, the layout and the pictures all come from the same Track, so the painted path,
// the log and the stump line up with the chain's route.
void genForest() {
    Track t = forestTrack();
    const Pt end = t.at(t.length());
    LayoutTrack track;
    track.file = "Levels\\Forest\\Track0.txt";
    // Goes with Track::fromKnots in forestTrack, so change the two together.
    track.knots = true;
    track.creature = kEater;
    track.cx = std::round(end.x);
    track.cy = std::round(end.y);
    saveTrack(track, t);
    // The range starts at the same kOverLog that logStretch uses, so the balls drawn over the log
    // are those on the stretch it carries. Rounding the length up keeps the track's very end
    // inside the range.
    LayoutPiece log{kLog, kLogX, kLogY, {{0, kOverLog, std::ceil(t.length())}}};
    saveText("Levels\\Forest\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {log}, {}, {}, 2, true}));
    savePicture(kBackground, background(t), true);
    savePicture(kLog, logPicture(t));
    savePicture(kEater, eater());
}

}  // namespace gen
