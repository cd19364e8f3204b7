// Particles, specials and bonus pictures of the board.
#include "Gen.h"
#include "game/BonusStrips.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace gen {

namespace {

// Soft blob made of overlapping circles (smoke, poof).
Image puff(int size, uint64_t seed, const Rgb& c, double alpha, bool ring) {
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    Rng rng(seed);
    // One centre value serves both axes because the canvas is square. Sizes are fractions of it,
    // so every blob stays inside: a ring blob reaches at most 0.28 + 0.22 * 1.1 * 0.75 = 0.46 of
    // the size from the centre, a filled one 0.16 + 0.24 = 0.40, both under 0.5.
    double cx = size / 2.0, r = size * 0.22;
    int n = ring ? 12 : 7;
    for (int i = 0; i < n; ++i) {
        double a = i * 2 * M_PI / n + rng.range(-0.3, 0.3);
        // A ring puts its blobs at one fixed distance and draws no random number here, so the same
        // seed gives the two modes different radii and angles.
        double d = ring ? size * 0.28 : rng.range(0, size * 0.16);
        double rr = r * rng.range(0.7, 1.1) * (ring ? 0.75 : 1.0);
        double x = cx + std::cos(a) * d, y = cx + std::sin(a) * d;
        // The highlight sits up and left of the blob's centre but within its circle. The last stop
        // has zero alpha, so the blobs melt into each other without visible rims.
        cairo_pattern_t* p = cairo_pattern_create_radial(x - rr * 0.3, y - rr * 0.3, 0, x, y, rr);
        Rgb hi = mix(c, hex(0xffffff), 0.5);
        cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, alpha);
        cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, alpha * 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, rr, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    return cv.image();
}

// Draws a pale star over a soft glow in the given colour. inner is a fraction of the outer radius,
// not pixels: size 18 with inner 0.3 gives radii of 8.28 and about 2.5.
Image starSprite(int size, const Rgb& c, int points, double inner) {
    Canvas cv(size, size);
    cairo_t* cr = cv.cr();
    double cx = size / 2.0;
    glow(cr, cx, cx, size * 0.48, c, 0.6);
    starPath(cr, cx, cx, size * 0.46, size * 0.46 * inner, points, 0);
    cairo_set_source_rgb(cr, 1, 1, 0.95);
    cairo_fill(cr);
    return cv.image();
}

// Draws one pose of the coin in the square cell that starts at ox. The turn is faked by squeezing
// the face horizontally, 30 degrees a frame, so poses repeat every six frames.
void coinFrame(cairo_t* cr, double ox, double size, int frame) {
    // spinning gold coin: the face narrows and widens
    double phase = frame * M_PI / 6.0;
    // Frames 0 to 3 give 1, 0.87, 0.5 and then the floor of 0.12 where the cosine reaches zero.
    // Without the floor the edge-on coin would vanish and cairo_scale would get a matrix it cannot
    // invert.
    double sx = std::max(0.12, std::fabs(std::cos(phase)));
    double cx = ox + size / 2, cy = size / 2, r = size / 2 - 3;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, 1);
    // edge
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.55, 0.32, 0.02);
    cairo_fill(cr);
    // The smaller face leaves a 2 unit dark rim. It is squeezed along with the coin, so it looks
    // thinner at the sides as the coin turns.
    cairo_arc(cr, 0, 0, r - 2, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(-r, -r, r, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.97, 0.62);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 0.78, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.8, 0.48, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, 0, 0, r - 6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.6, 0.35, 0.0, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    starPath(cr, 0, 1, r * 0.5, r * 0.22, 5, 0);
    cairo_set_source_rgb(cr, 1, 0.95, 0.6);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.6, 0.35, 0, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The glint is drawn after the squeeze is undone so that it stays round. Its sideways offset
    // is multiplied by sx by hand to keep it on the narrowed face.
    cairo_restore(cr);
    // glint
    glow(cr, cx - r * 0.35 * sx, cy - r * 0.4, 7, hex(0xffffff), 0.8);
}

// A dark disc under a lit one that is 2 pixels smaller in radius, which leaves the dark one
// showing as an outline.
void badge(cairo_t* cr, double cx, double cy, double r, const Rgb& c) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, 1, cx, cy, r);
    Rgb hi = mix(c, hex(0xffffff), 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.55, c.g * 0.55, c.b * 0.55);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Only builds the closed path; the caller sets a colour and fills it. The shape runs from 14 * s
// above cy to 12 * s below it, with a notch on the left side near the tip.
void flameShape(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy - 14 * s);
    cairo_curve_to(cr, cx + 10 * s, cy - 4 * s, cx + 11 * s, cy + 6 * s, cx, cy + 12 * s);
    cairo_curve_to(cr, cx - 11 * s, cy + 6 * s, cx - 9 * s, cy - 3 * s, cx - 3 * s, cy - 6 * s);
    cairo_curve_to(cr, cx - 2 * s, cy - 2 * s, cx + 1 * s, cy - 1 * s, cx, cy - 14 * s);
    cairo_close_path(cr);
}

// Layers badge, symbol and gloss in one cell. kind indexes the colour table, so it must lie in 0
// to kIconFrames - 1. Several symbol offsets are plain pixels, not fractions of r, and suit the r
// of 19 that a 44 pixel cell gives.
void bonusFrame(cairo_t* cr, double ox, double size, int kind) {
    double cx = ox + size / 2, cy = size / 2, r = size / 2 - 3;
    const uint32_t colours[BonusStrips::kIconFrames] = {0xff6a1a, 0x5a5a70, 0x2fb0ff, 0x3fd060, 0xe040ff};
    badge(cr, cx, cy, r, hex(colours[kind]));
    cairo_save(cr);
    switch (kind) {
        case 0:  // fire
            flameShape(cr, cx, cy + 1, 1.15);
            cairo_set_source_rgb(cr, 1, 0.9, 0.3);
            cairo_fill(cr);
            // The smaller flame is moved down so that it nests in the larger: it spans cy - 3.4 to
            // cy + 12.2 within cy - 15.1 to cy + 14.8.
            flameShape(cr, cx, cy + 5, 0.6);
            cairo_set_source_rgb(cr, 1, 1, 0.85);
            cairo_fill(cr);
            break;
        case 1:  // bomb
            cairo_arc(cr, cx - 1, cy + 3, r * 0.5, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.08, 0.08, 0.12);
            cairo_fill(cr);
            cairo_arc(cr, cx - 4, cy, 3, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
            cairo_fill(cr);
            cairo_move_to(cr, cx + 5, cy - 6);
            cairo_curve_to(cr, cx + 8, cy - 12, cx + 12, cy - 12, cx + 12, cy - 14);
            cairo_set_source_rgb(cr, 0.9, 0.75, 0.5);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            starPath(cr, cx + 12, cy - 15, 5, 2, 6, 0);
            cairo_set_source_rgb(cr, 1, 0.95, 0.3);
            cairo_fill(cr);
            break;
        case 2:  // back: rewind arrows
            // The triangles lie end to end, the first from cx + 12 to its tip at cx, the second
            // from cx to cx - 12, and are filled together as one path.
            for (int i = 0; i < 2; ++i) {
                double x = cx + 6 - i * 12;
                cairo_move_to(cr, x + 6, cy - 9);
                cairo_line_to(cr, x - 6, cy);
                cairo_line_to(cr, x + 6, cy + 9);
                cairo_close_path(cr);
            }
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            break;
        case 3: {  // slow: a clock
            cairo_arc(cr, cx, cy, r * 0.58, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 1, 1, 0.95);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.1, 0.3, 0.12);
            cairo_set_line_width(cr, 2.4);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy - r * 0.42);
            // A second move_to starts the other hand from the centre, so one stroke draws both.
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + r * 0.3, cy + 2);
            cairo_stroke(cr);
            break;
        }
        case 4:  // aim: crosshair
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, 2.6);
            cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * M_PI);
            cairo_stroke(cr);
            // The cross lines reach 0.75 of r while the circle stops at 0.5, so they stick out
            // past it on all four sides.
            cairo_move_to(cr, cx, cy - r * 0.75);
            cairo_line_to(cr, cx, cy + r * 0.75);
            cairo_move_to(cr, cx - r * 0.75, cy);
            cairo_line_to(cr, cx + r * 0.75, cy);
            cairo_stroke(cr);
            break;
    }
    cairo_restore(cr);
    // gloss
    cairo_save(cr);
    // The gloss circle is centred near the top of the badge and would spill over its outline, so
    // it is clipped to the lit face. The restore afterwards matters: a clip left in place would
    // cut away the next cell of the strip.
    cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, cx - r * 0.2, cy - r * 0.75, r * 0.85, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Gives each lattice point a fixed pseudo-random value from 0 to 1, which lets neighbouring cells
// in vnoise agree at their shared corners. The unsigned casts make negative coordinates and
// overflow wrap in a defined way.
double hashNoise(int x, int y, int z) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

// Smooth value noise, periodic in t with period tp.
double vnoise(double x, double y, double t, int tp) {
    // floor rather than a plain cast keeps the fractions in 0 to 1 for negative coordinates too.
    int xi = int(std::floor(x)), yi = int(std::floor(y)), ti = int(std::floor(t));
    double fx = x - xi, fy = y - yi, ft = t - ti;
    // This easing has zero slope at both ends, so no creases show where lattice cells meet.
    auto sm = [](double v) { return v * v * (3 - 2 * v); };
    fx = sm(fx);
    fy = sm(fy);
    ft = sm(ft);
    double acc = 0;
    for (int dz = 0; dz < 2; ++dz)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                // The eight corner weights add up to 1, so the result stays within the 0 to 1
                // range of hashNoise.
                double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy) * (dz ? ft : 1 - ft);
                // Only the time layer wraps. With tp = 4 and t = 3.8, the layers blended are 3 and
                // 0, so the noise leads back to its start. The second modulo handles negative
                // layers; tp must not be zero.
                acc += w * hashNoise(xi + dx, yi + dy, ((ti + dz) % tp + tp) % tp);
            }
    return acc;
}

// Builds each frame in two passes: the flame is computed pixel by pixel straight into the strip,
// then a smooth core ball drawn with cairo is blended over it.
Image fireballStrip() {
    // frames 56 x 72: the ball core low, flames rising toward the top of the
    // file (the game flips it vertically, so they trail below a rising ball)
    const int fw = 56, fh = 72, frames = 20;
    Image strip(fw * frames, fh);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                // Distances are measured from the ball's centre at (28, 44) in units of 20 pixels.
                // The core drawn further down uses the same centre, so the two must be moved
                // together.
                double cx = fw / 2.0, cy = fh - 28.0;
                double dx = (x + 0.5 - cx) / 20.0, dy = (y + 0.5 - cy) / 20.0;
                // flame body: round at the bottom, stretching upward
                double up = std::max(0.0, -dy);
                // The flame narrows as it rises: in the top row up is about 2.18 and width about
                // 0.39. Below the centre up is 0 and the width stays 1.
                double width = 1.0 - up * 0.28;
                double d =
                    std::sqrt(dx * dx / std::max(0.05, width * width) + (dy > 0 ? dy * dy : (up / 2.4) * (up / 2.4)));
                // scrolling noise (period 20 frames in time: loops)
                double t = f * (4.0 / frames);
                // Adding a multiple of f to y moves the pattern towards the top of the file, 5
                // pixels a frame for the coarse layer and 4.5 for the fine one. The weights add up
                // to 1, so n stays in 0 to 1 and 0.5 is its middle.
                double n = vnoise(x * 0.18, y * 0.18 + f * 0.9, t, 4) * 0.6 +
                           vnoise(x * 0.4, y * 0.4 + f * 1.8, t * 2, 8) * 0.4;
                // Heat falls with distance, and the noise eats into it or adds to it. The noise
                // has only 0.3 of its strength at and below the centre, which keeps the ball
                // round, and its full strength from 14 pixels above, where the flame breaks into
                // tongues.
                double heat = 1.25 - d - (n - 0.5) * 0.9 * std::min(1.0, up + 0.3);
                if (heat <= 0) continue;
                double h = std::min(1.0, heat * 1.6);
                // Three ramps run from dark red through orange and yellow to near white.
                // Neighbouring ramps share the colour at 0.4 and at 0.75, so no band edge shows; h
                // = 0.575 lies halfway between orange and yellow.
                Rgb c = h > 0.75  ? mix(hex(0xffd040), hex(0xfffbe0), (h - 0.75) / 0.25)
                        : h > 0.4 ? mix(hex(0xff5a10), hex(0xffd040), (h - 0.4) / 0.35)
                                  : mix(hex(0xb01000), hex(0xff5a10), h / 0.4);
                uint8_t* p = strip.at(f * fw + x, y);
                p[0] = uint8_t(c.r * 255);
                p[1] = uint8_t(c.g * 255);
                p[2] = uint8_t(c.b * 255);
                // Alpha is full from a heat of about 0.45 and fades below that, so a heat of 0.1
                // gives 56. The colour bytes above are not multiplied by it.
                p[3] = uint8_t(std::min(1.0, heat * 2.2) * 255);
            }
        // bright core ball
        Canvas core(fw, fh);
        cairo_t* cr = core.cr();
        cairo_pattern_t* p = cairo_pattern_create_radial(fw / 2.0 - 5, fh - 33, 2, fw / 2.0, fh - 28, 17);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.95, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.85, 0.3, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.45, 0.05, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, fw / 2.0, fh - 28, 17, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The frame is lifted out of the strip, blended with the core at its own origin and put
        // back in its cell. Rows are copied as bytes, four to a pixel.
        Image frame(fw, fh);
        for (int y = 0; y < fh; ++y) std::copy(strip.at(f * fw, y), strip.at(f * fw, y) + fw * 4, frame.at(0, y));
        blendInto(frame, core.image(), 0, 0);
        copyInto(strip, frame, f * fw, 0);
    }
    return strip;
}

}  // namespace

// A short chain of balls bursting at the front, drawn afresh at each size (the
// balls are rendered at their own pixel size, the star is a path), so small
// icons stay sharp instead of being a shrunk copy.
Image windowIcon(int size) {
    // All positions and sizes below are laid out for a 64 pixel icon and multiplied by k.
    const double k = size / 64.0;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    auto ball = [&](int colour, double diameter, double radius, double x, double y) {
        // The bitmap size must be whole: at 16 pixels k is 0.25, so a diameter of 26 becomes 6.5
        // and rounds to 7. The lower limit of 1 avoids an empty bitmap at tiny sizes.
        const int pixels = std::max(1, static_cast<int>(std::lround(diameter * k)));
        c.put(renderBall(colour, 0, pixels, radius * k), x * k, y * k);
    };
    // The balls go from back to front, so the largest is put last and lies over the others.
    ball(5, 26, 12.5, 36, 2);
    ball(2, 30, 14.5, 24, 14);
    ball(0, 44, 21.5, 2, 18);
    cairo_save(cr);
    // The star is drawn through a scaled context, which scales its line width as well as its
    // points.
    cairo_scale(cr, k, k);
    starPath(cr, 48, 46, 13, 4, 4, 0.4);
    setColour(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xffa020));
    // The outline keeps at least one pixel when the icon is small.
    cairo_set_line_width(cr, std::max(1.5, 1.0 / k));
    // At 16 pixels 1 / k is 4 units, which comes out as 1 pixel, where 1.5 units would give only
    // 0.375. Sizes below 43 take this branch.
    cairo_stroke(cr);
    cairo_restore(cr);
    return c.image();
}

// Writes the icon at each size into the size/apps folders used by desktop icon themes, for example
// 16x16/apps. Each size is rendered anew by windowIcon instead of being scaled.
void genIcons(const std::string& folder) {
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        // Folders that already exist are fine. Any other failure throws, which ends the loop and
        // leaves the sizes already written in place.
        std::filesystem::create_directories(dir);
        savePictureWithAlphaTo(dir + "/" + kAppId + ".png", windowIcon(size));
    }
}

// Each block makes one picture on its own canvas and saves it, so blocks do not depend on each
// other. For strips, the frame count given to savePicture has to match the number of cells drawn.
void genEffects() {
    {  // Coin strip: frame 0 face-on, turning through the strip
        const int s = 44;
        Canvas c(s * BonusStrips::kCoinFrames, s);
        for (int f = 0; f < BonusStrips::kCoinFrames; ++f) coinFrame(c.cr(), f * s, s, f);
        savePicture("graphics\\Coin", c.image(), false, BonusStrips::kCoinFrames);
    }
    {
        const int s = 44;
        Canvas c(s * BonusStrips::kIconFrames, s);
        // The cell index is passed on as the kind, so the strip's order is that of the switch in
        // bonusFrame: fire, bomb, back, slow, aim.
        for (int f = 0; f < BonusStrips::kIconFrames; ++f) bonusFrame(c.cr(), f * s, s, f);
        savePicture("Graphics\\BonusItems", c.image(), false, BonusStrips::kIconFrames);
    }
    {
        Canvas c(64, 64);
        glow(c.cr(), 32, 32, 30, hex(0xbff8ff), 0.85);
        savePicture("Graphics\\GemHalo", c.image());
    }
    {  // lives icon: the robot's head, big enough to read in the corner
        Canvas c(36, 28);
        cairo_t* cr = c.cr();
        robotHead(cr, 18, 14.5, 28);
        savePicture("Graphics\\LivesIcon", c.image());
    }
    savePicture("Graphics\\WindowIcon", windowIcon(64));
    {  // rewind emblem
        Canvas c(380, 150);
        cairo_t* cr = c.cr();
        panel(cr, 6, 20, 368, 110, 40, hex(0x2a1a6a), hex(0xff9a20));
        // The arrows span x from 56 to 84 and from 30 to 58. They overlap by 2 pixels, and filling
        // them as one path makes them a single emblem.
        for (int i = 0; i < 2; ++i) {
            double x = 64 - i * 26;
            cairo_move_to(cr, x + 20, 50);
            cairo_line_to(cr, x - 8, 75);
            cairo_line_to(cr, x + 20, 100);
            cairo_close_path(cr);
        }
        // The gradient covers y from 50 to 100, exactly the height of the arrows, so they show its
        // full range.
        linearV(cr, 50, 100, hex(0xfff3a0), hex(0xff8a10));
        cairo_fill(cr);
        TextStyle st;
        st.size = 54;
        st.top = hex(0xfff8c0);
        st.bottom = hex(0xff9a18);
        st.outline = 5;
        st.outlineColour = hex(0x3a1000);
        st.shine = 0.35;
        drawText(cr, "REWIND", 218, 75, Align::Centre, st);
        savePicture("Graphics\\REDO", c.image());
    }
    {  // rewind veil: a round swirl that covers the screen at any angle
        const int S = 1024;
        Image img(S, S);
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) {
                double dx = x + 0.5 - S / 2.0, dy = y + 0.5 - S / 2.0;
                double r = std::sqrt(dx * dx + dy * dy) / (S / 2.0);
                // Pixels outside the circle are skipped, so the picture has no corners that would
                // show when it turns.
                if (r > 1) continue;
                double a = std::atan2(dy, dx);
                // The factor on the angle must be a whole number: atan2 jumps by a full turn at
                // the left, and only whole multiples hide that seam. Five gives five arms, and the
                // r term bends them into spirals.
                double arm = 0.5 + 0.5 * std::sin(a * 5 + r * 9.0);
                // Opacity is full out to 11/12 of the radius, about 469 pixels, then fades to
                // nothing at the rim.
                double edge = std::clamp((1 - r) * 12, 0.0, 1.0);
                Rgb c = mix(hex(0x1a1060), hex(0x6a48e0), arm * (1 - r * 0.5));
                // The high power confines the pale tint to the crests: an arm of 0.5 gets less
                // than 1 percent of it, an arm of 1 gets 60.
                c = mix(c, hex(0xc8b8ff), std::pow(arm, 6) * 0.6);
                uint8_t* p = img.at(x, y);
                p[0] = uint8_t(c.r * 255);
                p[1] = uint8_t(c.g * 255);
                p[2] = uint8_t(c.b * 255);
                p[3] = uint8_t(255 * edge * (0.72 + 0.25 * arm));
            }
        savePicture("Graphics\\Swirl", img);
    }
    {  // fuse piece
        Canvas c(8, 8);
        cairo_t* cr = c.cr();
        cairo_pattern_t* p = cairo_pattern_create_radial(3, 3, 0.5, 4, 4, 3.4);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.85, 0.6);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.32, 0.12);
        cairo_set_source(cr, p);
        cairo_arc(cr, 4, 4, 3.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        savePicture("graphics\\WickSegment", c.image());
    }
    savePicture("graphics\\Spark", starSprite(18, hex(0xffd040), 4, 0.3));
    savePicture("graphics\\Poof", puff(56, 11, hex(0xf2f4ff), 0.8, true));
    {  // bomb: black glossy ball with a fuse stub on top
        Canvas c(56, 56);
        cairo_t* cr = c.cr();
        // The stub is drawn before the ball. It ends at y = 14 and the ball starts at y = 11, so
        // the ball covers its lower end and no gap shows.
        roundRect(cr, 22, 5, 12, 9, 2);
        linearV(cr, 5, 14, hex(0x9aa0b0), hex(0x404450));
        cairo_fill(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(22, 24, 2, 28, 32, 22);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.52, 0.62);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.12, 0.12, 0.18);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.02, 0.04);
        cairo_set_source(cr, p);
        cairo_arc(cr, 28, 32, 21, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, 20, 24, 4.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
        cairo_move_to(cr, 28, 6);
        cairo_line_to(cr, 28, 2);
        cairo_set_source_rgb(cr, 0.85, 0.7, 0.45);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        savePicture("graphics\\Bomb", c.image());
    }
    {  // explosion burst
        const int S = 192;
        Canvas c(S, S);
        cairo_t* cr = c.cr();
        Rng rng(77);
        for (int i = 0; i < 18; ++i) {
            double a = i * 2 * M_PI / 18 + rng.range(-0.1, 0.1);
            double len = rng.range(60, 92);
            // Each ray is a thin triangle with its base 20 pixels from the centre, under the glows
            // drawn later. The longest tip, at 92, stays inside the half width of 96.
            cairo_move_to(cr, S / 2 + std::cos(a - 0.12) * 20, S / 2 + std::sin(a - 0.12) * 20);
            cairo_line_to(cr, S / 2 + std::cos(a) * len, S / 2 + std::sin(a) * len);
            cairo_line_to(cr, S / 2 + std::cos(a + 0.12) * 20, S / 2 + std::sin(a + 0.12) * 20);
            cairo_close_path(cr);
        }
        // All rays are filled as one path, so where their bases overlap the translucent orange is
        // not laid on twice.
        cairo_set_source_rgba(cr, 1, 0.6, 0.1, 0.75);
        cairo_fill(cr);
        glow(cr, S / 2, S / 2, 80, hex(0xffb020), 0.95);
        glow(cr, S / 2, S / 2, 45, hex(0xfffbe0), 1.0);
        savePicture("graphics\\explosion", c.image());
    }
    // The seed changes with i, which gives three different puffs: Smoke1 uses seed 100 and Smoke3
    // uses 102.
    for (int i = 0; i < 3; ++i)
        savePicture("graphics\\Smoke" + std::to_string(i + 1), puff(44, 100 + i, hex(0xb8bcc8), 0.6, false));
    savePicture("graphics\\Star1", starSprite(20, hex(0xfff0a0), 5, 0.45));
    savePicture("graphics\\Star2", starSprite(16, hex(0xa0f0ff), 4, 0.35));
    savePicture("graphics\\Star3", starSprite(24, hex(0xffb0f0), 5, 0.4));
    {  // halo ring around a cleared robot
        Canvas c(80, 80);
        cairo_t* cr = c.cr();
        // The gradient starts at radius 18 with zero alpha, and cairo extends that stop inwards,
        // so the middle stays clear. The ring is strongest at 18 + 0.55 * 20 = 29 pixels and fades
        // out at 38.
        cairo_pattern_t* p = cairo_pattern_create_radial(40, 40, 18, 40, 40, 38);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 0.95, 0.6, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.7, 0.2, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 40, 40, 38, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        savePicture("graphics\\Halo", c.image());
    }
    {  // speck: white so the firework tint decides its colour
        Canvas c(16, 16);
        glow(c.cr(), 8, 8, 7, hex(0xffffff), 1.0);
        savePicture("graphics\\Speck", c.image());
    }
    // The 20 repeats the local frame count in fireballStrip; change both together.
    savePicture("graphics\\fireball", fireballStrip(), false, 20);
}

}  // namespace gen
