/*
 * Supplies the strip of cursor frames, either from a picture among the data files or drawn here
 * pixel by pixel. Each built-in frame is described as a shape, a yes-or-no test on pixel
 * coordinates made of polygons and boxes. DrawFrame asks that test about a pixel and its
 * neighbours to decide between fill, outline and shadow. Load falls back to the drawn strip
 * whenever the data picture is absent or unusable.
 */
#include "graphics/CursorPicture.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/Image.h"
#include "platform/DataPath.h"

namespace {
constexpr int kSize = 64;
constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
// Shadow offset in pixels, applied both to the right and downwards.
constexpr int kShadow = 2;

struct Point {
    float x, y;
};

// Even-odd test of a pixel centre against a polygon.
bool InPolygon(const std::vector<Point>& polygon, float x, float y) {
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the polygon without repeating
    // its first point.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        // One end must lie above y and the other not, so a horizontal edge is never counted and
        // the division never meets zero. A corner shared by two edges is not counted twice.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

struct Box {
    // With inclusive ends, a box from 30 to 35 is six pixels wide.
    int x0, y0, x1, y1;  // inclusive
};

bool InBoxes(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& b : boxes)
        if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return true;
    return false;
}

using Shape = std::function<bool(int, int)>;

// One frame: the shape filled white with a black outline, over its shadow.
void DrawFrame(Image& out, int frame, const Shape& shape) {
    // Everything outside the 64 x 64 frame counts as outside the shape, so no frame reaches into
    // its neighbour and a shape touching the border still gets an outline there.
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < kSize && y < kSize && shape(x, y); };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint32_t* pixel = out.PixelAt(frame * kSize + x, y);
            if (!pixel) continue;
            if (inside(x, y)) {
                // A shape pixel is outline when one of its four direct neighbours is outside;
                // diagonal neighbours do not count.
                const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                *pixel = edge ? kBlack : kWhite;
            } else if (inside(x - kShadow, y - kShadow)) {
                *pixel = kBlack;
            }
        }
    }
}
}  // namespace

void CursorPicture::BuildBuiltIn(Image& out) {
    out.Create(kFrames * kSize, kSize, true);
    // Arrow, tip at (31, 28).
    const std::vector<Point> arrow{{31, 28}, {31, 55}, {37, 49.5f}, {42, 60}, {46.5f, 58}, {41.5f, 48}, {49, 48}};
    // The tip pixel is added by hand. Its centre is (31.5, 28.5), while the slanted edge at that
    // height is at x = 31 + 18 * 0.5 / 20 = 31.45, so the polygon test leaves it out.
    DrawFrame(out, 0, [&](int x, int y) { return (x == 31 && y == 28) || InPolygon(arrow, x + 0.5f, y + 0.5f); });
    // Hourglass with its two bars.
    const std::vector<Point> glass{{22, 18}, {42, 18}, {34, 31}, {42, 44}, {22, 44}, {30, 31}};
    const std::vector<Box> bars{{19, 15, 45, 18}, {19, 44, 45, 47}};
    DrawFrame(out, 1, [&](int x, int y) { return InPolygon(glass, x + 0.5f, y + 0.5f) || InBoxes(bars, x, y); });
    // A hand with the index finger raised; the fingertip near the centre.
    const std::vector<Box> hand{{30, 20, 35, 40}, {35, 31, 40, 40}, {40, 32, 45, 40}, {45, 34, 49, 42},
                                {24, 38, 29, 45}, {28, 38, 49, 50}, {31, 50, 46, 55}};
    DrawFrame(out, 2, [&](int x, int y) { return InBoxes(hand, x, y); });
    // Text beam.
    const std::vector<Box> beam{{30, 17, 34, 44}, {25, 15, 39, 18}, {25, 43, 39, 46}};
    DrawFrame(out, 3, [&](int x, int y) { return InBoxes(beam, x, y); });
    // Open hand: four fingers, the thumb and the palm.
    const std::vector<Box> open{{23, 16, 27, 36}, {28, 13, 32, 36}, {33, 14, 37, 36}, {38, 17, 42, 36},
                                {16, 31, 23, 37}, {19, 35, 25, 42}, {23, 34, 42, 50}, {26, 50, 40, 54}};
    DrawFrame(out, 4, [&](int x, int y) { return InBoxes(open, x, y); });
}

void CursorPicture::Load(Image& out) {
    const char* const name = "Textures\\customcursors";
    for (const char* extension : {".png", ".jpg", ".gif"}) {
        // The extension serves only to see whether a file exists; the image is then loaded by its
        // bare name.
        if (!DataPath::Shared().HasFile(std::string(name) + extension)) continue;
        // At least one pixel of width per frame is needed for the strip to be divided into five.
        if (out.Load(name) && out.Width() >= kFrames && out.Height() > 0) return;
        // The load does not depend on the extension found, so trying the next one would repeat the
        // same call.
        break;
    }
    BuildBuiltIn(out);
}
