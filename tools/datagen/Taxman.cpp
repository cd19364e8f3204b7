// The Taxman board: a green ledger sheet on the tax collector's desk. The
// track is the S of a dollar sign, dealt in at the top right by the
// collector's hand (a piece drawn over the balls), and ends in the mouth of
// the collector himself, green eyeshade and all.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>
#include <cstdio>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Taxman\\Background";
const char* const kCreature = "Levels\\Taxman\\Enemy";
const char* const kHand = "Levels\\Taxman\\Hand";
const char* const kTrackFile = "Levels\\Taxman\\Track0.txt";

// Three bowed rows joined by half turns: the top one leftwards, the middle
// one back, the bottom one leftwards again, curling up at its end.
constexpr double kR = 86, kL = 104, kRx = 650, kY = 98;

std::vector<Pt> taxmanKnots() {
    std::vector<Pt> k = {{800, -80}, {752, 38}};
    auto row = [&](Pt a, Pt b, double bow, int n, int from, int to) {
        for (int i = from; i <= to; ++i) {
            const double t = double(i) / n;
            k.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t - bow * std::sin(M_PI * t)});
        }
    };
    auto arc = [&](Pt c, double a0, double a1, int n) {
        for (int i = 0; i <= n; ++i) {
            const double a = a0 + (a1 - a0) * i / n;
            k.push_back({c.x + kR * std::cos(a), c.y + kR * std::sin(a)});
        }
    };
    row({kRx, kY}, {kL, kY}, 16, 5, 0, 4);
    arc({kL, kY + kR}, -M_PI / 2, -3 * M_PI / 2, 4);
    row({kL, kY + 2 * kR}, {kRx, kY + 2 * kR}, -18, 5, 1, 4);
    arc({kRx, kY + 3 * kR}, -M_PI / 2, M_PI / 2, 4);
    row({kRx, kY + 4 * kR}, {240, kY + 4 * kR}, 18, 4, 1, 3);
    k.push_back({200, kY + 4 * kR});
    k.push_back({118, kY + 4 * kR - 14});
    k.push_back({74, kY + 4 * kR - 56});
    return k;
}

// The hand's picture and where it lies (top-left corner).
constexpr int kHandW = 250, kHandH = 190;
constexpr double kHandX = 550, kHandY = 0;

constexpr int kW = 116, kH = 120;
constexpr double kMouthX = 58, kMouthY = 84;

// A gold coin seen from above at a slant (an ellipse with a rim).
void coin(cairo_t* cr, double x, double y, double r) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.42);
    cairo_arc(cr, 0, 3 / 0.42, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.55, 0.38, 0.05);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(-r, -r, r, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.92, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.6, 0.12);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, 0, 0, r * 0.75, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.6, 0.4, 0.05, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void coinStack(cairo_t* cr, double x, double y, int n, double r) {
    for (int i = 0; i < n; ++i) coin(cr, x, y - i * 5, r);
}

// The red rubber stamp's mark.
void stamp(cairo_t* cr, double x, double y, double rot, const char* word) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    roundRect(cr, -62, -24, 124, 48, 8);
    cairo_set_source_rgba(cr, 0.8, 0.1, 0.12, 0.5);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    TextStyle ink;
    ink.face = Face::Black;
    ink.size = 30;
    ink.top = ink.bottom = hex(0xd02030);
    drawText(cr, word, 0, 0, Align::Centre, ink);
    cairo_restore(cr);
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    // the ledger sheet: pale green paper, ruled rows, column rules
    cairo_set_source_rgb(cr, 0.88, 0.94, 0.82);
    cairo_paint(cr);
    for (int y = 14; y < 600; y += 22) {
        cairo_rectangle(cr, 0, y, 800, 1.2);
    }
    cairo_set_source_rgba(cr, 0.35, 0.6, 0.4, 0.45);
    cairo_fill(cr);
    for (double x : {300.0, 470.0, 610.0, 700.0}) {
        cairo_rectangle(cr, x, 0, 1.2, 600);
        cairo_rectangle(cr, x + 4, 0, 1.2, 600);
    }
    cairo_set_source_rgba(cr, 0.3, 0.55, 0.35, 0.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 150, 0, 1.5, 600);
    cairo_rectangle(cr, 155, 0, 1.5, 600);
    cairo_set_source_rgba(cr, 0.85, 0.25, 0.25, 0.6);
    cairo_fill(cr);
    // the dollar sign's bar through the S, faint behind the track
    for (double x : {382.0, 418.0}) {
        cairo_rectangle(cr, x - 9, 30, 18, 470);
    }
    cairo_set_source_rgba(cr, 0.2, 0.5, 0.28, 0.16);
    cairo_fill(cr);
    // entries in the columns, written where the track leaves room
    Rng rng(2020);
    TextStyle pen;
    pen.face = Face::SansBold;
    pen.size = 13;
    pen.top = pen.bottom = hex(0x28406a);
    const double columns[4] = {296, 466, 606, 696};
    for (int row = 0; row < 27; ++row) {
        const double y = 25 + row * 22;
        for (double x : columns) {
            if (!clearOfTracks({&t}, x - 40, y, 10, {{hole.x, hole.y, 70}})) continue;
            if (!clearOfTracks({&t}, x - 10, y, 10)) continue;
            char text[32];
            std::snprintf(text, sizeof text, "%d,%03d.%02d", rng.below(9) + 1, rng.below(1000), rng.below(100));
            pen.top = pen.bottom = rng.below(7) == 0 ? hex(0xb02028) : hex(0x28406a);
            drawText(cr, text, x - 6, y, Align::Right, pen);
        }
    }
    // stamps and coin stacks in the open bands between the rows
    stamp(cr, 250, 186, -0.18, "TAX");
    stamp(cr, 560, 356, 0.12, "PAID");
    coinStack(cr, 500, 196, 6, 20);
    coinStack(cr, 545, 206, 4, 20);
    coinStack(cr, 250, 366, 5, 20);
    coinStack(cr, 300, 372, 3, 20);
    // the track: a channel of bank green rimmed with gold
    const GrooveStyle bank{hex(0xf0c858), hex(0xa07818), hex(0x1c5430), hex(0x6ac088), 62, 0.3};
    groove(cr, t, 0, t.length(), bank);
    // gold studs along the rim
    for (double d = 20; d < t.length(); d += 40) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        for (int s = -1; s <= 1; s += 2) {
            cairo_arc(cr, p.x + std::cos(a) * 27 * s, p.y + std::sin(a) * 27 * s, 2.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 0.96, 0.7, 0.9);
            cairo_fill(cr);
        }
    }
    pit(cr, hole.x, hole.y, 30, hex(0x0a2010));
    // the desk's dark wood showing at the sheet's edges
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_rectangle(cr, 6, 6, 788, 588);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0.3, 0.16, 0.07);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    return c.image();
}

// The collector's hand in a pinstriped sleeve, reaching in from the top
// right corner, palm down, fingers a little spread over the track's entry.
Image hand() {
    Canvas c(kHandW, kHandH);
    cairo_t* cr = c.cr();
    // the arm runs from off the corner towards the lower left
    const double wristX = 212, wristY = 34, dir = std::atan2(52.0, -120.0);
    cairo_save(cr);
    cairo_translate(cr, wristX, wristY);
    cairo_rotate(cr, dir);
    cairo_scale(cr, 1.3, 1.3);
    // a soft shadow on the sheet below the hand
    cairo_save(cr);
    cairo_translate(cr, 34, 8);
    cairo_scale(cr, 1.4, 0.75);
    cairo_arc(cr, 0, 0, 40, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0.1, 0, 0.18);
    cairo_fill(cr);
    // sleeve, off towards the corner
    cairo_rectangle(cr, -190, -36, 170, 72);
    cairo_pattern_t* cloth = cairo_pattern_create_linear(0, -36, 0, 36);
    cairo_pattern_add_color_stop_rgb(cloth, 0, 0.32, 0.33, 0.4);
    cairo_pattern_add_color_stop_rgb(cloth, 1, 0.14, 0.15, 0.2);
    cairo_set_source(cr, cloth);
    cairo_fill(cr);
    cairo_pattern_destroy(cloth);
    for (int i = -3; i <= 3; ++i) cairo_rectangle(cr, -190, i * 10 - 0.5, 170, 1);
    cairo_set_source_rgba(cr, 0.85, 0.87, 0.95, 0.35);
    cairo_fill(cr);
    // white cuff with a gold link
    roundRect(cr, -26, -31, 22, 62, 5);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.65);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, -15, 18, 4.5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
    cairo_fill(cr);
    // skin, shaded across the hand
    const Rgb skin = hex(0xf4c8a0), edge = hex(0x9a5e3a);
    auto fill = [&]() {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -34, 0, 34);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.88, 0.74);
        cairo_pattern_add_color_stop_rgb(p, 1, skin.r * 0.85, skin.g * 0.78, skin.b * 0.72);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColour(cr, edge);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    };
    // thumb along the upper side, then four fingers, then the back of the hand
    cairo_save(cr);
    cairo_translate(cr, 12, -22);
    cairo_rotate(cr, -0.55);
    roundRect(cr, 0, -8, 46, 16, 8);
    cairo_restore(cr);
    fill();
    const double fingers[4][4] = {{-19, 46, 13, -0.1}, {-6, 55, 14, -0.03}, {7, 52, 14, 0.04}, {19, 42, 12, 0.12}};
    for (const auto& f : fingers) {
        cairo_save(cr);
        cairo_translate(cr, 50, f[0]);
        cairo_rotate(cr, f[3]);
        roundRect(cr, -6, -f[2] / 2, f[1] + 6, f[2], f[2] / 2);
        cairo_restore(cr);
        fill();
        // a fingernail at the tip
        cairo_save(cr);
        cairo_translate(cr, 50, f[0]);
        cairo_rotate(cr, f[3]);
        roundRect(cr, f[1] - 12, -f[2] / 2 + 3, 10, f[2] - 6, 3);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 0.92, 0.88, 0.9);
        cairo_fill(cr);
    }
    cairo_move_to(cr, -6, -27);
    cairo_curve_to(cr, 20, -31, 46, -28, 58, -24);
    cairo_line_to(cr, 58, 25);
    cairo_curve_to(cr, 40, 29, 20, 31, -6, 27);
    cairo_close_path(cr);
    fill();
    // knuckles and a gold ring
    for (const auto& f : fingers) {
        cairo_arc(cr, 52, f[0], 3, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 0.35);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 50, 7);
    cairo_rotate(cr, 0.04);
    cairo_rectangle(cr, 14, -8, 6, 16);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
    cairo_fill(cr);
    cairo_restore(cr);
    return c.image();
}

// The tax collector's head: bald crown under a green eyeshade, round
// spectacles, a bristling moustache and a mouth wide open over the hole.
Image creature() {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    const double cx = kW / 2.0;
    // ears
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 46, 66, 11, 0, 2 * M_PI);
        setColour(cr, hex(0xe8a880));
        cairo_fill(cr);
    }
    // face
    cairo_save(cr);
    cairo_translate(cr, cx, 66);
    cairo_scale(cr, 1, 1.1);
    cairo_arc(cr, 0, 0, 46, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* face = cairo_pattern_create_radial(cx - 14, 46, 6, cx, 66, 52);
    cairo_pattern_add_color_stop_rgb(face, 0, 1, 0.86, 0.72);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.86, 0.6, 0.45);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // the green eyeshade: a band and a translucent brim
    cairo_rectangle(cr, cx - 46, 22, 92, 8);
    setColour(cr, hex(0x2a6a3a));
    cairo_fill(cr);
    cairo_move_to(cr, cx - 54, 30);
    cairo_curve_to(cr, cx - 30, 46, cx + 30, 46, cx + 54, 30);
    cairo_line_to(cr, cx + 46, 26);
    cairo_line_to(cr, cx - 46, 26);
    cairo_close_path(cr);
    setColour(cr, hex(0x3ac060), 0.75);
    cairo_fill(cr);
    // spectacles and the eyes behind them
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * 18, ey = 54;
        cairo_arc(cr, ex, ey, 12, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.15, 0.12, 0.1);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_arc(cr, ex + s * 1.5, ey + 2, 4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.08, 0.06);
        cairo_fill(cr);
        // stern brows
        cairo_move_to(cr, ex - 10, ey - 16 - s * 3);
        cairo_line_to(cr, ex + 10, ey - 16 + s * 3);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, cx - 6, 54);
    cairo_line_to(cr, cx + 6, 54);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // open mouth over the hole
    cairo_save(cr);
    cairo_translate(cr, kMouthX, kMouthY);
    cairo_scale(cr, 1.3, 1);
    cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.6, 0.15, 0.15);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kMouthX, kMouthY + 1);
    cairo_scale(cr, 1.3, 1);
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.1, 0.02, 0.02);
    cairo_fill(cr);
    // moustache over the upper lip
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx, 70);
        cairo_curve_to(cr, cx + s * 10, 62, cx + s * 26, 64, cx + s * 30, 74);
        cairo_curve_to(cr, cx + s * 22, 70, cx + s * 10, 74, cx, 74);
        cairo_close_path(cr);
    }
    setColour(cr, hex(0x5a4030));
    cairo_fill(cr);
    return c.image();
}

}  // namespace

void genTaxman() {
    const Track t(taxmanKnots());
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, 0, 0};
    track.cx = hole.x - (kMouthX - kW / 2.0);
    track.cy = hole.y - (kMouthY - kH / 2.0);
    // The hand lies over every ball (it has no stretch drawn above it) and
    // hides the entry: the stretch under its opaque part, pulled in a
    // little at both ends, is covered so that no hidden ball can be hit.
    const Image handPicture = hand();
    double first = -1, last = -1;
    for (double d = 0; d <= t.length(); d += 1) {
        const Pt p = t.at(d);
        const int x = int(p.x - kHandX), y = int(p.y - kHandY);
        const bool under = x >= 1 && y >= 1 && x < kHandW - 1 && y < kHandH - 1 && handPicture.at(x, y)[3] >= 230;
        if (under && first < 0) first = d;
        if (under) last = d;
        if (!under && first >= 0) break;
    }
    if (first >= 0) track.covered.push_back({std::ceil(first + 2), std::floor(last - 2)});
    saveTrack(track, t);
    LayoutPiece handPiece{kHand, kHandX, kHandY, {}};
    track.fuseOffset = 3;
    saveText("Levels\\Taxman\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {handPiece}, {}, {}, 2, true}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kHand, handPicture);
    savePicture(kCreature, creature());
}

}  // namespace gen
