// The eight glossy balls (rolling strips) and the big transition balls.
//
// Each ball is ray-cast per pixel: a sphere lit from the upper left (kept
// close to the viewer so the look survives the in-game rotation), carrying its
// colour's symbol at four points of its equator. Rolling turns the sphere
// about the frame's vertical axis, 2 degrees per frame; the marks sit at
// 90-degree steps, so 90 frames (180 degrees) loop without a seam.
#include "Gen.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

const uint32_t kBallHex[8] = {
    0xe8283a,  // red       ring
    0xff9418,  // orange    dot
    0xffd92e,  // yellow    star
    0x34c440,  // green     bar
    0x22c9e6,  // cyan      cross
    0x2f5ff0,  // blue      triangle
    0x9b45f5,  // purple    square
    0xff5cc3,  // pink      diamond
};

// Signed distance from (u, v) to symbol k's outline in decal coordinates
// (u right, v down, unit = decal size): negative inside. Each symbol is
// drawn with a band of the opposite lightness round it, so its shape reads
// on its ball however small the ball is drawn.
double boxDistance(double u, double v, double a, double b) {
    double dx = std::fabs(u) - a, dy = std::fabs(v) - b;
    double ox = std::max(dx, 0.0), oy = std::max(dy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0);
}

double polygonDistance(const double (*pts)[2], int n, double u, double v) {
    double best = 1e9;
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        double ex = pts[i][0] - pts[j][0], ey = pts[i][1] - pts[j][1];
        double wx = u - pts[j][0], wy = v - pts[j][1];
        double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
        if (((pts[i][1] > v) != (pts[j][1] > v)) &&
            (u < (pts[j][0] - pts[i][0]) * (v - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0]))
            in = !in;
    }
    return in ? -best : best;
}

double symbolDistance(int k, double u, double v) {
    double r = std::sqrt(u * u + v * v);
    switch (k) {
        case 0:
            return std::fabs(r - 0.6) - 0.19;  // ring
        case 1:
            return r - 0.58;  // dot
        case 2: {             // star
            static double star[10][2];
            static bool made = false;
            if (!made) {
                for (int i = 0; i < 10; ++i) {
                    double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2) ? 0.4 : 0.9;
                    star[i][0] = rr * std::cos(a);
                    star[i][1] = rr * std::sin(a) + 0.06;
                }
                made = true;
            }
            return polygonDistance(star, 10, u, v);
        }
        case 3:
            return boxDistance(u, v, 0.78, 0.27);  // bar
        case 4:
            return std::min(boxDistance(u, v, 0.24, 0.76), boxDistance(u, v, 0.76, 0.24));  // cross
        case 5: {                                                                           // triangle
            static const double tri[3][2] = {{0, -0.84}, {0.84, 0.33}, {-0.84, 0.33}};
            return polygonDistance(tri, 3, u, v);
        }
        case 6:
            return boxDistance(u, v, 0.55, 0.55);  // square
        case 7:
            return (std::fabs(u) + std::fabs(v) - 0.8) / std::sqrt(2.0);  // diamond
    }
    return 1e9;
}

// Width of the contrasting band round each symbol (decal units).
constexpr double kSymbolEdge = 0.2;

struct Shade {
    double r, g, b, a;
};

Shade shadeSphere(const Rgb& base, const Rgb& mark, const Rgb& edge, int k, double nx, double ny, double theta) {
    double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    // surface point in the ball's own frame (undo the roll about the y axis)
    double c = std::cos(theta), s = std::sin(theta);
    double px = nx * c - nz * s;
    double pz = nx * s + nz * c;
    double py = ny;
    const double decal = 0.48;  // symbol size on the surface
    double d = 1e9;
    double u = 0, v = py / decal;
    if (pz > 0.55) {
        u = px / decal;
        d = symbolDistance(k, u, v);
    } else if (pz < -0.55) {
        u = -px / decal;
        d = symbolDistance(k, u, v);
    } else if (px > 0.55) {
        u = -pz / decal;
        d = symbolDistance(k, u, v);
    } else if (px < -0.55) {
        u = pz / decal;
        d = symbolDistance(k, u, v);
    }
    Rgb alb = d < 0 ? mark : d < kSymbolEdge ? edge : base;
    // light from the upper left, close to the viewer
    double lx = -0.38, ly = -0.48, lz = 0.79;
    double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll;
    ly /= ll;
    lz /= ll;
    double diff = std::max(0.0, nx * lx + ny * ly + nz * lz);
    double amb = 0.32;
    double hx = lx, hy = ly, hz = lz + 1;
    double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    double spec = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 70) * 0.95;
    double sheen = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 8) * 0.18;
    // bounce light from the lower right, tinted by the ball itself
    double bounce = std::max(0.0, nx * 0.55 + ny * 0.6) * std::pow(1 - nz, 1.5) * 0.55;
    double shade = amb + 0.78 * diff;
    Shade o;
    o.r = alb.r * shade + base.r * bounce + spec + sheen;
    o.g = alb.g * shade + base.g * bounce + spec + sheen;
    o.b = alb.b * shade + base.b * bounce + spec + sheen;
    // darker rim for a solid silhouette
    double rim = 0.72 + 0.28 * std::pow(nz, 0.35);
    o.r *= rim;
    o.g *= rim;
    o.b *= rim;
    o.a = 1;
    return o;
}

}  // namespace

Rgb ballColour(int k) { return hex(kBallHex[k & 7]); }

double relativeLuminance(const Rgb& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

void symbolColours(int k, Rgb& mark, Rgb& edge) {
    // Whichever of a near-white or a near-black symbol stands out more
    // against the ball, with a band of the other round it: white on the
    // dark balls (red, blue, purple), black on the others.
    Rgb base = ballColour(k);
    Rgb light = mix(base, hex(0xffffff), 0.9), dark = mix(base, hex(0x000000), 0.88);
    double lb = relativeLuminance(base);
    double toLight = (relativeLuminance(light) + 0.05) / (lb + 0.05);
    double toDark = (lb + 0.05) / (relativeLuminance(dark) + 0.05);
    mark = toLight >= toDark ? light : dark;
    edge = toLight >= toDark ? dark : light;
}

Image renderBall(int k, int frame, int size, double radius) {
    Rgb base = ballColour(k);
    Rgb mark, edge;
    symbolColours(k, mark, edge);
    double theta = frame * M_PI / 90.0;  // 2 degrees per frame
    Image img(size, size);
    const int ss = 4;
    double cx = size / 2.0, cy = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    double px = (x + (sx + 0.5) / ss - cx) / radius;
                    double py = (y + (sy + 0.5) / ss - cy) / radius;
                    if (px * px + py * py > 1) continue;
                    Shade s = shadeSphere(base, mark, edge, k, px, py, theta);
                    acc[0] += s.r;
                    acc[1] += s.g;
                    acc[2] += s.b;
                    acc[3] += 1;
                }
            uint8_t* d = img.at(x, y);
            if (acc[3] > 0) {
                for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::lround(std::clamp(acc[c] / acc[3], 0.0, 1.0) * 255));
                d[3] = uint8_t(std::lround(acc[3] / (ss * ss) * 255));
            }
        }
    return img;
}

namespace {

Image skullBall(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    double cx = size / 2.0, r = size / 2.0 - 1;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cx - r * 0.4, r * 0.1, cx, cx, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.42, 0.52);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.16, 0.13, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.03, 0.08);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // skull
    double s = size / 128.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cx);
    cairo_scale(cr, s, s);
    cairo_set_source_rgb(cr, 0.93, 0.91, 0.84);
    cairo_arc(cr, 0, -8, 36, 0, 2 * M_PI);
    cairo_fill(cr);
    roundRect(cr, -22, 14, 44, 26, 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.08, 0.05, 0.1);
    cairo_arc(cr, -14, -6, 10, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 14, -6, 10, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 6);
    cairo_line_to(cr, -6, 16);
    cairo_line_to(cr, 6, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 10, 26);
        cairo_line_to(cr, i * 10, 40);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // gloss
    p = cairo_pattern_create_radial(cx - r * 0.3, cx - r * 0.45, 0, cx - r * 0.3, cx - r * 0.45, r * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c.image();
}

}  // namespace

void genBalls() {
    const int fw = 56;
    for (int k = 0; k < 8; ++k) {
        Image strip(fw * 90, fw);
        for (int f = 0; f < 90; ++f) copyInto(strip, renderBall(k, f, fw, 26.4), f * fw, 0);
        savePicture("graphics\\balls\\" + std::to_string(k + 1), strip, false, 90);
    }
    // transition balls: the disc fills the picture (it grows to cover the screen)
    for (int k = 0; k < 7; ++k) {
        Image big = renderBall(k, 10, 128, 64.0);
        savePicture("graphics\\Glorbs\\gl" + std::to_string(k + 1) + "0", big);
    }
    savePicture("graphics\\Glorbs\\gl80", skullBall(128));
}

}  // namespace gen
