// The title screen: backdrop, the logo, loading bars and the play button.
#include "Gen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace gen {

namespace {

// The sky and light burst are computed pixel by pixel, then the image goes onto a canvas for the
// shapes cairo draws. Each layer covers the ones before it, so the floor has to follow the stars
// and distant balls.
Image titleBackground() {
    Image img(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            double v = y / 600.0;
            // Both halves use 0x2a9ee8 at v = 0.62 (row 372), which hides the join. The split also
            // keeps both pow() bases from going negative, which would give NaN with these
            // exponents.
            Rgb c = v < 0.62 ? mix(hex(0x1a1670), hex(0x2a9ee8), std::pow(v / 0.62, 1.3))
                             : mix(hex(0x2a9ee8), hex(0x0b2a66), std::pow((v - 0.62) / 0.38, 0.7));
            // soft burst of light behind the logo
            double dx = x - 405, dy = (y - 230) * 1.4;
            // Stretching dy by 1.4 makes the burst wider than tall: 100 pixels up count as much as
            // 140 sideways.
            double r = std::sqrt(dx * dx + dy * dy);
            double a = std::atan2(dy, dx);
            // The multiplier has to be a whole number so that the rays meet where atan2 jumps from
            // pi to -pi.
            double rays = 0.5 + 0.5 * std::cos(a * 14);
            // The last factor fades the burst over the bottom quarter: 1 at row 450, 0.5 at row
            // 525, nearing 0 at the bottom edge.
            double burst =
                std::exp(-r / 260.0) * (0.35 + 0.25 * rays) * (v < 0.75 ? 1 : std::max(0.0, 1 - (v - 0.75) * 4));
            c = mix(c, hex(0xfff2c0), std::min(0.85, burst));
            uint8_t* p = img.at(x, y);
            // The cast truncates, so 0.5 becomes 127. Channels must stay within 0 to 1, because an
            // out-of-range double has no defined conversion to uint8_t.
            p[0] = uint8_t(c.r * 255);
            p[1] = uint8_t(c.g * 255);
            p[2] = uint8_t(c.b * 255);
            p[3] = 255;
        }
    Canvas c(800, 600);
    c.put(img, 0, 0);
    cairo_t* cr = c.cr();
    // Stars and distant balls share this generator, so an extra draw in the star loop also changes
    // the balls.
    Rng rng(99);
    // tiny stars in the upper sky
    for (int i = 0; i < 70; ++i) {
        double x = rng.range(0, 800), y = rng.range(0, 220);
        double s = rng.range(0.6, 1.8);
        cairo_arc(cr, x, y, s, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.9, rng.range(0.3, 0.9));
        cairo_fill(cr);
    }
    // faint floating glorbs in the distance
    for (int i = 0; i < 16; ++i) {
        int size = 20 + rng.below(30);
        Image b = renderBall(rng.below(8), rng.below(90), size, size / 2.0 - 1);
        c.put(b, rng.range(0, 800 - size), rng.range(20, 380), 0.28);
    }
    // calm lower half: a smooth floor where the balls roll
    cairo_move_to(cr, 0, 600);
    cairo_line_to(cr, 0, 430);
    cairo_curve_to(cr, 200, 400, 600, 400, 800, 430);
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    // The control points lie at y = 400, but the curve only rises to 430 * 0.25 + 400 * 0.75 =
    // 407.5, so a gradient starting at 400 covers the whole floor.
    linearV(cr, 400, 600, hex(0x1c5aa8), hex(0x06163e), 0.85, 1.0);
    cairo_fill(cr);
    // cairo_fill consumed the floor's path. Only its top edge is traced again, which keeps the
    // light line off the screen's sides and bottom.
    cairo_move_to(cr, 0, 430);
    cairo_curve_to(cr, 200, 400, 600, 400, 800, 430);
    cairo_set_source_rgba(cr, 0.7, 0.95, 1, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return c.image();
}

Image logo() {
    const int W = 620, H = 300;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // an arc of balls over the name
    for (int i = 0; i < 9; ++i) {
        // The angles run from 1.12 pi to 1.88 pi, where the sine is negative, so the balls arch
        // upwards. The middle one (i = 4) lands at 1.5 pi, giving x = 310, y = 30.
        double a = M_PI * (1.12 + 0.76 * i / 8.0);
        double x = W / 2 + std::cos(a) * 250, y = 190 + std::sin(a) * 160;
        Image b = renderBall(i % 8, i * 9, 46, 21.5);
        c.put(b, x - 23, y - 23);
    }
    TextStyle st;
    st.face = Face::Black;
    st.size = 132;
    st.top = hex(0xfff8a8);
    st.bottom = hex(0xff6a08);
    st.outline = 14;
    st.outlineColour = hex(0x2a0648);
    st.shadow = 7;
    st.shine = 0.45;
    drawText(cr, "GLORB", W / 2.0, 132, Align::Centre, st);
    // The style is reused: face, outline colour and shine carry over from the first word, and only
    // what differs is set again.
    st.size = 84;
    st.top = hex(0xd8fbff);
    st.bottom = hex(0x1a78ff);
    st.outline = 11;
    st.shadow = 6;
    drawText(cr, "BURSTERS", W / 2.0, 238, Align::Centre, st);
    // sparkles
    Rng rng(7);
    for (int i = 0; i < 7; ++i) {
        double x = rng.range(60, W - 60), y = rng.range(60, 260);
        glow(cr, x, y, 14, hex(0xffffff), 0.7);
        starPath(cr, x, y, 10, 2.2, 4, 0);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
    }
    return c.image();
}

// Both versions share their size, frame and label position, so a cropped full bar can be laid over
// the grey one without anything shifting.
Image bar(bool full) {
    const int W = 400, H = 40;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    roundRect(cr, 1, 1, W - 2, H - 2, 19);
    cairo_set_source_rgb(cr, 0.05, 0.06, 0.2);
    cairo_fill(cr);
    // This path stays pending until one of the branches below fills it, so no other path may be
    // started in between. The radius of 16 is half the height of 32, which rounds the ends fully.
    roundRect(cr, 4, 4, W - 8, H - 8, 16);
    if (full) {
        // The gradient spans the whole bar, so cropping reveals colours rather than squeezing
        // them: at 240 of 400 pixels the middle stop at 200 has just been passed.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.15, 0.8, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.7, 0.95, 0.2);
        cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.72, 0.1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // cairo_set_source holds its own reference, so this releases only the one from creation.
        cairo_pattern_destroy(p);
        roundRect(cr, 10, 6, W - 20, 12, 6);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
    } else {
        linearV(cr, 4, H - 4, hex(0x1a2258), hex(0x2a3a80));
        cairo_fill(cr);
    }
    TextStyle st;
    st.face = Face::Black;
    st.size = 20;
    st.outline = 3;
    st.outlineColour = full ? hex(0x1a3a00) : hex(0x05081a);
    st.top = full ? hex(0xffffff) : hex(0x8a96c8);
    st.bottom = full ? hex(0xfff6c0) : hex(0x6a76a8);
    drawText(cr, "LOADING...", W / 2.0, H / 2.0, Align::Centre, st);
    return c.image();
}

}  // namespace

void genTitle() {
    savePicture("Graphics\\Titlescreen\\Background", titleBackground(), true);
    savePicture("Graphics\\Titlescreen\\BurstersOverlay", logo());
    savePicture("Graphics\\Titlescreen\\Loading-Gray", bar(false));
    savePicture("Graphics\\Titlescreen\\Loading-Full", bar(true));
    savePicture("Graphics\\Titlescreen\\ClickHereToPlay",
                buttonImage(400, 40, "CLICK HERE TO PLAY", hex(0x32b846), 1, 22));
    // getenv returns null when the variable is unset, and the preview is then skipped. The
    // pictures above are saved either way.
    if (const char* dir = std::getenv("DATAGEN_PREVIEW")) {
        Canvas c(800, 600);
        c.put(titleBackground(), 0, 0);
        for (int i = 0; i < 12; ++i) {
            double x = 120 + i * 34, y = 470 + std::sin(i * 0.5) * 30;
            c.put(scaled(renderBall(i % 8, i * 7, 56, 26.4), 34, 34), x - 17, y - 17);
        }
        Image l = logo();
        c.put(l, 405 - l.w / 2.0, 240 - l.h / 2.0);
        c.put(bar(false), 200, 530);
        Image full = bar(true);
        // Multiplying first matters in integer arithmetic: 400 * 6 / 10 is 240, while 6 / 10 alone
        // would be 0. The copy goes pixel by pixel, four bytes each, because the two images have
        // different row widths.
        Image part(full.w * 6 / 10, full.h);
        for (int y = 0; y < full.h; ++y)
            for (int x = 0; x < part.w; ++x) std::copy(full.at(x, y), full.at(x, y) + 4, part.at(x, y));
        c.put(part, 200, 530);
        savePictureTo(std::string(dir) + "/title-preview.png", c.image());
    }
}

}  // namespace gen
