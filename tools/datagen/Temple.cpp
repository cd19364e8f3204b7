// The temple screen: sky, trees and leaves, five stacked floors with their
// doorways, door sheets, the shatter mask, floaters, torch and the win banner.
#include "Gen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace gen {

namespace {

// The position on screen, not inside the floor's picture. floorPicture subtracts the picture's
// top-left corner to draw the doorway, and genTemple's preview adds the scroll to place the door
// sheet.
struct Door {
    double x, y, w, h;  // screen rectangle when the temple is scrolled to 0
};

// One storey of the temple. A negative ay puts it above the screen until scrolling brings it down.
// The doors list must not be empty, because floorPicture measures from its first entry.
struct Floor {
    double ax, ay;  // picture centre
    int w, h;
    uint32_t stone;
    std::vector<Door> doors;
};

// Door slot widths of the door sheets (cut rectangles 67, 68, 65 wide).
const int kSlotX[3] = {0, 67, 135};
// Keep these in step with kSlotX: each slot starts where the one before ends (67 + 68 = 135), and
// 135 + 65 = 200 is the width of both the door sheets and the shatter mask.
const int kSlotW[3] = {67, 68, 65};

// Returns the floors from the bottom up. The order matters, since the index picks the numeral, the
// random seed and the output name, and index 4 gets the pointed roof.
std::vector<Floor> floors() {
    auto row = [](double y, double x0, double x1, double x2) {
        return std::vector<Door>{{x0, y, 67, 58}, {x1, y, 68, 58}, {x2, y, 65, 58}};
    };
    return {
        {400, 333, 600, 360, 0xdcb47a, row(423, 296, 363, 431)},
        {400, -16, 600, 340, 0x72c08e, row(76, 298, 364, 433)},
        {402, -322, 580, 300, 0x78a2e6, row(-269, 297, 364, 432)},
        {402, -666, 560, 360, 0xc28ada, row(-609, 297, 364, 432)},
        {402, -941, 360, 260, 0xffd35a, {{375, -987, 54, 58}}},
    };
}

// Draws from the caller's generator for every brick, so changing the brick size or the wall size
// also moves the vines that floorPicture places later from the same generator.
void stoneWall(cairo_t* cr, double x, double y, double w, double h, const Rgb& c, Rng& rng) {
    cairo_rectangle(cr, x, y, w, h);
    linearV(cr, y, y + h, mix(c, hex(0xffffff), 0.15), scale(c, 0.7));
    cairo_fill(cr);
    // brick courses with slight colour variation
    const double bh = 18, bw = 44;
    // Odd courses shift left by half a brick, 22 px, and the overhang is clipped at the wall's
    // edge, so they begin with a half brick. The last course is cut to the height left: a 294 px
    // wall has 16 full courses and one of 6 px, whose bricks are 4 px high after the 1 px margins.
    for (double yy = y; yy < y + h; yy += bh) {
        double off = (int((yy - y) / bh) % 2) ? bw / 2 : 0;
        for (double xx = x - off; xx < x + w; xx += bw) {
            double x0 = std::max(x, xx), x1 = std::min(x + w, xx + bw);
            if (x1 <= x0) continue;
            cairo_rectangle(cr, x0 + 1, yy + 1, x1 - x0 - 2, std::min(bh, y + h - yy) - 2);
            Rgb v = mix(c, rng.below(2) ? hex(0xffffff) : hex(0x000000), rng.range(0, 0.12));
            setColour(cr, v, 0.55);
            cairo_fill(cr);
        }
        cairo_move_to(cr, x, yy);
        cairo_line_to(cr, x + w, yy);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The cap and foot reach outside the given rectangle, by 5 px on each side and 8 px above and
// below, so callers must leave room for them.
void column(cairo_t* cr, double x, double y, double w, double h, const Rgb& c) {
    cairo_rectangle(cr, x, y, w, h);
    // The gradient runs across the shaft only. Its bright stop at 0.35, between two dark edges,
    // makes the flat rectangle look round and lit from the left.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    Rgb hi = mix(c, hex(0xffffff), 0.45), lo = scale(c, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, x + w * i / 4, y + 4);
        cairo_line_to(cr, x + w * i / 4, y + h - 4);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    roundRect(cr, x - 5, y - 8, w + 10, 10, 3);
    setColour(cr, mix(c, hex(0xffffff), 0.25));
    cairo_fill(cr);
    roundRect(cr, x - 5, y + h - 2, w + 10, 10, 3);
    setColour(cr, scale(c, 0.75));
    cairo_fill(cr);
}

// Paints back to front: wall, roof, columns, base slab, medallion, doorways, vines. The seed
// depends only on index, so calling it again for the same floor, as the preview does, gives the
// same details. The index must be 0 to 4 because it also selects the numeral.
Image floorPicture(const Floor& f, int index) {
    Canvas cv(f.w, f.h);
    cairo_t* cr = cv.cr();
    Rng rng(300 + index);
    Rgb c = hex(f.stone);
    // Screen position of the picture's top-left corner. For the first floor it is 400 - 300 = 100
    // and 333 - 180 = 153, so the door at (296, 423) is drawn at (196, 270) in the picture.
    double ox = f.ax - f.w / 2.0, oy = f.ay - f.h / 2.0;
    bool top = index == 4;
    double roofH = top ? 62 : 40;
    double baseH = 26;
    // walls
    stoneWall(cr, 30, roofH, f.w - 60, f.h - roofH - baseH, c, rng);
    // roof: a cornice on the lower floors, a pointed roof with a gem on the top one
    if (top) {
        cairo_move_to(cr, 10, roofH + 4);
        cairo_line_to(cr, f.w / 2.0, 6);
        cairo_line_to(cr, f.w - 10, roofH + 4);
        cairo_close_path(cr);
        linearV(cr, 6, roofH, mix(c, hex(0xffffff), 0.4), scale(c, 0.6));
        cairo_fill_preserve(cr);
        setColour(cr, scale(c, 0.4));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        Image gem = renderBall(index % 8, 0, 40, 18.5);
        cv.put(gem, f.w / 2.0 - 20, roofH * 0.45 - 12);
    } else {
        roundRect(cr, 8, 4, f.w - 16, roofH - 6, 6);
        linearV(cr, 4, roofH, mix(c, hex(0xffffff), 0.35), scale(c, 0.65));
        cairo_fill_preserve(cr);
        setColour(cr, scale(c, 0.4));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // a row of small glorbs set into the cornice
        int n = (f.w - 80) / 46;
        // Ball centres run from 40 px inside the left edge to 40 px inside the right. A 600 px
        // floor gets 520 / 46 = 11 balls, and the 10 gaps between them stretch to 52 px. The max
        // keeps a single ball from dividing by zero.
        for (int i = 0; i < n; ++i) {
            Image b = renderBall((i + index) % 8, 0, 24, 10.5);
            cv.put(b, 40 + i * ((f.w - 80.0) / std::max(1, n - 1)) - 12, roofH / 2 - 12);
        }
    }
    // columns at both ends
    column(cr, 36, roofH + 6, 26, f.h - roofH - baseH - 10, c);
    // Mirrors the left column: 62 is the 36 px margin plus the 26 px width. The feet end 4 px
    // below the top of the base band, so the slab has to be drawn afterwards to cover their lower
    // part.
    column(cr, f.w - 62, roofH + 6, 26, f.h - roofH - baseH - 10, c);
    // base slab
    roundRect(cr, 4, f.h - baseH - 2, f.w - 8, baseH, 5);
    linearV(cr, f.h - baseH, f.h, mix(c, hex(0xffffff), 0.2), scale(c, 0.5));
    cairo_fill(cr);
    // a carved medallion with the floor's number above the door row
    {
        // Doors hold screen positions, so the picture's top is taken off first. On the first floor
        // that gives 270, and 270 - 40 - 12 leaves 218 px of room. The top floor has 84 - 62 - 12
        // = 10 px, too little, so it gets no medallion.
        double doorTop = f.doors.front().y - oy;
        double room = doorTop - roofH - 12;
        if (room > 56) {
            // The centre falls midway between the roof line and the door tops. The radius stops
            // growing at 46, and the smallest room let through, just over 56 px, still gives about
            // 24.
            double r = std::min(46.0, room / 2 - 4), mx = f.w / 2.0, my = roofH + 6 + room / 2;
            cairo_arc(cr, mx + 2, my + 3, r, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            cairo_fill(cr);
            cairo_arc(cr, mx, my, r, 0, 2 * M_PI);
            // The small inner circle sits up and to the left of the centre, so the disc looks
            // domed and lit from the same side as the columns.
            cairo_pattern_t* mp = cairo_pattern_create_radial(mx - r * 0.3, my - r * 0.3, 2, mx, my, r);
            Rgb hi = mix(c, hex(0xffffff), 0.45), lo = scale(c, 0.6);
            cairo_pattern_add_color_stop_rgb(mp, 0, hi.r, hi.g, hi.b);
            cairo_pattern_add_color_stop_rgb(mp, 1, lo.r, lo.g, lo.b);
            cairo_set_source(cr, mp);
            cairo_fill(cr);
            cairo_pattern_destroy(mp);
            cairo_arc(cr, mx, my, r - 5, 0, 2 * M_PI);
            setColour(cr, scale(c, 0.45), 0.8);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            const char* numerals[5] = {"I", "II", "III", "IV", "V"};
            TextStyle st;
            st.face = Face::Black;
            st.size = r * 0.95;
            st.top = mix(c, hex(0xffffff), 0.6);
            st.bottom = scale(c, 0.8);
            st.outline = 3;
            st.outlineColour = scale(c, 0.35);
            drawText(cr, numerals[index], mx, my, Align::Centre, st);
        }
    }
    // open doorways (sealed doors are drawn over them by the game)
    for (const Door& d : f.doors) {
        double x = d.x - ox, y = d.y - oy;
        // frame
        roundRect(cr, x - 4, y - 6, d.w + 8, d.h + 8, 14);
        setColour(cr, scale(c, 0.45));
        cairo_fill(cr);
        // dark interior with a faint glow deep inside
        roundRect(cr, x + 1, y, d.w - 2, d.h, 12);
        cairo_pattern_t* p =
            cairo_pattern_create_radial(x + d.w / 2, y + d.h * 0.7, 2, x + d.w / 2, y + d.h * 0.6, d.h);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.3, 0.6);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.08, 0.04, 0.14);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.01, 0.04);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // step under the doorway
        roundRect(cr, x - 6, y + d.h + 1, d.w + 12, 7, 2);
        setColour(cr, mix(c, hex(0xffffff), 0.3));
        cairo_fill(cr);
    }
    // vines hanging from the cornice
    for (int i = 0; i < 5; ++i) {
        // The vines come last, so a long one can hang in front of a column or the medallion. Each
        // starts 4 px above the roof line to overlap the cornice.
        double x = rng.range(20, f.w - 20), len = rng.range(30, 80);
        cairo_move_to(cr, x, roofH - 4);
        cairo_curve_to(cr, x + 8, roofH + len * 0.3, x - 8, roofH + len * 0.6, x + 3, roofH + len);
        cairo_set_source_rgba(cr, 0.15, 0.5, 0.2, 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Gives four leaves, at 0.2, 0.45, 0.7 and 0.95 of the length. The sine swings them up to
        // 5 px to either side of the stem.
        for (double t = 0.2; t < 1; t += 0.25) {
            cairo_arc(cr, x + std::sin(t * 7) * 5, roofH + len * t, 4, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.3, 0.72, 0.3);
            cairo_fill(cr);
        }
    }
    return cv.image();
}

// Fills one slot of a door sheet, starting at x and w wide. The height is fixed at 58 to match the
// Door rectangles, the sheets and the shatter mask, so all of these must change together.
void doorShape(cairo_t* cr, double x, double w, const Rgb& c, int emblem) {
    double h = 58;
    roundRect(cr, x + 1, 1, w - 2, h - 2, 12);
    setColour(cr, scale(c, 0.35));
    cairo_fill(cr);
    roundRect(cr, x + 3.5, 3.5, w - 7, h - 7, 10);
    linearV(cr, 3, h - 3, mix(c, hex(0xffffff), 0.3), scale(c, 0.6));
    cairo_fill(cr);
    // panel lines and rivets
    cairo_move_to(cr, x + w / 2, 8);
    cairo_line_to(cr, x + w / 2, h - 8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double ry : {10.0, h - 10}) {
        for (double rx : {x + 9, x + w - 9}) {
            cairo_arc(cr, rx, ry, 2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
            cairo_fill(cr);
        }
    }
    // an emblem: one of the glorbs
    Image b = renderBall(emblem, 0, 24, 10.5);
    // Only the cairo context is passed in, not its Canvas, so the ball can't be added with put as
    // in floorPicture. It is copied into a temporary cairo surface instead.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.w, b.h);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int yy = 0; yy < b.h; ++yy)
        for (int xx = 0; xx < b.w; ++xx) {
            const uint8_t* p = b.at(xx, yy);
            unsigned a = p[3];
            // Cairo's ARGB32 wants each pixel as a native 32-bit word with the colour already
            // multiplied by alpha, so a red of 200 at alpha 128 is stored as 100. The stride is in
            // bytes, hence the cast after adding it.
            reinterpret_cast<uint32_t*>(data + yy * stride)[xx] =
                (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
        }
    // Cairo must be told that the pixels were written directly, or it may paint from stale cached
    // data.
    cairo_surface_mark_dirty(s);
    cairo_set_source_surface(cr, s, x + w / 2 - 12, h / 2 - 14);
    cairo_paint(cr);
    // Drops only this function's reference. The context keeps its own for as long as the surface
    // remains its source.
    cairo_surface_destroy(s);
}

// Crack lines (1 px, all four bytes 255) splitting each slot into fragments.
Image shatterMask() {
    // Same size as a three-door sheet, so each mask pixel lies over the matching door pixel.
    Image m(200, 58);
    for (int y = 0; y < 58; ++y)
        for (int x = 0; x < 200; ++x) {
            uint8_t* p = m.at(x, y);
            p[0] = p[1] = p[2] = 40;
            p[3] = 255;
        }
    // Bresenham's line in whole pixels, with both ends included. From (0,0) to (2,1) it sets
    // (0,0), (1,1) and (2,1). Diagonal steps leave pixels touching only at their corners.
    auto line = [&](int x0, int y0, int x1, int y1) {
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        while (true) {
            if (x0 >= 0 && y0 >= 0 && x0 < 200 && y0 < 58) {
                uint8_t* p = m.at(x0, y0);
                p[0] = p[1] = p[2] = p[3] = 255;
            }
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    };
    Rng rng(58);
    for (int s = 0; s < 3; ++s) {
        int x0 = kSlotX[s], w = kSlotW[s];
        // The impact point lands up to 4 px either way from the slot's middle column and from row
        // 26, well inside the slot, so every ray has some length.
        int cx = x0 + w / 2 + rng.below(9) - 4, cy = 26 + rng.below(9) - 4;
        // rays from an impact point to the slot's edges
        const int n = 6;
        std::vector<std::pair<int, int>> ends;
        for (int i = 0; i < n; ++i) {
            // Rays are 60 degrees apart, and the jitter of 0.25 radians is about 14 degrees.
            // Neighbours therefore can't change order, and the ring below joins them in turn
            // without crossing itself.
            double a = i * 2 * M_PI / n + rng.range(-0.25, 0.25);
            double ex = std::cos(a), ey = std::sin(a);
            // Distance along the ray to the nearest slot edge, taking the smaller of the
            // horizontal and vertical hits. A zero component gets 1e9 so that it never wins or
            // divides by zero. From (33, 26) in the first slot, a ray straight right gives t = 66
            // - 33 = 33 and ends at x 66.
            double t = std::min(ex > 0   ? (x0 + w - 1 - cx) / ex
                                : ex < 0 ? (x0 - cx) / ex
                                         : 1e9,
                                ey > 0   ? (57 - cy) / ey
                                : ey < 0 ? (0 - cy) / ey
                                         : 1e9);
            int px = int(std::lround(cx + ex * t)), py = int(std::lround(cy + ey * t));
            // Keeps a rounded end point from crossing into the next door's slot.
            px = std::clamp(px, x0, x0 + w - 1);
            line(cx, cy, px, py);
            ends.push_back({int(cx + ex * t * 0.5), int(cy + ey * t * 0.5)});
        }
        // a ring joining the rays half way out
        for (int i = 0; i < n; ++i)
            line(ends[i].first, ends[i].second, ends[(i + 1) % n].first, ends[(i + 1) % n].second);
    }
    return m;
}

Image treePicture() {
    // The height has to cover the slow scroll in the preview: at scroll 1337 the tree has moved
    // down about 535 px, which puts its top at 600 - 1150 + 535 = -15, still above the screen.
    const int W = 300, H = 1150;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    Rng rng(41);
    // trunk rising along the left edge
    cairo_move_to(cr, 0, H);
    cairo_curve_to(cr, 80, H - 300, 30, H - 700, 70, 0);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 90, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.22, 0.12, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.5, 0.32, 0.16);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.18, 0.08);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // branches with leaf clusters
    for (int i = 0; i < 9; ++i) {
        double y = 80 + i * 120 + rng.range(-20, 20);
        double len = rng.range(120, 240);
        cairo_move_to(cr, 40, y);
        cairo_curve_to(cr, 40 + len * 0.4, y - 30, 40 + len * 0.7, y - 20, 40 + len, y - rng.range(20, 60));
        cairo_set_source_rgb(cr, 0.35, 0.2, 0.1);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        for (int k = 0; k < 7; ++k) {
            // Leaves spread over the outer 70% of the branch and up to 70 px above its starting
            // height, which leaves the part by the trunk bare.
            double lx = 40 + len * rng.range(0.3, 1.0), ly = y - rng.range(0, 70);
            double r = rng.range(26, 44);
            cairo_arc(cr, lx, ly, r, 0, 2 * M_PI);
            Rgb g = mix(hex(0x2a8a3a), hex(0x6ad06a), rng.uniform());
            linearV(cr, ly - r, ly + r, mix(g, hex(0xffffff), 0.15), scale(g, 0.6), 0.95, 0.95);
            cairo_fill(cr);
        }
    }
    return c.image();
}

// The same arguments give the same picture, which the preview depends on when it rebuilds the
// saved leaves. Leaves start in the left 60% and lower 70% of the canvas and point up and to the
// right; tips that pass the edge are cut off.
Image leafCluster(int W, int H, uint64_t seed, double size, const Rgb& base) {
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    Rng rng(seed);
    for (int i = 0; i < 16; ++i) {
        double x = rng.range(0, W * 0.6), y = rng.range(H * 0.3, H);
        double a = rng.range(-1.3, -0.1), len = size * rng.range(0.7, 1.2);
        // Each leaf is drawn along its own x axis from the origin, then moved and turned into
        // place. Without the save and restore these transforms would pile up from leaf to leaf.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.3, -len * 0.22, len * 0.8, -len * 0.15, len, 0);
        cairo_curve_to(cr, len * 0.8, len * 0.15, len * 0.3, len * 0.22, 0, 0);
        Rgb g = mix(base, hex(0xb0f080), rng.range(0, 0.4));
        linearV(cr, -len * 0.2, len * 0.2, mix(g, hex(0xffffff), 0.2), scale(g, 0.55));
        cairo_fill(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, len * 0.95, 0);
        cairo_set_source_rgba(cr, 0.05, 0.25, 0.05, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    return c.image();
}

Image skyPicture() {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 600);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.12, 0.3, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.5, 0.75, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.85, 0.6);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    glow(cr, 620, 420, 260, hex(0xfff0c0), 0.5);
    Rng rng(17);
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(-50, 800), y = rng.range(40, 380), s = rng.range(0.6, 1.3);
        for (int k = 0; k < 5; ++k) {
            // Each puff is filled on its own, so overlaps build up: one is 35% white, two together
            // about 58%. That gives the clouds denser middles and thin edges.
            cairo_arc(cr, x + k * 28 * s, y + std::sin(k * 1.7) * 8 * s, rng.range(18, 30) * s, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_fill(cr);
        }
    }
    // distant mountains
    for (int l = 0; l < 2; ++l) {
        cairo_move_to(cr, 0, 600);
        for (int x = 0; x <= 800; x += 20)
            cairo_line_to(cr, x,
                          470 + l * 50 - 80 * std::fabs(std::sin(x * 0.006 + l * 1.4)) - 20 * std::sin(x * 0.03));
        cairo_line_to(cr, 800, 600);
        cairo_close_path(cr);
        setColour(cr, l ? hex(0x3a7a6a) : hex(0x7aa0c0), 0.9);
        cairo_fill(cr);
    }
    return c.image();
}

Image torch() {
    // 90 x 110; the bowl sits about 21 px below the top, centred on x 45
    Canvas c(90, 110);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 41, 30);
    cairo_line_to(cr, 49, 30);
    cairo_line_to(cr, 52, 100);
    cairo_line_to(cr, 38, 100);
    cairo_close_path(cr);
    linearV(cr, 30, 100, hex(0x8a6030), hex(0x402810));
    cairo_fill(cr);
    roundRect(cr, 32, 96, 26, 10, 3);
    cairo_set_source_rgb(cr, 0.35, 0.22, 0.1);
    cairo_fill(cr);
    // bowl
    cairo_move_to(cr, 22, 18);
    // With its control points at y 34 the curve reaches down only to 18 + 0.75 * 16 = 30, exactly
    // where the pole begins.
    cairo_curve_to(cr, 24, 34, 66, 34, 68, 18);
    cairo_close_path(cr);
    linearV(cr, 18, 32, hex(0xffd060), hex(0x905010));
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.3, 0.15, 0.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    roundRect(cr, 20, 15, 50, 6, 3);
    cairo_set_source_rgb(cr, 1, 0.85, 0.4);
    cairo_fill(cr);
    // embers glowing in the bowl
    glow(cr, 45, 17, 20, hex(0xff9020), 0.8);
    return c.image();
}

// Both versions use the same canvas, size and text position, so the outline lies exactly over the
// filled letters when the two pictures are placed at the same spot.
Image youWin(bool outline) {
    const int W = 500, H = 200;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // Starts large and shrinks in steps of 2 until the text leaves at least 30 px of the width
    // free. The face must then be set to the final size before the extents are measured.
    double size = 120;
    while (textWidth(cr, Face::Black, size, "YOU WIN!") > W - 30) size -= 2;
    setFace(cr, Face::Black, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "YOU WIN!", &e);
    // Centres on the advance width. y is the baseline, not the middle, so it is pushed below the
    // centre by 0.36 of the size to bring the capitals to mid-height.
    double x = (W - e.x_advance) / 2, y = H / 2 + size * 0.36;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, "YOU WIN!");
    if (outline) {
        cairo_set_source_rgb(cr, 1, 0.95, 0.6);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    } else {
        cairo_set_source_rgb(cr, 0.25, 0.08, 0.0);
        cairo_set_line_width(cr, 12);
        // The stroke straddles the letter edges. The fill then covers its inner half, leaving a 6
        // px dark border outside.
        cairo_stroke_preserve(cr);
        linearV(cr, y - size * 0.75, y, hex(0xfff8a0), hex(0xff7a10));
        cairo_fill(cr);
        // The fill used up the path, so it is built again, this time as a clip that keeps the pale
        // highlight band inside the letters.
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, "YOU WIN!");
        cairo_clip(cr);
        cairo_rectangle(cr, 0, y - size * 0.75, W, size * 0.32);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
    }
    return c.image();
}

}  // namespace

// Painters with random details seed their own generator, so the order of the saves doesn't change
// the pictures. The floor list is built once and shared by the pictures, the door colours and the
// preview, which keeps them in agreement.
void genTemple() {
    savePicture("Graphics\\TempleScreen\\Background", skyPicture(), true);
    savePicture("Graphics\\TempleScreen\\BackgroundTree", treePicture());
    savePicture("Graphics\\TempleScreen\\BackgroundLeaf", leafCluster(300, 220, 8, 110, hex(0x3a9a48)));
    savePicture("Graphics\\TempleScreen\\ForegroundLeaves", leafCluster(300, 200, 9, 120, hex(0x1f7a30)));
    {  // stairs below world 1: 544 wide, symmetric about x 400
        Canvas c(544, 130);
        cairo_t* cr = c.cr();
        for (int i = 0; i < 6; ++i) {
            // Steps widen downwards from 324 to 524 px. Each is 24 px high but only 21 below the
            // last, so it overlaps the one above by 3 px, and the sixth ends at 105 + 24 = 129,
            // just inside the canvas.
            double inset = 110 - i * 20, y = i * 21;
            roundRect(cr, inset, y, 544 - 2 * inset, 24, 4);
            linearV(cr, y, y + 24, hex(0xf0d8a0), hex(0x9a7a48));
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.3, 0.2, 0.05, 0.6);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        savePicture("Graphics\\TempleScreen\\Stairs", c.image());
    }
    std::vector<Floor> fl = floors();
    for (int i = 0; i < 5; ++i)
        savePicture("Graphics\\TempleScreen\\World" + std::to_string(i + 1), floorPicture(fl[size_t(i)], i));
    // Only the four lower floors have three doors. Emblems run on from floor to floor and wrap
    // after eight, so the third door of the third floor, 2 * 3 + 2 = 8, shows ball 0 again.
    for (int w = 0; w < 4; ++w) {
        Canvas c(200, 58);
        for (int s = 0; s < 3; ++s)
            doorShape(c.cr(), kSlotX[s], kSlotW[s], mix(hex(fl[size_t(w)].stone), hex(0x603010), 0.35),
                      (w * 3 + s) % 8);
        savePicture("Graphics\\TempleScreen\\World" + std::to_string(w + 1) + "Doors", c.image());
    }
    {
        // The top floor's single door is 54 px wide, matching its Door entry, so it gets a sheet
        // of its own without slots.
        Canvas c(54, 58);
        doorShape(c.cr(), 0, 54, hex(0xffc030), 2);
        savePicture("Graphics\\TempleScreen\\World5Doors", c.image());
    }
    // read as data by the game: opaque, cracks pure white
    savePicture("Graphics\\TempleScreen\\ShatterMask", shatterMask(), true);
    const uint32_t floatColours[3] = {0xffd040, 0x40e0ff, 0xff70d0};
    for (int i = 0; i < 3; ++i) {
        Canvas c(44, 50);
        cairo_t* cr = c.cr();
        glow(cr, 22, 22, 21, hex(floatColours[i]), 0.7);
        cairo_move_to(cr, 10, 12);
        cairo_line_to(cr, 34, 12);
        cairo_line_to(cr, 22, 40);
        cairo_close_path(cr);
        linearV(cr, 12, 40, hex(0xffffff), hex(floatColours[i]));
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.2, 0.1, 0.0);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        savePicture("Graphics\\TempleScreen\\Floater" + std::to_string(i + 1), c.image());
    }
    savePicture("Graphics\\TempleScreen\\Torch", torch());
    savePicture("Graphics\\TempleScreen\\BackToMainMenu", buttonImage(130, 45, "MAIN MENU", hex(0x2f7cf0), 0, 17));
    savePicture("Graphics\\YouWin", youWin(false));
    savePicture("Graphics\\YouWinOutline", youWin(true));
    savePicture("Graphics\\ClickToContinue", buttonImage(300, 40, "CLICK TO CONTINUE", hex(0x32b846), 0, 20));
    // Runs only when the variable is set. It assembles whole screens from the same painters, to
    // check that the separate pictures line up.
    if (const char* dir = std::getenv("DATAGEN_PREVIEW")) {
        // Floors, doors and torches move by the full scroll. The tree moves by 0.4 of it, the back
        // leaves by 0.65 and the front leaves by 1.45, which gives the depth. At 1337 the top
        // floor's centre is at -941 + 1337 = 396.
        for (double scroll : {0.0, 700.0, 1337.0}) {
            Canvas c(800, 600);
            c.put(skyPicture(), 0, 0);
            Image tree = treePicture();
            c.put(tree, 0, 600 - tree.h + 0.4 * scroll);
            c.put(flippedX(tree), 800 - tree.w, 600 - tree.h + 0.4 * scroll);
            Image leaf = leafCluster(300, 220, 8, 110, hex(0x3a9a48));
            c.put(leaf, 20, 338 + 0.65 * scroll);
            c.put(flippedX(leaf), 780 - leaf.w, 338 + 0.65 * scroll);
            for (int i = 0; i < 5; ++i) {
                Image w = floorPicture(fl[size_t(i)], i);
                c.put(w, fl[size_t(i)].ax - w.w / 2.0, fl[size_t(i)].ay - w.h / 2.0 + scroll);
            }
            for (int i = 0; i < 5; ++i) {
                if (i == 4) {
                    Canvas d(54, 58);
                    doorShape(d.cr(), 0, 54, hex(0xffc030), 2);
                    // Repeats the top floor's door corner from floors(), so a change there has to
                    // be made here too.
                    c.put(d.image(), 375, -987 + scroll);
                    continue;
                }
                Canvas d(200, 58);
                for (int s2 = 1; s2 < 3; ++s2)  // slot 0 open for the look
                    doorShape(d.cr(), kSlotX[s2], kSlotW[s2], mix(hex(fl[size_t(i)].stone), hex(0x603010), 0.35),
                              (i * 3 + s2) % 8);
                // One corner places the whole sheet, since the slots follow the door spacing: from
                // 296 on the first floor, slot starts 67 and 135 land on 363 and 431.
                c.put(d.image(), fl[size_t(i)].doors[0].x, fl[size_t(i)].doors[0].y + scroll);
            }
            Image t = torch();
            c.put(t, 155, 419 + scroll);
            // 645 is 800 - 155, so the flipped torch stands as far from the right edge as the
            // other does from the left.
            c.put(flippedX(t), 645 - t.w, 419 + scroll);
            Image fg = leafCluster(300, 200, 9, 120, hex(0x1f7a30));
            c.put(fg, 0, 600 - fg.h + 1.45 * scroll);
            c.put(flippedX(fg), 800 - fg.w, 600 - fg.h + 1.45 * scroll);
            savePictureTo(std::string(dir) + "/temple-" + std::to_string(int(scroll)) + ".png", c.image());
        }
    }
}

}  // namespace gen
