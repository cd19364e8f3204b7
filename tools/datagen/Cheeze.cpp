// The Cheeze board: a groove carved round a block of holey cheese, ending in
// the mouth of a hungry mouse.
#include "BoardArt.h"
#include "Gen.h"
#include "Track.h"

#include <cmath>

namespace gen {

namespace {

const char* const kBackground = "Levels\\Cheeze\\Background";
const char* const kCreature = "Levels\\Cheeze\\Enemy";
const char* const kTrackFile = "Levels\\Cheeze\\Track0.txt";

// Along the top, down the right side, back along the bottom, then weaving
// through the middle to the mouse.
Track cheezeTrack() {
    return Track({{-50, 96},  {150, 104}, {350, 88},  {550, 104}, {670, 110}, {728, 170}, {730, 300}, {700, 420},
                  {600, 446}, {440, 432}, {280, 448}, {130, 430}, {76, 360},  {90, 270},  {170, 216}, {290, 236},
                  {380, 300}, {490, 330}, {600, 320}, {640, 250}, {580, 196}, {450, 198}});
}

constexpr int kW = 124, kH = 116;
constexpr double kMouthX = 62, kMouthY = 76;

// A hole in the cheese: a shaded hollow, darker towards its upper edge
// (light comes from the upper left).
void cheeseHole(cairo_t* cr, double x, double y, double r) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.86);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - r, 0, y + r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.38, 0.02);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.86, 0.6, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.98, 0.82, 0.3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // rim: light on the lower right lip, dark on the upper left
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.86);
    cairo_arc(cr, 0, 0, r, M_PI * 0.1, M_PI * 0.9);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.9);
    cairo_set_line_width(cr, std::max(1.5, r * 0.12));
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.86);
    cairo_arc(cr, 0, 0, r, M_PI * 1.1, M_PI * 1.9);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.55, 0.3, 0.0, 0.7);
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
}

Image background(const Track& t, const Pt& hole) {
    Image img(800, 600);
    // waxy cheese with a soft mottle
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            double m = 0.5 + 0.25 * std::sin(x * 0.021 + std::sin(y * 0.017) * 2) +
                       0.25 * std::sin(y * 0.027 + std::sin(x * 0.013) * 2.5);
            double v = y / 600.0;
            Rgb c = mix(mix(hex(0xffe070), hex(0xf2b42a), v * 0.8), hex(0xffd850), m * 0.35);
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(c.r * 255);
            p[1] = uint8_t(c.g * 255);
            p[2] = uint8_t(c.b * 255);
            p[3] = 255;
        }
    Canvas c(800, 600);
    c.put(img, 0, 0);
    cairo_t* cr = c.cr();
    Rng rng(7404);
    // holes of every size; the big ones sit in the open, small ones anywhere
    for (int i = 0, n = 0; i < 1500 && n < 20; ++i) {
        double x = rng.range(20, 780), y = rng.range(50, 590), r = rng.range(18, 46);
        if (!clearOfTracks({&t}, x, y, r, {{hole.x, hole.y, 80}})) continue;
        cheeseHole(cr, x, y, r);
        ++n;
    }
    for (int i = 0; i < 70; ++i) cheeseHole(cr, rng.range(0, 800), rng.range(40, 600), rng.range(3, 9));
    // the carved groove
    const GrooveStyle carved{hex(0xffe98a), hex(0xd89a1c), hex(0xa86808), hex(0xfff0b0), 62, 0.15};
    groove(cr, t, 0, t.length(), carved);
    // crumbs along the groove's edge
    for (double d = 30; d < t.length(); d += 37) {
        Pt p = t.at(d);
        double a = t.angleAt(d) + M_PI / 2, s = (int(d) % 2 ? 1 : -1) * rng.range(34, 40);
        double x = p.x + std::cos(a) * s, y = p.y + std::sin(a) * s;
        cairo_rectangle(cr, x - 2, y - 2, rng.range(3, 5), rng.range(3, 5));
        cairo_set_source_rgb(cr, 1, 0.88, 0.45);
        cairo_fill(cr);
    }
    pit(cr, hole.x, hole.y, 32, hex(0x5a3000));
    return c.image();
}

// A grey mouse's head, front on, with its mouth wide open on the hole.
Image creature() {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    const double cx = kW / 2.0;
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * 38, ey = 30;
        cairo_arc(cr, ex, ey, 26, 0, 2 * M_PI);
        setColour(cr, hex(0x8a8a96));
        cairo_fill(cr);
        cairo_arc(cr, ex, ey + 2, 17, 0, 2 * M_PI);
        setColour(cr, hex(0xf4a0b0));
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, 68);
    cairo_scale(cr, 1, 0.9);
    cairo_arc(cr, 0, 0, 44, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* head = cairo_pattern_create_radial(cx - 14, 48, 4, cx, 68, 46);
    cairo_pattern_add_color_stop_rgb(head, 0, 0.85, 0.85, 0.9);
    cairo_pattern_add_color_stop_rgb(head, 1, 0.45, 0.45, 0.52);
    cairo_set_source(cr, head);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * 16, ey = 52;
        cairo_arc(cr, ex, ey, 7, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
        cairo_fill(cr);
        cairo_arc(cr, ex - 2, ey - 2.5, 2.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // whiskers
        for (int w = -1; w <= 1; ++w) {
            cairo_move_to(cr, cx + s * 20, kMouthY - 8 + w * 4);
            cairo_line_to(cr, cx + s * 58, kMouthY - 14 + w * 9);
        }
        cairo_set_source_rgba(cr, 0.2, 0.2, 0.25, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // open mouth with two front teeth, the nose above it
    cairo_save(cr);
    cairo_translate(cr, kMouthX, kMouthY + 4);
    cairo_scale(cr, 1.2, 1);
    cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.75, 0.3, 0.38);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, kMouthX, kMouthY + 5);
    cairo_scale(cr, 1.2, 1);
    cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.12, 0.02, 0.04);
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_rectangle(cr, kMouthX + (s < 0 ? -8 : 1), kMouthY - 12, 7, 9);
        cairo_set_source_rgb(cr, 1, 1, 0.95);
        cairo_fill(cr);
    }
    cairo_arc(cr, kMouthX, kMouthY - 17, 6, 0, 2 * M_PI);
    setColour(cr, hex(0xe86a88));
    cairo_fill(cr);
    return c.image();
}

}  // namespace

void genCheeze() {
    const Track t = cheezeTrack();
    const Pt hole = t.at(t.length());
    LayoutTrack track{kTrackFile, false, {}, {}, kCreature, 0, 0};
    track.cx = hole.x - (kMouthX - kW / 2.0);
    track.cy = hole.y - (kMouthY - kH / 2.0);
    saveTrack(track, t);
    // The fuse's bomb sits a little turned towards the mouse's teeth.
    track.fuseOffset = -5;
    saveText("Levels\\Cheeze\\Layout", ".xml", layoutText(BoardSpec{kBackground, {track}, {}, {}, {}, 2, false}));
    savePicture(kBackground, background(t, hole), true);
    savePicture(kCreature, creature());
}

}  // namespace gen
