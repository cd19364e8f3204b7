// The Bobsled board: an ice run down a snowy slope among pines. Its middle
// stretch crosses the run twice on wooden trestle bridges; a footbridge
// spans the run near its start; a polar bear waits at the bottom.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Bobsled\\Background";
const char* const kCreature = "Levels\\Bobsled\\Eater";
const char* const kTrackFile = "Levels\\Bobsled\\Track0.txt";
const char* const kBridges[3] = {"Levels\\Bobsled\\Bridge1", "Levels\\Bobsled\\Bridge2", "Levels\\Bobsled\\Bridge3"};
const char* const kPine = "Levels\\Bobsled\\Pine";

// In along the slope, round the top right, straight down across the run
// twice (on the bridges), round the bottom and back across under them to
// the bear.
const std::vector<Pt> kKnots = {{-50, 214}, {150, 206}, {350, 216}, {560, 206}, {680, 180}, {700, 118},
                                {630, 90},  {520, 96},  {430, 110}, {400, 180}, {398, 290}, {400, 380},
                                {430, 440}, {540, 456}, {660, 446}, {712, 400}, {660, 362}, {540, 360},
                                {400, 366}, {260, 356}, {160, 372}, {96, 414}};

// The stretch that runs over the two trestle bridges; all others run under.
constexpr double kOverFrom = 1000, kOverTo = 1500;
constexpr double kDeckHalf = 100;
// The footbridge spans the run at this distance.
constexpr double kFootbridgeAt = 260;

const GrooveStyle kIce{hex(0xf6fbff), hex(0xaec4dc), hex(0x6aa0d0), hex(0xeaf8ff), 52, 0.14};

constexpr int kBearW = 110, kBearH = 100;
constexpr double kBearMouthX = 55, kBearMouthY = 64;

void pineTree(cairo_t* cr, double x, double base, double h, double alpha) {
    cairo_rectangle(cr, x - h * 0.04, base - h * 0.12, h * 0.08, h * 0.12);
    cairo_set_source_rgba(cr, 0.35, 0.22, 0.12, alpha);
    cairo_fill(cr);
    for (int tier = 0; tier < 3; ++tier) {
        double top = base - h * (0.45 + tier * 0.27), bot = base - h * (0.1 + tier * 0.25), w = h * (0.42 - tier * 0.1);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w, bot);
        cairo_line_to(cr, x - w, bot);
        cairo_close_path(cr);
        linearV(cr, top, bot, hex(0x2f6a48), hex(0x18402c), alpha, alpha);
        cairo_fill(cr);
        // snow on the boughs
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w * 0.5, (top + bot) / 2);
        cairo_line_to(cr, x + w * 0.2, (top + bot) / 2 - 3);
        cairo_line_to(cr, x - w * 0.3, (top + bot) / 2 + 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.95, 0.98, 1, alpha * 0.9);
        cairo_fill(cr);
    }
}

Image background(const Track& t, const Pt& hole) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    linearV(cr, 0, 180, hex(0x8ec4f0), hex(0xdcefff));
    cairo_paint(cr);
    // far mountains
    cairo_move_to(cr, 0, 150);
    const double peaks[][2] = {{90, 60},  {180, 120}, {300, 40}, {420, 130},
                               {540, 50}, {660, 110}, {760, 70}, {800, 100}};
    for (const auto& p : peaks) cairo_line_to(cr, p[0], p[1]);
    cairo_line_to(cr, 800, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    linearV(cr, 40, 200, hex(0xb8cde8), hex(0xe8f2fc));
    cairo_fill(cr);
    // the snowy slope with soft drifts
    Rng rng(9606);
    for (int i = 0; i < 5; ++i) {
        double y = 140 + i * 90, ph = rng.range(0, 6);
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= 800; x += 10) cairo_line_to(cr, x, y + std::sin(x * 0.008 + ph) * 24);
        cairo_line_to(cr, 800, 600);
        cairo_line_to(cr, 0, 600);
        cairo_close_path(cr);
        linearV(cr, y - 20, y + 120, hex(0xffffff), hex(0xd4e4f4), 0.95, 0.95);
        cairo_fill(cr);
    }
    // small pines dotted about, kept off the run
    for (int i = 0, n = 0; i < 800 && n < 22; ++i) {
        double x = rng.range(10, 790), y = rng.range(150, 595), h = rng.range(30, 60);
        if (!clearOfTracks({&t}, x, y - h * 0.5, h * 0.45, {{hole.x, hole.y, 70}})) continue;
        pineTree(cr, x, y, h, 1);
        ++n;
    }
    // the run: banked ice with a packed snow lip
    groove(cr, t, 0, t.length(), kIce);
    for (double d = 0; d < t.length(); d += 3) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        for (int s = -1; s <= 1; s += 2) {
            cairo_arc(cr, p.x + std::cos(a) * 25 * s, p.y + std::sin(a) * 25 * s, 1.2, 0, 2 * M_PI);
        }
    }
    cairo_set_source_rgba(cr, 0.55, 0.7, 0.88, 0.5);
    cairo_fill(cr);
    pit(cr, hole.x, hole.y, 30, hex(0x0a1a30));
    // falling snow
    for (int i = 0; i < 120; ++i) {
        cairo_arc(cr, rng.range(0, 800), rng.range(0, 600), rng.range(1, 2.6), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    return c.image();
}

// A wooden trestle carrying [dOver - kDeckHalf, dOver + kDeckHalf] with an
// ice run on top; the picture's top-left corner is (ox, oy).
Image trestle(const Track& t, double dOver, double ox, double oy, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double d0 = dOver - kDeckHalf, d1 = dOver + kDeckHalf;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    t.addPath(cr, d0 + 6, d1 - 6, ox - 7, oy - 9);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.35, 0.3);
    cairo_set_line_width(cr, 84);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, ox, oy);
    cairo_set_source_rgb(cr, 0.33, 0.2, 0.1);
    cairo_set_line_width(cr, 80);
    cairo_stroke(cr);
    t.addPath(cr, d0 + 2, d1 - 2, ox, oy);
    cairo_set_source_rgb(cr, 0.62, 0.42, 0.24);
    cairo_set_line_width(cr, 74);
    cairo_stroke(cr);
    for (double d = d0 + 6; d < d1 - 3; d += 10) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        cairo_move_to(cr, p.x - ox - std::cos(a) * 36, p.y - oy - std::sin(a) * 36);
        cairo_line_to(cr, p.x - ox + std::cos(a) * 36, p.y - oy + std::sin(a) * 36);
    }
    cairo_set_source_rgba(cr, 0.3, 0.16, 0.06, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    groove(cr, t, d0, d1, GrooveStyle{kIce.rim, kIce.rimShade, kIce.channel, kIce.channelLight, 52, 0}, ox, oy);
    // snow heaped on the rails
    for (int s = -1; s <= 1; s += 2) {
        bool first = true;
        for (double d = d0 + 2; d <= d1 - 2; d += 2) {
            Pt p = t.at(d);
            double a = t.angleAt(d) + M_PI / 2;
            double x = p.x - ox + std::cos(a) * 34 * s, y = p.y - oy + std::sin(a) * 34 * s;
            if (first) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_set_source_rgb(cr, 0.97, 0.99, 1);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
    return c.image();
}

// A narrow plank footbridge across the run at distance d, with rope rails
// and snow on its planks; centred in its picture.
Image footbridge(const Track& t, double d, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double a = t.angleAt(d) + M_PI / 2;
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, a);
    // shadow, planks, snow, posts
    cairo_rectangle(cr, -50, -8, 100, 22);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.35, 0.3);
    cairo_fill(cr);
    cairo_rectangle(cr, -48, -12, 96, 22);
    cairo_set_source_rgb(cr, 0.55, 0.36, 0.18);
    cairo_fill(cr);
    for (double x = -44; x < 48; x += 8) {
        cairo_move_to(cr, x, -12);
        cairo_line_to(cr, x, 10);
    }
    cairo_set_source_rgba(cr, 0.3, 0.16, 0.06, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_rectangle(cr, -46, -12, 92, 6);
    cairo_set_source_rgb(cr, 0.97, 0.99, 1);
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2)
        for (int e = -1; e <= 1; e += 2) {
            cairo_rectangle(cr, s * 46 - 4, e * 11 - 4, 8, 8);
            cairo_set_source_rgb(cr, 0.35, 0.2, 0.1);
            cairo_fill(cr);
        }
    return c.image();
}

Image pines(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    pineTree(cr, w * 0.3, h, h * 0.95, 1);
    pineTree(cr, w * 0.72, h, h * 0.7, 1);
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h - 6);
    cairo_scale(cr, 1, 0.25);
    cairo_arc(cr, 0, 0, w * 0.48, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    return c.image();
}

// A polar bear's head with its mouth open on the hole.
Image creature() {
    Canvas c(kBearW, kBearH);
    cairo_t* cr = c.cr();
    const double cx = kBearW / 2.0;
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 34, 22, 13, 0, 2 * M_PI);
        setColour(cr, hex(0xe8eef4));
        cairo_fill(cr);
        cairo_arc(cr, cx + s * 34, 23, 7, 0, 2 * M_PI);
        setColour(cr, hex(0xb0b8c8));
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, 54);
    cairo_scale(cr, 1.1, 0.95);
    cairo_arc(cr, 0, 0, 44, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* head = cairo_pattern_create_radial(cx - 14, 36, 5, cx, 54, 50);
    cairo_pattern_add_color_stop_rgb(head, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(head, 1, 0.78, 0.84, 0.92);
    cairo_set_source(cr, head);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 17, 42, 5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
        cairo_fill(cr);
        cairo_arc(cr, cx + s * 17 - 1.5, 40.5, 1.6, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    // muzzle, nose and the open mouth
    cairo_save(cr);
    cairo_translate(cr, kBearMouthX, kBearMouthY - 2);
    cairo_scale(cr, 1.3, 1);
    cairo_arc(cr, 0, 0, 22, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0xf4f0e8));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kBearMouthX, kBearMouthY + 4);
    cairo_scale(cr, 1.2, 1);
    cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.6, 0.15, 0.25);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kBearMouthX, kBearMouthY + 5);
    cairo_scale(cr, 1.2, 1);
    cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.1, 0.02, 0.05);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kBearMouthX, kBearMouthY - 14);
    cairo_scale(cr, 1.4, 1);
    cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.12);
    cairo_fill(cr);
    return c.image();
}

// The pair of distances where the track crosses itself closest to the
// stretch [o0, o1] (dOver) and outside it (dUnder).
void crossing(const Track& t, double o0, double o1, double near, double& dOver, double& dUnder) {
    double best = 1e9;
    for (double o = o0; o <= o1; o += 2)
        for (double u = 0; u <= t.length(); u += 2) {
            if (u >= kOverFrom - 50 && u <= kOverTo + 50) continue;
            if ((u < kOverFrom) != (near < kOverFrom)) continue;
            Pt a = t.at(o), b = t.at(u);
            double dd = std::hypot(a.x - b.x, a.y - b.y);
            if (dd < best) {
                best = dd;
                dOver = o;
                dUnder = u;
            }
        }
}

}  // namespace

void genBobsled() {
    const Track t = Track::fromKnots(kKnots);
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, true, {}, {}, kCreature, 0, 0};
    track.cx = hole.x - (kBearMouthX - kBearW / 2.0);
    track.cy = hole.y - (kBearMouthY - kBearH / 2.0);
    saveTrack(track, t);
    // the two trestles: where the middle stretch crosses the earlier run and
    // the later run
    const int kW = 250, kH = 250;
    BoardSpec spec{kBackground, {track}, {}, {}, {}, 1, true};
    for (int b = 0; b < 2; ++b) {
        double over = 0, under = 0;
        crossing(t, kOverFrom + 100, kOverTo - 100, b == 0 ? 0 : kOverTo + 1, over, under);
        Pt p = t.at(under);
        LayoutPiece piece{kBridges[b], std::round(p.x - kW / 2.0), std::round(p.y - kH / 2.0), {}};
        savePicture(kBridges[b], trestle(t, over, piece.x, piece.y, kW, kH));
        spec.pieces.push_back(piece);
    }
    spec.pieces[1].above = {{0, kOverFrom, kOverTo}};
    const Pt foot = t.at(kFootbridgeAt);
    spec.pieces.push_back({kBridges[2], std::round(foot.x - 60), std::round(foot.y - 60), {}});
    savePicture(kBridges[2], footbridge(t, kFootbridgeAt, 120, 120));
    // pines in the corner left of the bear, clear of the run
    spec.pieces.push_back({kPine, 4, 440, {}});
    savePicture(kPine, pines(90, 110));
    saveText("Levels\\Bobsled\\Layout", ".xml", layoutText(spec));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
