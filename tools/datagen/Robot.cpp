// The chain-pushing robot (seen from above, pushing face at the bottom of
// each frame, treads turning) and the launcher with its light.
#include "Gen.h"

#include <cmath>

namespace gen {

namespace {

void drawRobotFrame(cairo_t* cr, double ox, int frame, double S) {
    cairo_save(cr);
    cairo_translate(cr, ox, 0);
    cairo_scale(cr, S / 60.0, S / 60.0);
    // everything below is in a 60 x 60 design box; travel is toward +y
    const double treadW = 12, treadH = 46, treadY = 6;
    for (int side = 0; side < 2; ++side) {
        double tx = side == 0 ? 4 : 60 - 4 - treadW;
        roundRect(cr, tx, treadY, treadW, treadH, 4);
        cairo_set_source_rgb(cr, 0.13, 0.13, 0.17);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        // cleats move one unit per frame, 6-unit pitch: 90 frames loop exactly
        double off = std::fmod(frame * 1.0, 6.0);
        for (double y = treadY - 6 + off; y < treadY + treadH + 6; y += 6) {
            cairo_rectangle(cr, tx + 1.5, y, treadW - 3, 3);
            linearV(cr, y, y + 3, hex(0x6a6f80), hex(0x2a2c36));
            cairo_fill(cr);
        }
        // rounded shading of the tread
        cairo_pattern_t* p = cairo_pattern_create_linear(tx, 0, tx + treadW, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.12);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.5);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    // pushing plate (front = bottom) with hazard stripes
    roundRect(cr, 8, 46, 44, 10, 3);
    cairo_set_source_rgb(cr, 0.2, 0.16, 0.05);
    cairo_fill(cr);
    roundRect(cr, 9, 47, 42, 8, 2.5);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    linearV(cr, 47, 55, hex(0xffe45a), hex(0xd99a10));
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.12, 0.1, 0.08, 0.85);
    for (double x = 4; x < 60; x += 8) {
        cairo_move_to(cr, x, 56);
        cairo_line_to(cr, x + 4, 56);
        cairo_line_to(cr, x + 8, 46);
        cairo_line_to(cr, x + 4, 46);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    // body
    roundRect(cr, 13, 4, 34, 44, 9);
    cairo_set_source_rgb(cr, 0.1, 0.14, 0.3);
    cairo_fill(cr);
    roundRect(cr, 14.5, 5.5, 31, 41, 8);
    cairo_pattern_t* body = cairo_pattern_create_linear(14, 5, 46, 46);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.62, 0.8, 1.0);
    cairo_pattern_add_color_stop_rgb(body, 0.5, 0.25, 0.46, 0.9);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.1, 0.2, 0.55);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // rivets
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    for (double ry : {10.0, 41.0})
        for (double rx : {19.0, 41.0}) {
            cairo_arc(cr, rx, ry, 1.3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    // glass dome with an eye looking forward
    cairo_pattern_t* dome = cairo_pattern_create_radial(26, 22, 1, 30, 26, 11);
    cairo_pattern_add_color_stop_rgb(dome, 0, 0.75, 1, 1);
    cairo_pattern_add_color_stop_rgb(dome, 0.6, 0.1, 0.7, 0.85);
    cairo_pattern_add_color_stop_rgb(dome, 1, 0.02, 0.25, 0.4);
    cairo_arc(cr, 30, 26, 11, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.05, 0.1, 0.2);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, dome);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);
    // the eye glows and scans a little while the robot drives
    double scan = std::sin(frame * 2 * M_PI / 45.0) * 3.0;
    glow(cr, 30 + scan, 30, 7, hex(0xff3020), 0.9);
    cairo_arc(cr, 30 + scan, 30, 3, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 0.85, 0.6);
    cairo_fill(cr);
    cairo_arc(cr, 26, 21, 3.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    // antenna light at the back, blinking
    double blink = 0.5 + 0.5 * std::cos(frame * 2 * M_PI / 30.0);
    cairo_arc(cr, 30, 8, 2.6, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_fill(cr);
    glow(cr, 30, 8, 6, hex(0x8cff60), 0.3 + 0.6 * blink);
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
