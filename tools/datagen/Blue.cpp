// The Blue board: two twin tracks on a cool blue field of ice crystals, each
// ending in the open mouth of its own blue creature.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Blue\\Background";
// The creatures, track files, holes and groove styles share one index: 0 is the lower track and 1
// the upper. Reordering one list means reordering the others.
const char* const kCreatures[2] = {"Levels\\Blue\\Enemy1", "Levels\\Blue\\Enemy2"};
const char* const kTrackFiles[2] = {"Levels\\Blue\\Track0.txt", "Levels\\Blue\\Track1.txt"};

// The upper track comes in from the left, the lower one (its twin turned
// half round) from the right; each doubles back towards the middle.
const std::vector<Pt> kUpper = {{-50, 84},  {120, 90},  {300, 76},  {480, 90},  {640, 86}, {724, 126},
                                {730, 172}, {680, 206}, {540, 212}, {390, 200}, {240, 206}};

// A half turn about (400, 262). The start (-50, 84) becomes (850, 440), beyond the right edge, and
// the end (240, 206) becomes (560, 318). The order of the knots is kept, so both tracks run from
// the edge to the hole.
std::vector<Pt> turnedHalfRound(const std::vector<Pt>& knots) {
    std::vector<Pt> out;
    for (const Pt& k : knots) out.push_back({800 - k.x, 524 - k.y});
    return out;
}

// The longest tufts reach 48 + 8 = 56 from the centre, which fits in the half size of 60.
constexpr int kS = 120;

void crystal(cairo_t* cr, double x, double y, double r, double rot, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    for (int i = 0; i < 6; ++i) {
        // The turns add up, so drawing the same arm along the x axis six times gives the whole
        // star.
        cairo_rotate(cr, M_PI / 3);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, r, 0);
        // Two pairs of barbs sit at 45 and 70 percent of the arm. For r = 10 the inner pair leaves
        // at 4.5 and ends at 6.3, 1.6 to either side.
        for (double f : {0.45, 0.7}) {
            cairo_move_to(cr, r * f, 0);
            cairo_line_to(cr, r * f + r * 0.18, -r * 0.16);
            cairo_move_to(cr, r * f, 0);
            cairo_line_to(cr, r * f + r * 0.18, r * 0.16);
        }
    }
    cairo_set_source_rgba(cr, 0.85, 0.95, 1, alpha);
    // Below r = 12.5 the width would drop under one pixel and fade, so it is held at 1.
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Image background(const Track* tracks[2], const Pt holes[2]) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_radial(400, 260, 40, 400, 300, 560);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.28, 0.58, 0.9);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.1, 0.3, 0.66);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.03, 0.1, 0.3);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // a faint honeycomb of frosted glass
    const double hr = 34;
    // Rows and columns start at -1 so that the pattern also covers the top and left edges.
    for (int row = -1; row < 12; ++row)
        for (int col = -1; col < 15; ++col) {
            // For row -1 the remainder is -1, which still counts as true, so that row is shifted
            // like the other odd ones.
            double cx = col * hr * 1.732 + (row % 2 ? hr * 0.866 : 0), cy = row * hr * 1.5;
            // Drops the current point, so the first line_to starts a new cell instead of joining
            // it to the one before.
            cairo_new_sub_path(cr);
            for (int i = 0; i < 6; ++i) {
                double a = M_PI / 6 + i * M_PI / 3;
                cairo_line_to(cr, cx + std::cos(a) * (hr - 2), cy + std::sin(a) * (hr - 2));
            }
            cairo_close_path(cr);
        }
    cairo_set_source_rgba(cr, 0.75, 0.9, 1, 0.08);
    cairo_set_line_width(cr, 2);
    // One stroke for the whole grid keeps the faint lines from getting brighter where they meet.
    cairo_stroke(cr);
    // diagonal sheen
    for (int i = 0; i < 5; ++i) {
        // Five slanted strips, 70 wide and 230 apart, that move 300 to the right on their way
        // down.
        double x0 = -200 + i * 230;
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + 70, 0);
        cairo_line_to(cr, x0 + 370, 600);
        cairo_line_to(cr, x0 + 300, 600);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 0.8, 0.95, 1, 0.06);
    cairo_fill(cr);
    Rng rng(5202);
    std::vector<const Track*> both = {tracks[0], tracks[1]};
    // The circles keep crystals 70 away from the holes, where the creatures will cover the
    // background.
    std::vector<Circle> avoid = {{holes[0].x, holes[0].y, 70}, {holes[1].x, holes[1].y, 70}};
    for (int i = 0, n = 0; i < 800 && n < 28; ++i) {
        double x = rng.range(10, 790), y = rng.range(40, 595), r = rng.range(8, 22);
        if (!clearOfTracks(both, x, y, r, avoid)) continue;
        // The glow goes under the crystal, so its lines stay sharp.
        glow(cr, x, y, r * 1.6, hex(0x9fdcff), 0.25);
        crystal(cr, x, y, r, rng.range(0, 1), 0.75);
        ++n;
    }
    for (int i = 0; i < 90; ++i) glow(cr, rng.range(0, 800), rng.range(0, 600), rng.range(2, 5), hex(0xe8f8ff), 0.6);
    // glassy grooves, each twin in its own shade of blue
    const GrooveStyle styles[2] = {
        {hex(0xc8ecff), hex(0x5a90d0), hex(0x0a2c66), hex(0x9fe4ff), 64, 0.25},
        {hex(0xd0d8ff), hex(0x6a70d8), hex(0x141c6a), hex(0xb0b8ff), 64, 0.25},
    };
    for (int t = 0; t < 2; ++t) groove(cr, *tracks[t], 0, tracks[t]->length(), styles[t]);
    // The pits wait until both grooves are done, so no groove can paint over a hole.
    for (int t = 0; t < 2; ++t) pit(cr, holes[t].x, holes[t].y, 34, hex(0x051030));
    return c.image();
}

// A round furry blue creature seen from above, its mouth wide open in the
// middle of the picture (the hole) with two eyes looking down the track.
Image creature(const Rgb& fur, double lookAngle) {
    Canvas c(kS, kS);
    cairo_t* cr = c.cr();
    const double cx = kS / 2.0, cy = kS / 2.0;
    // The same seed for both creatures gives them the same fur outline; they differ in colour and
    // in where they look.
    Rng rng(77);
    // fur tufts around the rim
    for (int i = 0; i < 28; ++i) {
        double a = i * 2 * M_PI / 28, r = 48 + rng.range(0, 8);
        // The tufts start at radius 38, under the body ring that reaches 46, so their bases do not
        // show.
        cairo_move_to(cr, cx + std::cos(a - 0.12) * 38, cy + std::sin(a - 0.12) * 38);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        cairo_line_to(cr, cx + std::cos(a + 0.12) * 38, cy + std::sin(a + 0.12) * 38);
        cairo_close_path(cr);
    }
    setColour(cr, scale(fur, 0.7));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 46, 0, 2 * M_PI);
    // The inner circle runs backwards, which leaves the mouth unfilled within radius 22.
    cairo_arc_negative(cr, cx, cy, 22, 2 * M_PI, 0);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 16, cy - 18, 4, cx, cy, 48);
    Rgb hi = mix(fur, hex(0xffffff), 0.55), lo = scale(fur, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, fur.r, fur.g, fur.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // lips and teeth around the open mouth
    cairo_arc(cr, cx, cy, 24, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.1, 0.45);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The teeth are drawn over the lips and point inwards from radius 22 to 15.
    for (int i = 0; i < 8; ++i) {
        double a = i * 2 * M_PI / 8 + 0.2;
        cairo_move_to(cr, cx + std::cos(a - 0.16) * 22, cy + std::sin(a - 0.16) * 22);
        cairo_line_to(cr, cx + std::cos(a) * 15, cy + std::sin(a) * 15);
        cairo_line_to(cr, cx + std::cos(a + 0.16) * 22, cy + std::sin(a + 0.16) * 22);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.97, 0.98, 1);
    cairo_fill(cr);
    // two eyes on the far side from the incoming balls
    for (int e = -1; e <= 1; e += 2) {
        // The eyes sit opposite to the way they look, about 31 degrees to either side, on radius
        // 34, halfway across the body ring.
        double a = lookAngle + M_PI + e * 0.55;
        double ex = cx + std::cos(a) * 34, ey = cy + std::sin(a) * 34;
        cairo_arc(cr, ex, ey, 10, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.3);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The pupil moves 4 and has a radius of 5, so it stays inside the white of radius 10.
        double px = ex + std::cos(lookAngle) * 4, py = ey + std::sin(lookAngle) * 4;
        cairo_arc(cr, px, py, 5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.2);
        cairo_fill(cr);
        cairo_arc(cr, px - 1.5, py - 2, 1.6, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    return c.image();
}

}  // namespace

void genBlue() {
    // The lower track is made from the upper one, so editing kUpper changes both.
    const Track upper(kUpper), lower(turnedHalfRound(kUpper));
    // Track 0 is the lower one, track 1 the upper one.
    const Track* tracks[2] = {&lower, &upper};
    // The loop fills these in, and background() needs both, so the background is made after it.
    Pt holes[2];
    BoardSpec spec{kBackground, {}, {}, {}, {}, 2, false};
    for (int t = 0; t < 2; ++t) {
        holes[t] = tracks[t]->at(tracks[t]->length());
        LayoutTrack track{kTrackFiles[t], false, {}, {}, kCreatures[t], holes[t].x, holes[t].y};
        saveTrack(track, *tracks[t]);
        // Tracks are added in index order, which fixes their numbers in the layout.
        spec.tracks.push_back(track);
        // the eyes look back along the track towards the coming balls
        const double d = tracks[t]->length();
        // The direction is taken 10 before the end and turned round. The upper track ends running
        // left, so its creature looks right, back along the lane.
        const double look = tracks[t]->angleAt(d - 10) + M_PI;
        savePicture(kCreatures[t], creature(t == 0 ? hex(0x3aa8ff) : hex(0x6a78ff), look));
    }
    saveText("Levels\\Blue\\Layout", ".xml", layoutText(spec));
    savePicture(kBackground, background(tracks, holes), true);
}

}  // namespace gen
