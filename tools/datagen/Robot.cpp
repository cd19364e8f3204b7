// The chain-pushing robot (seen from above, pushing face at the bottom of
// each frame, treads turning) and the launcher with its light.
#include "Gen.h"

#include <cmath>

namespace gen {

void robotHead(cairo_t* cr, double cx, double cy, double w, double look) {
    // a rounded metal head with ear bolts, a dark visor with two glowing
    // eyes and a grille mouth; `look` moves the eyes sideways
    const double h = w * 0.8, k = w / 28.0;
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * w * 0.52, cy, 3.2 * k, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.18);
        cairo_fill(cr);
        cairo_arc(cr, cx + s * w * 0.52, cy, 2.1 * k, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 0.75, 0.2);
        cairo_fill(cr);
    }
    roundRect(cr, cx - w / 2, cy - h / 2, w, h, 7 * k);
    cairo_set_source_rgb(cr, 0.1, 0.12, 0.22);
    cairo_fill(cr);
    roundRect(cr, cx - w / 2 + 1.4 * k, cy - h / 2 + 1.4 * k, w - 2.8 * k, h - 2.8 * k, 6 * k);
    linearV(cr, cy - h / 2, cy + h / 2, hex(0xe8eef8), hex(0x8a96b0));
    cairo_fill(cr);
    // visor
    roundRect(cr, cx - w * 0.38, cy - h * 0.3, w * 0.76, h * 0.42, 4 * k);
    linearV(cr, cy - h * 0.3, cy + h * 0.12, hex(0x1a2440), hex(0x05080f));
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * w * 0.19 + look * k, ey = cy - h * 0.09;
        glow(cr, ex, ey, 5.5 * k, hex(0x40e0ff), 0.8);
        cairo_arc(cr, ex, ey, 2.8 * k, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.75, 1, 1);
        cairo_fill(cr);
    }
    // grille mouth
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, cx + i * 2.6 * k, cy + h * 0.2);
        cairo_line_to(cr, cx + i * 2.6 * k, cy + h * 0.36);
    }
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.3);
    cairo_set_line_width(cr, 1.3 * k);
    cairo_stroke(cr);
    // shine on the top edge
    roundRect(cr, cx - w * 0.3, cy - h / 2 + 2 * k, w * 0.35, 2.2 * k, 1.1 * k);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

namespace {

// Everything below is in a 60 x 60 design box; travel is toward +y (the
// bottom of the frame), where the two arms push the chain. Seen from above
// and a little in front: treads at the sides, a blue body, and a head whose
// face (visor, two glowing eyes, grille mouth) looks up at the player.
void drawRobotFrame(cairo_t* cr, double ox, int frame, double S) {
    cairo_save(cr);
    cairo_translate(cr, ox, 0);
    cairo_scale(cr, S / 60.0, S / 60.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // treads
    const double treadW = 10, treadH = 40, treadY = 12;
    for (int side = 0; side < 2; ++side) {
        double tx = side == 0 ? 3 : 60 - 3 - treadW;
        roundRect(cr, tx, treadY, treadW, treadH, 4);
        cairo_set_source_rgb(cr, 0.13, 0.13, 0.17);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        // cleats move one unit per frame, 6-unit pitch: 90 frames loop exactly
        double off = std::fmod(frame * 1.0, 6.0);
        for (double y = treadY - 6 + off; y < treadY + treadH + 6; y += 6) {
            cairo_rectangle(cr, tx + 1.5, y, treadW - 3, 3);
            linearV(cr, y, y + 3, hex(0x7a7f90), hex(0x2a2c36));
            cairo_fill(cr);
        }
        cairo_pattern_t* p = cairo_pattern_create_linear(tx, 0, tx + treadW, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.12);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.5);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    // arms reaching forward, hands flat against the chain
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 30 + s * 14, 34);
        cairo_curve_to(cr, 30 + s * 19, 40, 30 + s * 17, 48, 30 + s * 11, 52);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.18);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 0.72, 0.76, 0.84);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        roundRect(cr, 30 + s * 11 - 6, 51, 12, 7, 3);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.18);
        cairo_fill(cr);
        roundRect(cr, 30 + s * 11 - 5, 52, 10, 5, 2.5);
        linearV(cr, 52, 57, hex(0xffe070), hex(0xe09a10));
        cairo_fill(cr);
    }
    // body
    roundRect(cr, 14, 24, 32, 26, 8);
    cairo_set_source_rgb(cr, 0.08, 0.12, 0.3);
    cairo_fill(cr);
    roundRect(cr, 15.5, 25.5, 29, 23, 7);
    cairo_pattern_t* body = cairo_pattern_create_linear(15, 25, 45, 49);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.6, 0.8, 1.0);
    cairo_pattern_add_color_stop_rgb(body, 0.5, 0.25, 0.46, 0.92);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.1, 0.2, 0.55);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // chest light under the head
    cairo_arc(cr, 30, 43, 2.6, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 0.85, 0.3);
    cairo_fill(cr);
    // antenna at the back, its light blinking
    double blink = 0.5 + 0.5 * std::cos(frame * 2 * M_PI / 30.0);
    cairo_move_to(cr, 30, 9);
    cairo_line_to(cr, 30, 4.5);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    glow(cr, 30, 3.5, 5, hex(0x8cff60), 0.3 + 0.6 * blink);
    cairo_arc(cr, 30, 3.5, 1.8, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.7, 1, 0.5);
    cairo_fill(cr);
    robotHead(cr, 30, 21, 28, std::sin(frame * 2 * M_PI / 45.0) * 1.5);
    cairo_restore(cr);
}

void drawLauncher(cairo_t* cr, double W, double H, bool lightOnly) {
    // design box 100 x 100, drawn centred on the launcher point; the firing
    // ball sits 16 px above the centre, the next ball 14 px below it
    double cx = W / 2, cy = H / 2;
    double fy = cy - 16;
    if (!lightOnly) {
        // base with fins
        cairo_move_to(cr, cx - 46, cy + 48);
        cairo_curve_to(cr, cx - 48, cy + 20, cx - 40, cy + 2, cx - 26, cy - 4);
        cairo_line_to(cr, cx + 26, cy - 4);
        cairo_curve_to(cr, cx + 40, cy + 2, cx + 48, cy + 20, cx + 46, cy + 48);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.12, 0.1, 0.25);
        cairo_fill_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - 46, 0, cx + 46, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.16, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 0.3, 0.75, 0.45, 0.98);
        cairo_pattern_add_color_stop_rgb(p, 0.65, 0.5, 0.25, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.08, 0.4);
        cairo_set_source(cr, p);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);
        // gold trim
        cairo_set_source_rgb(cr, 1, 0.8, 0.25);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, cx - 44, cy + 30);
        cairo_curve_to(cr, cx - 20, cy + 22, cx + 20, cy + 22, cx + 44, cy + 30);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(p);
        // glass window over the ready ball (see-through whichever is drawn first)
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, cx, cy + 14, 19, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_arc(cr, cx, cy + 14, 19, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.75, 0.9, 1.0, 0.18);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 0.8, 0.25);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_arc(cr, cx - 5, cy + 8, 9, M_PI * 1.05, M_PI * 1.55);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // ring that cradles the firing ball
        cairo_arc(cr, cx, fy, 31, 0, 2 * M_PI);
        cairo_arc_negative(cr, cx, fy, 24, 2 * M_PI, 0);
        cairo_set_source_rgb(cr, 0.1, 0.08, 0.22);
        cairo_fill(cr);
        cairo_arc(cr, cx, fy, 29.5, 0, 2 * M_PI);
        cairo_arc_negative(cr, cx, fy, 25.5, 2 * M_PI, 0);
        cairo_pattern_t* ring = cairo_pattern_create_linear(cx - 30, fy - 30, cx + 30, fy + 30);
        cairo_pattern_add_color_stop_rgb(ring, 0, 1, 0.97, 0.7);
        cairo_pattern_add_color_stop_rgb(ring, 0.45, 1, 0.75, 0.15);
        cairo_pattern_add_color_stop_rgb(ring, 1, 0.6, 0.32, 0.02);
        cairo_set_source(cr, ring);
        cairo_fill(cr);
        cairo_pattern_destroy(ring);
        // aiming notch on top
        cairo_move_to(cr, cx - 7, fy - 29);
        cairo_line_to(cr, cx, fy - 40);
        cairo_line_to(cr, cx + 7, fy - 29);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 0.85, 0.3);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.35, 0.18, 0.02);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // side lamps
        for (int s = -1; s <= 1; s += 2) {
            cairo_arc(cr, cx + s * 36, cy + 36, 4.5, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.1, 0.9, 1.0);
            cairo_fill(cr);
            cairo_arc(cr, cx + s * 36 - 1.3, cy + 34.7, 1.6, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
        }
    } else {
        // a soft light ring around the firing slot and glowing lamps
        cairo_arc(cr, cx, fy, 40, 0, 2 * M_PI);
        cairo_arc_negative(cr, cx, fy, 22, 2 * M_PI, 0);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, fy, 22, cx, fy, 40);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 0.95, 0.6, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (int s = -1; s <= 1; s += 2) glow(cr, cx + s * 36, cy + 36, 12, hex(0x80f8ff), 0.8);
    }
}

}  // namespace

void genRobot() {
    const int fw = 60;
    Canvas c(fw * 90, fw);
    for (int f = 0; f < 90; ++f) drawRobotFrame(c.cr(), f * fw, f, fw);
    savePicture("graphics\\Robot", c.image(), false, 90);
}

void genLauncher() {
    {
        Canvas c(100, 100);
        drawLauncher(c.cr(), 100, 100, false);
        savePicture("graphics\\Launcher", c.image());
    }
    {
        Canvas c(100, 100);
        drawLauncher(c.cr(), 100, 100, true);
        savePicture("graphics\\LauncherLight", c.image());
    }
}

}  // namespace gen
