// The Beach board: sea above a sunny beach, a sandbar lane for the chain that
// comes in from the sea under a boardwalk, loops round the bay past an inner
// tube and comes back over the boardwalk to a crab on the sand.
#include "BoardArt.h"
#include "BoardData.h"
#include "Gen.h"
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gen {

namespace {

// genBeach uses these names twice, once in the layout text and once as the name a picture is saved
// under. Change them here rather than at one of those uses, or the layout will ask for a picture
// that was saved elsewhere.
const char* const kBackground = "Levels\\Beach\\Background";
const char* const kBridge = "Levels\\Beach\\Bridge";
const char* const kTube = "Levels\\Beach\\InnerTube";
const char* const kEnemy = "Levels\\Beach\\Enemy";
// Balls from here on are drawn over the boardwalk; earlier ones under it.
constexpr double kOverBridge = 1415;
// The boardwalk reaches this far along the later track either side of the
// crossing, and this far across it.
constexpr double kDeckHalfLength = 86, kDeckHalfWidth = 46;
// Where the inner tube floats (track distance of its centre).
constexpr double kTubeAt = 1000;
// The ring has an outer radius of 46 and its shadow lies 6 lower, so the shadow ends at 52 + 6 +
// 46 = 104, exactly on the picture's edge. A larger ring or shadow needs a larger size here.
constexpr int kTubeSize = 104;

// The point (560, 332) is listed twice, once on the way in and once on the way back, and that is
// what makes the track cross itself. Moving points changes distances along the track, so
// kOverBridge and kTubeAt must be checked again afterwards.
Track beachTrack() {
    // In from the top, round the bay and back over the boardwalk to the crab.
    return Track({{735, -50}, {730, 120}, {712, 255}, {650, 325}, {560, 332}, {420, 330}, {260, 315},
                  {130, 250}, {110, 150}, {220, 80},  {420, 72},  {570, 82},  {650, 140}, {645, 215},
                  {600, 270}, {560, 332}, {525, 400}, {420, 450}, {250, 455}, {100, 400}});
}

// The later pass over the crossing: the distance on the later stretch
// nearest the early stretch.
double crossing(const Track& t) {
    // If the track is no longer than kOverBridge, the search does not run and kOverBridge itself
    // is the answer.
    double best = 1e9, at = kOverBridge;
    for (double d = kOverBridge; d < t.length(); d += 1) {
        Pt p = t.at(d);
        // The early stretch stops 200 short of kOverBridge. Without that gap the points just
        // before kOverBridge would be next to the first later point and would win, though the
        // track does not cross there.
        for (double e = 0; e < kOverBridge - 200; e += 2) {
            Pt q = t.at(e);
            double dd = std::hypot(p.x - q.x, p.y - q.y);
            // The strict comparison keeps the first of several equally near distances.
            if (dd < best) {
                best = dd;
                at = d;
            }
        }
        // Less than one pixel apart is close enough, so the rest of the track is not scanned. When
        // the samples never come that close, the nearest pair found still gives the result.
        if (best < 1) break;
    }
    return at;
}

// Y grows downwards, so larger values put the waterline lower. The two waves together move it by
// at most 38, which keeps it between 302 and 378; at x = 0 it is 340 + 0 + 12 * sin(1), about 350.
// Sea, foam and the places for things on the sand follow this one curve.
double shoreY(double x) { return 340 + 26 * std::sin(x * 0.012) + 12 * std::sin(x * 0.031 + 1); }

// Sea and sand are computed pixel by pixel, then the rest is drawn over them from back to front.
// The lane goes on before the hole, and the objects on the sand come last.
Image background(const Track& t) {
    Image img(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            double s = shoreY(x);
            Rgb c;
            if (y < s) {
                // the sea: deep blue far out, turquoise in the shallows, glints
                double depth = std::clamp((s - y) / 300.0, 0.0, 1.0);
                // Depth is 0 at the waterline and 1 from 300 pixels above it. The power of 0.7
                // darkens the water quickly near the shore: a depth of 0.1 already gives a blend
                // of about 0.2.
                c = mix(hex(0x5fe0d8), hex(0x1a78c8), std::pow(depth, 0.7));
                double g = std::sin(x * 0.05 + std::sin(y * 0.09) * 2) * std::sin(y * 0.11 + x * 0.01);
                // The negative half is cut off first, because an even power would turn it into
                // glints as well. The sixth power leaves just the peaks: a value of 0.5 shrinks to
                // about 0.016.
                c = mix(c, hex(0xffffff), std::pow(std::max(0.0, g), 6) * 0.5);
            } else {
                // the sand: wet and darker at the waterline
                double wet = std::clamp(1 - (y - s) / 40.0, 0.0, 1.0);
                double grain = std::sin(x * 1.7 + y * 0.9) * std::sin(x * 0.7 - y * 1.3);
                // Wetness falls from 1 at the waterline to 0 forty pixels below it, so 20 pixels
                // down the darker colour has a share of 0.5 * 0.8 = 0.4.
                c = mix(hex(0xf2d9a0), hex(0xc8a868), wet * 0.8);
                // The grain runs from -1 to 1 and is moved to 0 to 1 before it is scaled, so it
                // tints the sand by 12 percent at most.
                c = mix(c, hex(0xb89a60), (grain * 0.5 + 0.5) * 0.12);
            }
            uint8_t* p = img.at(x, y);
            // The clamp must come before the conversion, since a double outside the range of
            // uint8_t has no defined result.
            p[0] = uint8_t(std::clamp(c.r, 0.0, 1.0) * 255);
            p[1] = uint8_t(std::clamp(c.g, 0.0, 1.0) * 255);
            p[2] = uint8_t(std::clamp(c.b, 0.0, 1.0) * 255);
            p[3] = 255;
        }
    Canvas c(800, 600);
    c.put(img, 0, 0);
    cairo_t* cr = c.cr();
    // The seed is fixed, so the scatter repeats from run to run. Rejected tries use up numbers
    // too, so changing a limit or adding a draw moves whatever is placed after it.
    Rng rng(1415);
    // foam along the shore
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 0, shoreY(0) - k * 9);
        // The three lines step 9 pixels out to sea, getting thinner and fainter: opacity 0.75,
        // 0.5, 0.25 and width 5, 4, 3. Adding k to the phase keeps their ripples from lining up.
        for (int x = 4; x <= 800; x += 4) cairo_line_to(cr, x, shoreY(x) - k * 9 + 3 * std::sin(x * 0.08 + k));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.75 - k * 0.25);
        cairo_set_line_width(cr, 5 - k);
        cairo_stroke(cr);
    }
    // wave crests out at sea
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(0, 800), y = rng.range(40, 280);
        if (y > shoreY(x) - 20) continue;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 8, y - 5, x + 18, y - 5, x + 26, y);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // the sandbar lane the chain rolls in
    const double L = t.length();
    // The bands are listed from 72 wide down to 38, so painting them in this order leaves a rim of
    // the wider ones showing. The small offsets put a shadow at one side and light at the other.
    grooveBands(cr, t, 0, L,
                {{72, -3, -5, hex(0x0a3050), 0.25},
                 {66, 0, 0, hex(0xf6e2b0)},
                 {56, 1.5, 1.5, hex(0x9a7440)},
                 {50, 0, 0, hex(0xc4a26a)},
                 {38, -2, -2, hex(0xd6b880)}});
    Pt end = t.at(L);
    // The gradient is fully transparent at radius 40, the same radius as the circle filled with
    // it, so the hole has no visible edge.
    cairo_pattern_t* hole = cairo_pattern_create_radial(end.x, end.y, 4, end.x, end.y, 40);
    cairo_pattern_add_color_stop_rgba(hole, 0, 0.2, 0.12, 0.04, 1);
    cairo_pattern_add_color_stop_rgba(hole, 1, 0.6, 0.45, 0.2, 0);
    cairo_set_source(cr, hole);
    cairo_arc(cr, end.x, end.y, 40, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up just the one made here.
    cairo_pattern_destroy(hole);
    // on the sand: a striped umbrella, a towel, shells and starfish
    auto onSand = [&](double x, double y, double r) {
        // The spot must be at least 20 below the waterline, off the lane and away from the crab.
        // The 36 is half the widest lane band (72), so an object of radius r does not touch the
        // lane.
        return y > shoreY(x) + 20 && clearOfTrack(t, x, y, r + 36) && std::hypot(x - end.x, y - end.y) > r + 60;
    };
    // One umbrella is wanted, and the first spot that fits ends the loop. If 400 tries all fail,
    // the board simply has none.
    for (int i = 0; i < 400; ++i) {
        double x = rng.range(560, 780), y = rng.range(420, 560);
        if (!onSand(x, y, 56)) continue;
        cairo_save(cr);
        // The towel lies to the left of the umbrella's centre and is painted first, so the
        // umbrella, 52 in radius, covers its near end.
        cairo_translate(cr, x - 60, y + 10);
        cairo_rotate(cr, -0.3);
        cairo_rectangle(cr, -34, -20, 68, 40);
        setColour(cr, hex(0xff5a7a));
        cairo_fill(cr);
        for (int s = -30; s < 34; s += 12) cairo_rectangle(cr, s, -20, 5, 40);
        setColour(cr, hex(0xffffff), 0.85);
        cairo_fill(cr);
        cairo_restore(cr);
        for (int k = 0; k < 8; ++k) {
            // Starting at the centre makes the arc add a straight edge out to the rim, and closing
            // the path brings it back, which gives a 45 degree wedge.
            cairo_move_to(cr, x, y);
            cairo_arc(cr, x, y, 52, k * M_PI / 4, (k + 1) * M_PI / 4);
            cairo_close_path(cr);
            setColour(cr, hex(k % 2 ? 0xffffff : 0x2a9af0));
            cairo_fill(cr);
        }
        cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
        setColour(cr, hex(0xffd040));
        cairo_fill(cr);
        break;
    }
    // The counter n rises just for placed objects, while i limits the tries. With a full set of
    // 12, the values 0, 3, 6 and 9 become starfish and the other eight become shells.
    for (int i = 0, n = 0; i < 600 && n < 12; ++i) {
        double x = rng.range(10, 790), y = rng.range(300, 590);
        if (!onSand(x, y, 12)) continue;
        if (n % 3 == 0) {
            starPath(cr, x, y, 12, 5, 5, rng.range(0, 1));
            linearV(cr, y - 12, y + 12, hex(0xffa050), hex(0xe0502a));
            cairo_fill(cr);
        } else {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.range(0, 2 * M_PI));
            cairo_move_to(cr, 0, 6);
            // With y pointing down, these angles pass over the top, so the shell is a fan with its
            // hinge at (0, 6).
            cairo_arc(cr, 0, 0, 9, M_PI * 1.1, M_PI * 1.9);
            cairo_close_path(cr);
            setColour(cr, hex(n % 2 ? 0xfff0e0 : 0xffc8c0));
            cairo_fill_preserve(cr);
            setColour(cr, hex(0xb08070));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        ++n;
    }
    return c.image();
}

// The boardwalk across the crossing, laid along the later track. Its
// top-left corner goes to `x`, `y`.
Image bridge(const Track& t, double& x, double& y) {
    // The deck is measured from the crossing as found on the track, so it follows when the points
    // of the track are moved.
    const double dc = crossing(t), d0 = dc - kDeckHalfLength, d1 = dc + kDeckHalfLength;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (double d = d0; d <= d1; d += 2) {
        Pt p = t.at(d);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The corner is rounded down to whole pixels and must be set before any drawing, because the
    // paths below subtract it to get from board to picture coordinates.
    x = std::floor(minX - kDeckHalfWidth - 8);
    y = std::floor(minY - kDeckHalfWidth - 8);
    // The margin at the left and top is 46 + 8 = 54. The sizes add 2 * 46 + 20 = 112 rather than
    // 108, and the 4 spare pixels make up for rounding the corner and the size down.
    const int W = int(maxX - minX + 2 * kDeckHalfWidth + 20), H = int(maxY - minY + 2 * kDeckHalfWidth + 20);
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // Round or square caps would push the ends of the wide strokes 46 pixels past the deck's
    // length.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Subtracting 5 and 7 more from the origin moves the shadow right and down.
    t.addPath(cr, d0 + 6, d1 - 6, x - 5, y - 7);
    cairo_set_source_rgba(cr, 0, 0.1, 0.2, 0.3);
    cairo_set_line_width(cr, kDeckHalfWidth * 2);
    cairo_stroke(cr);
    t.addPath(cr, d0, d1, x, y);
    setColour(cr, hex(0x6a4020));
    cairo_set_line_width(cr, kDeckHalfWidth * 2);
    cairo_stroke(cr);
    // This lighter stroke is 2 shorter at both ends and 3 narrower at both sides, so the dark one
    // below remains as an edge.
    t.addPath(cr, d0 + 2, d1 - 2, x, y);
    setColour(cr, hex(0xd8a870));
    cairo_set_line_width(cr, kDeckHalfWidth * 2 - 6);
    cairo_stroke(cr);
    // planks across the walk, weathered
    for (double d = d0 + 6; d < d1 - 3; d += 12) {
        Pt p = t.at(d);
        // A quarter turn from the direction of travel points across the deck, so the seams stay
        // square to the walk where it bends.
        double a = t.angleAt(d) + M_PI / 2;
        cairo_move_to(cr, p.x - x - std::cos(a) * kDeckHalfWidth, p.y - y - std::sin(a) * kDeckHalfWidth);
        cairo_line_to(cr, p.x - x + std::cos(a) * kDeckHalfWidth, p.y - y + std::sin(a) * kDeckHalfWidth);
    }
    cairo_set_source_rgba(cr, 0.4, 0.24, 0.1, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // rope rails on posts along both edges
    for (int s = -1; s <= 1; s += 2) {
        bool first = true;
        for (double d = d0 + 4; d <= d1 - 4; d += 2) {
            Pt p = t.at(d);
            double a = t.angleAt(d) + M_PI / 2;
            // The rail runs 5 inside the edge, 41 from the centre line; s picks the side.
            double px = p.x - x + std::cos(a) * (kDeckHalfWidth - 5) * s,
                   py = p.y - y + std::sin(a) * (kDeckHalfWidth - 5) * s;
            if (first) cairo_move_to(cr, px, py);
            else cairo_line_to(cr, px, py);
            first = false;
        }
        setColour(cr, hex(0xf0e0b0));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The deck is 172 long, so the step is 164 / 3, about 54.7, and the posts stand at 4,
        // 58.7, 113.3 and 168. The limit lies one past the last post so that rounding cannot drop
        // it.
        for (double d = d0 + 4; d <= d1 - 3; d += (d1 - d0 - 8) / 3) {
            Pt p = t.at(d);
            double a = t.angleAt(d) + M_PI / 2;
            cairo_arc(cr, p.x - x + std::cos(a) * (kDeckHalfWidth - 5) * s,
                      p.y - y + std::sin(a) * (kDeckHalfWidth - 5) * s, 5, 0, 2 * M_PI);
            setColour(cr, hex(0x5a3418));
            cairo_fill(cr);
        }
    }
    // the lane on the deck
    grooveBands(cr, t, d0, d1, {{50, 1.5, 1.5, hex(0x8a6030)}, {44, 0, 0, hex(0xb08a50)}}, x, y, false);
    return c.image();
}

Image innerTube() {
    const int S = kTubeSize;
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    const double cx = S / 2.0, cy = S / 2.0;
    // shadow on the water, then the ring with stripes and a shine
    cairo_arc(cr, cx + 4, cy + 6, 46, 0, 2 * M_PI);
    // Running the inner circle the other way cancels the winding there, so the fill leaves the
    // middle of the ring open.
    cairo_arc_negative(cr, cx + 4, cy + 6, 20, 2 * M_PI, 0);
    cairo_set_source_rgba(cr, 0, 0.15, 0.3, 0.3);
    cairo_fill(cr);
    for (int k = 0; k < 8; ++k) {
        cairo_arc(cr, cx, cy, 46, k * M_PI / 4, (k + 1) * M_PI / 4);
        cairo_arc_negative(cr, cx, cy, 20, (k + 1) * M_PI / 4, k * M_PI / 4);
        cairo_close_path(cr);
        setColour(cr, hex(k % 2 ? 0xffffff : 0xff4a5a));
        cairo_fill(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 20, cx, cy, 46);
    // Dark at both rims and clear at 45 percent of the way, about radius 32, which makes the flat
    // ring look round.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.3);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, 46, 0, 2 * M_PI);
    cairo_arc_negative(cr, cx, cy, 20, 2 * M_PI, 0);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Radius 33 is halfway between the rims at 20 and 46; the angles put the shine at the upper
    // left.
    cairo_arc(cr, cx, cy, 33, M_PI * 1.1, M_PI * 1.55);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return c.image();
}

Image enemy() {
    // a red crab with its claws up and its mouth wide open
    const int W = 130, H = 104;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const double cx = W / 2.0, cy = 60;
    const Rgb shell = hex(0xe8442a), dark = hex(0x8a1a0a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s = -1; s <= 1; s += 2) {
        // The three legs are gathered as separate lines in one path and stroked together after the
        // loop.
        for (int l = 0; l < 3; ++l) {
            cairo_move_to(cr, cx + s * 30, cy + 4 + l * 9);
            cairo_line_to(cr, cx + s * 50, cy + 10 + l * 12);
            cairo_line_to(cr, cx + s * 58, cy + 22 + l * 12);
        }
        setColour(cr, dark);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // arm and claw
        cairo_move_to(cr, cx + s * 26, cy - 8);
        cairo_line_to(cr, cx + s * 44, cy - 26);
        setColour(cr, shell);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        double kx = cx + s * 48, ky = cy - 36;
        cairo_move_to(cr, kx, ky);
        // The arc covers about 285 degrees on the right and 293 on the left. Closing it through
        // the centre leaves a missing wedge, which is the open pincer.
        cairo_arc(cr, kx, ky, 15, s > 0 ? -2.2 : -0.4 - M_PI * 0.5, s > 0 ? 1.2 + M_PI * 0.5 : 2.2 + M_PI * 0.3);
        cairo_close_path(cr);
        linearV(cr, ky - 15, ky + 15, mix(shell, hex(0xffffff), 0.3), shell);
        cairo_fill_preserve(cr);
        setColour(cr, dark);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.72);
    cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
    // The squashed circle stays in the path after the restore. Undoing the scale before the stroke
    // keeps the outline equally thick all round.
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 10, cy - 12, 3, cx, cy, 40);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.6, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.18, 0.08);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, dark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 10, cy - 20);
        cairo_line_to(cr, cx + s * 14, cy - 36);
        setColour(cr, dark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, cx + s * 14, cy - 38, 7, 0, 2 * M_PI);
        setColour(cr, hex(0xffffff));
        cairo_fill(cr);
        // The pupils sit 1 inwards and 1 lower than the whites, so the crab looks down towards the
        // middle.
        cairo_arc(cr, cx + s * 13, cy - 37, 3.5, 0, 2 * M_PI);
        setColour(cr, hex(0x101010));
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 4);
    cairo_scale(cr, 1, 0.7);
    cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0x3a0808));
    cairo_fill(cr);
    return c.image();
}

}  // namespace

void genBeach() {
    Track t = beachTrack();
    const Pt end = t.at(t.length());
    LayoutTrack track;
    track.file = "Levels\\Beach\\Track0.txt";
    track.creature = kEnemy;
    track.cx = std::round(end.x);
    track.cy = std::round(end.y - 6);
    saveTrack(track, t);
    double bx = 0, by = 0;
    // bridge() also writes the deck's corner to bx and by, so it has to run before the layout
    // piece that uses them is built.
    Image deck = bridge(t, bx, by);
    Pt tube = t.at(kTubeAt);
    const double tx = std::round(tube.x - kTubeSize / 2.0), ty = std::round(tube.y - kTubeSize / 2.0);
    // Rounding the length up keeps the range of balls above the deck from ending before the track
    // does.
    LayoutPiece walk{kBridge, bx, by, {{0, kOverBridge, std::ceil(t.length())}}};
    LayoutPiece ring{kTube, tx, ty, {}};
    saveText("Levels\\Beach\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {walk, ring}, {}, {}, 2, true}));
    savePicture(kBackground, background(t), true);
    savePicture(kBridge, deck);
    savePicture(kTube, innerTube());
    savePicture(kEnemy, enemy());
}

}  // namespace gen
