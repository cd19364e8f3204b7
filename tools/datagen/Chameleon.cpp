// The Chameleon board: a vine track winding down through a jungle to the
// open mouth of a chameleon sitting on a branch.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Chameleon\\Background";
const char* const kCreature = "Levels\\Chameleon\\Enemy";
// The extension belongs here because saveTrack splits the name at its dot; the picture names above
// go to savePicture without one.
const char* const kTrackFile = "Levels\\Chameleon\\Track0.txt";

// Sweeping rows down the screen, the last one running into the mouth in
// the lower middle.
Track chameleonTrack() {
    // The first point lies to the right of the 800 wide picture, so balls roll in from outside it.
    // The end of the track is the hole: genChameleon reads it back from the track, so changing the
    // last points moves the pit and the creature as well.
    return Track({{850, 82},  {700, 100}, {560, 74},  {420, 104}, {280, 76},  {150, 98},  {70, 145},  {110, 196},
                  {250, 180}, {390, 208}, {530, 178}, {650, 200}, {728, 250}, {690, 305}, {560, 312}, {430, 290},
                  {300, 318}, {170, 300}, {84, 350},  {120, 410}, {250, 420}, {380, 400}});
}

// The mouth of the chameleon picture (drawn facing right, then turned to
// face the incoming balls on its left).
constexpr int kW = 190, kH = 150;
constexpr double kMouthX = 150, kMouthY = 82;
// Mirroring turns x into kW - x, so the mouth drawn at 150 ends up at 40 in the finished picture.
// Its height is unchanged.
constexpr double kPictureMouthX = kW - kMouthX;

// Collects five petals, 72 degrees apart, in one path and fills them together, so a single
// gradient runs from the dark centre to the light tips. Petals reach 1.1 * r, which is also the
// gradient's radius.
void flower(cairo_t* cr, double x, double y, double r, const Rgb& c, double rot) {
    for (int i = 0; i < 5; ++i) {
        double a = rot + i * 2 * M_PI / 5;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, r * 0.5, -r * 0.7, r * 1.1, -r * 0.5, r * 1.1, 0);
        cairo_curve_to(cr, r * 1.1, r * 0.5, r * 0.5, r * 0.7, 0, 0);
        // Restoring undoes the turn but keeps the path, since cairo does not save the path with
        // its state.
        cairo_restore(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 1, x, y, r * 1.1);
    Rgb in = scale(c, 0.6), out = mix(c, hex(0xffffff), 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, in.r, in.g, in.b);
    cairo_pattern_add_color_stop_rgb(p, 1, out.r, out.g, out.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The angle 0.6 is close to half the step between petals (about 0.63), so the stamen lies
    // between the first two. The dot at its tip uses the same angle and the yellow still set from
    // the line.
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(rot + 0.6) * r * 0.9, y + std::sin(rot + 0.6) * r * 0.9);
    cairo_set_source_rgb(cr, 1, 0.85, 0.2);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, x + std::cos(rot + 0.6) * r * 0.9, y + std::sin(rot + 0.6) * r * 0.9, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Paints from back to front, so the order of the blocks decides what covers what. All random
// placement draws on one generator in turn; adding or removing a call shifts everything placed
// after it.
Image background(const Track& t, double holeX, double holeY) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    linearV(cr, 0, 600, hex(0x3f8a3c), hex(0x123a22));
    cairo_paint(cr);
    Rng rng(4401);
    // sun rays through the canopy
    for (int i = 0; i < 6; ++i) {
        // Each ray widens from 40 at the top to 100 at the bottom while slanting left. The first
        // runs from 380..420 to 20..120 and the next ends at 110..210, so they overlap low down.
        // Filling all six as one path keeps the overlap from being painted twice.
        double x0 = 380 + i * 90;
        cairo_move_to(cr, x0, -10);
        cairo_line_to(cr, x0 + 40, -10);
        cairo_line_to(cr, x0 - 260, 610);
        cairo_line_to(cr, x0 - 360, 610);
        cairo_close_path(cr);
    }
    linearV(cr, 0, 600, hex(0xfff2a0), hex(0xfff2a0), 0.16, 0.0);
    cairo_fill(cr);
    // distant trunks
    for (double x : {40.0, 330.0, 600.0, 770.0}) {
        double w = rng.range(26, 44);
        cairo_rectangle(cr, x - w / 2, 0, w, 600);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.12, 0.2, 0.12, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 0.25, 0.3, 0.18, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.08, 0.14, 0.08, 0.7);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // layers of foliage, darker and softer far back
    const uint32_t greens[3] = {0x1d5a2a, 0x2f7a32, 0x4c9a3a};
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 70; ++i) {
            double x = rng.range(-20, 820), y = rng.range(-20, 620);
            // Nearer layers get longer and more solid leaves: the length factor goes 1, 1.2, 1.4
            // and the opacity 0.35, 0.5, 0.65.
            double len = rng.range(40, 90) * (1 + layer * 0.2);
            leaf(cr, x, y, len, len * 0.3, rng.range(0, 2 * M_PI), hex(greens[layer]), 0.35 + layer * 0.15);
        }
    // hanging vines from the top
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(0, 800), len = rng.range(120, 360);
        cairo_move_to(cr, x, -5);
        cairo_curve_to(cr, x + 20, len * 0.3, x - 20, len * 0.7, x + rng.range(-15, 15), len);
        cairo_set_source_rgba(cr, 0.16, 0.32, 0.12, 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Leaves alternate sides: y = 20 gives 20 / 26 = 0, even, so angle 2.6 points down and
        // left; y = 46 gives 1, odd, so 0.5 points down and right. The sine keeps them within 8 of
        // the vine's x.
        for (double y = 20; y < len; y += 26)
            leaf(cr, x + std::sin(y * 0.05) * 8, y, 16, 6, (int(y) / 26 % 2 ? 0.5 : 2.6), hex(0x3d8a34), 0.9);
    }
    // the branch the balls roll along: bark rim, mossy channel
    const GrooveStyle bark{hex(0x7a5530), hex(0x4f341a), hex(0x24401f), hex(0xb8e070), 52, 0.2};
    // Drawn before the sprouting leaves and the pit, so that both lie on top of it.
    groove(cr, t, 0, t.length(), bark);
    // knots in the bark and leaves sprouting from the branch's sides
    for (double d = 40; d < t.length() - 60; d += 70) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2;
        // Starting at 40 in steps of 70, d / 70 truncates to 0, 1, 2 and so on, which puts leaves
        // on alternate sides. The loop stops 60 short of the end to keep them away from the hole.
        int side = (int(d / 70) % 2) ? 1 : -1;
        // The rim's half width is 26, so an offset of 27 roots the leaf just outside it. On the
        // negative side the leaf is turned by half a circle so that it still points away from the
        // track.
        double sx = p.x + std::cos(a) * 27 * side, sy = p.y + std::sin(a) * 27 * side;
        leaf(cr, sx, sy, rng.range(20, 30), 8, a + (side < 0 ? M_PI : 0) + rng.range(-0.5, 0.5), hex(0x58b040));
    }
    pit(cr, holeX, holeY, 30, hex(0x102010));
    // flowers and fireflies in the open
    const uint32_t petals[4] = {0xe8324a, 0xff8a2a, 0xf05aa8, 0xffd040};
    // Stops at 16 flowers or after 600 tries, whichever comes first, so the loop ends even when
    // little open ground is left.
    for (int i = 0, n = 0; i < 600 && n < 16; ++i) {
        double x = rng.range(20, 780), y = rng.range(60, 590), r = rng.range(9, 15);
        // The test radius of 1.2 * r covers the petals, which reach 1.1 * r. The circle to the
        // right of the hole keeps flowers out from under the chameleon, whose picture spans from
        // 40 left of the hole to 150 right of it.
        if (!clearOfTracks({&t}, x, y, r * 1.2, {{holeX + 70, holeY, 100}})) continue;
        // The colour goes by flowers placed, not by tries, so rejected spots do not upset the
        // cycle of four.
        flower(cr, x, y, r, hex(petals[n % 4]), rng.range(0, 6));
        ++n;
    }
    for (int i = 0; i < 30; ++i) glow(cr, rng.range(0, 800), rng.range(0, 600), rng.range(5, 9), hex(0xf0ff90), 0.5);
    return c.image();
}

// The chameleon on its branch, mouth open towards the balls rolling in.
Image creature() {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    // Together with the scale below this maps x to 190 - x for everything that follows, so the
    // rest is drawn facing right: the eye at 128 lands at 62. The translation must come first, or
    // the mirrored drawing would fall outside the picture.
    cairo_translate(cr, kW, 0);
    cairo_scale(cr, -1, 1);
    // the branch it grips
    cairo_move_to(cr, 0, 128);
    cairo_curve_to(cr, 60, 118, 120, 134, 190, 124);
    cairo_set_source_rgb(cr, 0.35, 0.22, 0.1);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // curled tail
    cairo_arc(cr, 34, 104, 18, 0, 2 * M_PI);
    // With the even-odd rule the smaller circle becomes a hole in the larger one. Its centre is 2
    // further along x, so the ring is 11 thick on one side and 7 on the other, which suggests a
    // curl.
    cairo_arc_negative(cr, 36, 104, 9, 2 * M_PI, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0.28, 0.62, 0.2);
    cairo_fill(cr);
    // The fill rule stays set in the context, so it is put back before the body and head are
    // filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // body
    cairo_move_to(cr, 40, 88);
    cairo_curve_to(cr, 50, 40, 110, 30, 135, 58);
    cairo_line_to(cr, 150, 76);
    cairo_line_to(cr, 142, 100);
    cairo_curve_to(cr, 120, 118, 70, 120, 40, 104);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 34, 0, 118);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.55, 0.9, 0.3);
    cairo_pattern_add_color_stop_rgb(body, 0.6, 0.25, 0.7, 0.25);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.15, 0.55, 0.45);
    cairo_set_source(cr, body);
    // Keeps the path so that the outline below follows the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgb(cr, 0.08, 0.3, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // stripes
    for (int i = 0; i < 5; ++i) {
        double x = 56 + i * 15;
        // The first stripe starts at 54 instead of 48, because the back slopes down towards the
        // tail there.
        cairo_move_to(cr, x, 48 - (i == 0 ? -6 : 0));
        cairo_curve_to(cr, x + 6, 70, x - 4, 90, x + 2, 112);
        cairo_set_source_rgba(cr, 1, 0.75, 0.2, 0.7);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // legs gripping the branch
    for (double lx : {62.0, 118.0}) {
        cairo_move_to(cr, lx, 104);
        cairo_line_to(cr, lx + 6, 124);
        cairo_set_source_rgb(cr, 0.22, 0.58, 0.22);
        cairo_set_line_width(cr, 8);
        // Round caps extend each leg by 4 past its end, forming a foot that overlaps the branch
        // drawn earlier.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // casque (the helmet crest) and head
    cairo_move_to(cr, 112, 50);
    cairo_line_to(cr, 118, 18);
    cairo_curve_to(cr, 140, 26, 160, 44, 170, 64);
    cairo_line_to(cr, 150, 70);
    cairo_close_path(cr);
    linearV(cr, 18, 70, hex(0x9af060), hex(0x3a9a30));
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.08, 0.3, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // upper and lower jaw around the open mouth
    cairo_move_to(cr, 120, 62);
    cairo_line_to(cr, 180, 62);
    cairo_curve_to(cr, 186, 66, 184, 72, 176, 72);
    // The inner corners of both jaws follow kMouthX, but the other points are fixed numbers, so
    // moving the mouth means reshaping the jaws too. The corners at y 74 and 92 leave a gap
    // centred on 83, which is kMouthY + 1, the centre of the throat below.
    cairo_line_to(cr, kMouthX, 74);
    cairo_close_path(cr);
    linearV(cr, 60, 74, hex(0x8ae05a), hex(0x3a9a30));
    cairo_fill(cr);
    cairo_move_to(cr, 122, 104);
    cairo_line_to(cr, kMouthX, 92);
    cairo_line_to(cr, 178, 98);
    cairo_curve_to(cr, 180, 106, 170, 110, 160, 110);
    cairo_close_path(cr);
    linearV(cr, 92, 110, hex(0x6ad0a0), hex(0x2a8a60));
    cairo_fill(cr);
    // the mouth: dark throat with a pink rim
    cairo_save(cr);
    // Scaling a circle gives an ellipse 19.2 by 16 in half size, and the path survives the
    // restore. The dark ellipse that follows is 13.2 by 11 and sits 2 nearer the body, so the pink
    // rim is 4 wide at the back and 8 at the front.
    cairo_translate(cr, kMouthX + 8, kMouthY + 1);
    cairo_scale(cr, 1.2, 1);
    cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.95, 0.45, 0.55);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kMouthX + 6, kMouthY + 1);
    cairo_scale(cr, 1.2, 1);
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.18, 0.02, 0.06);
    cairo_fill(cr);
    // the turret eye
    double ex = 128, ey = 56;
    cairo_arc(cr, ex, ey, 15, 0, 2 * M_PI);
    cairo_pattern_t* eye = cairo_pattern_create_radial(ex - 5, ey - 5, 2, ex, ey, 16);
    cairo_pattern_add_color_stop_rgb(eye, 0, 0.8, 1, 0.5);
    cairo_pattern_add_color_stop_rgb(eye, 1, 0.2, 0.55, 0.15);
    cairo_set_source(cr, eye);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(eye);
    cairo_set_source_rgb(cr, 0.08, 0.3, 0.1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Draws two rings, of radius 12 and 9; the loop ends before 6, leaving room for the pupil.
    for (int r = 12; r > 6; r -= 3) {
        cairo_arc(cr, ex + 2, ey, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.1, 0.35, 0.1, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_arc(cr, ex + 5, ey + 1, 5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    cairo_fill(cr);
    cairo_arc(cr, ex + 3.5, ey - 1, 1.8, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return c.image();
}

}  // namespace

// Derives everything from the track's end: the hole places the pit in the background and the
// creature in the layout, so the three stay aligned when the track changes.
void genChameleon() {
    const Track t = chameleonTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, 0, 0};
    // The picture is centred on the creature's point: its mouth sits on the hole.
    track.cx = hole.x - (kPictureMouthX - kW / 2.0);
    // For a hole at (380, 400) the mouth offsets are 40 - 95 = -55 and 82 - 75 = 7, so the
    // picture's centre goes to (435, 393).
    track.cy = hole.y - (kMouthY - kH / 2.0);
    saveTrack(track, t);
    // The fuse's bomb sits a little turned towards the chameleon's jaw.
    track.fuseOffset = -4;
    // The spec takes a copy of the track, so its position and fuse offset must be final by now.
    saveText("Levels\\Chameleon\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {}, {}, {}, 1, false}));
    savePicture(kBackground, background(t, hole.x, hole.y), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
