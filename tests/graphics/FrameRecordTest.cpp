// Comparing two frames' drawing: which boxes must be drawn again, which
// pieces can be cut, and the region of rectangles a redraw is clipped to.

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/FrameRecord.h"
#include "graphics/FrameRecorder.h"

namespace {

using Box = FrameRecord::Box;
// The values these tests pass to Draw: a strip shares the edge between neighbouring triangles, a
// list takes three vertices per triangle, and a fan turns about its first vertex.
constexpr int kStrip = 0, kList = 1, kFan = 2;

// A sprite's two triangles: x, y, z, u, v, solid, r, g, b, a per vertex.
std::vector<float> Quad(float x, float y, float w, float h, float red = 1) {
    const float c[4][4] = {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
    std::vector<float> v;
    // Both triangles run along the diagonal from corner 0 to corner 2. Six vertices of ten floats
    // make 60 floats per quad.
    for (int k : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), {c[k][0], c[k][1], 0, c[k][2], c[k][3], 0, red, 1, 1, 1});
    return v;
}

// The same square turned a little about its first corner.
std::vector<float> Turned(float x, float y, float size) {
    // Close to the sine and cosine of 0.1 radians. With size 40 at (10, 10) the second corner
    // lands at (49.8, 14), so no edge stays level or upright.
    const float s = 0.1f, co = 0.995f;
    const float c[4][4] = {{x, y, 0, 0},
                           {x + size * co, y + size * s, 1, 0},
                           {x + size * (co - s), y + size * (s + co), 1, 1},
                           {x - size * s, y + size * co, 0, 1}};
    std::vector<float> v;
    for (int k : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), {c[k][0], c[k][1], 0, c[k][2], c[k][3], 0, 1, 1, 1, 1});
    return v;
}

void Sprites(FrameRecord& r, const std::vector<std::vector<float>>& quads) {
    std::vector<float> all;
    // Running vertex counts, one per quad: two quads give 6 and 12. They mark where each sprite
    // ends inside the single draw, which lets damage be expected per sprite.
    std::vector<int> ends;
    for (const auto& q : quads) {
        all.insert(all.end(), q.begin(), q.end());
        ends.push_back((int)(all.size() / 10));
    }
    r.Draw(FrameRecord::Kind::Sprites, all.data(), (int)(all.size() / 10), kList, &ends);
}

// A frame: clear, a background picture, two sprites on a page, a fill.
struct Scene {
    uint32_t clear = 0xFF000000u;
    float spriteX = 100;
    float tint = 1;
    // The second argument to BindTexture. Changing it while the texture number stays 2 stands for
    // new pixels in the same page.
    uint64_t pageSerial = 7;
    bool blendFill = true;
    bool swapSprites = false;
    bool extraSprite = false;

    void Record(FrameRecord& r) const {
        r.Begin();
        r.Clear(clear);
        r.BindTexture(1, 3);
        r.SetTextureNearest(1, true);
        Sprites(r, {Quad(0, 0, 800, 600)});
        r.BindTexture(2, pageSerial);
        r.SetTextureNearest(2, false);
        r.SetBlend(true);
        // With the default spriteX the two sprites overlap in x 110..132, y 60..82, so swapping
        // them really changes the picture.
        std::vector<std::vector<float>> quads = {Quad(spriteX, 50, 32, 32, tint), Quad(110, 60, 32, 32)};
        if (swapSprites) std::swap(quads[0], quads[1]);
        // Inserting in the middle moves the later sprite from index 1 to 2. It must still be
        // matched with its old self, since only the added box is expected as damage.
        if (extraSprite) quads.insert(quads.begin() + 1, Quad(400, 400, 20, 20));
        Sprites(r, quads);
        r.BindTexture(0, 0);
        r.SetBlend(blendFill);
        // The Textured layout has five floats per vertex: x, y, z, u, v. The box is 300..340 by
        // 300..320.
        const std::vector<float> fill = {300, 300, 1, 0, 0, 340, 300, 1, 0, 0, 340, 320, 1, 0, 0,
                                         300, 300, 1, 0, 0, 340, 320, 1, 0, 0, 300, 320, 1, 0, 0};
        r.Draw(FrameRecord::Kind::Textured, fill.data(), 6, kList);
    }
};

std::string Describe(const std::vector<Box>& boxes) {
    std::ostringstream s;
    for (const Box& b : boxes) s << "[" << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1 << "] ";
    return s.str();
}

// Exact comparison works because the coordinates used here are small whole numbers, or FLT_MAX
// itself, which floats hold without rounding.
bool Holds(const std::vector<Box>& boxes, const Box& want) {
    for (const Box& b : boxes)
        if (b.x0 == want.x0 && b.y0 == want.y0 && b.x1 == want.x1 && b.y1 == want.y1) return true;
    return false;
}

}  // namespace

TEST(FrameRecord, DamageIsTheBoxesOfWhatDiffersBetweenTwoFrames) {
    const Box movedFrom{100, 50, 132, 82}, movedTo{104, 50, 136, 82}, other{110, 60, 142, 92};
    const Box fill{300, 300, 340, 320}, extra{400, 400, 420, 420};
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        // A piece that changes in place is wanted twice, once for each frame: the tinted sprite
        // lists movedFrom two times, while a moved one lists its old and its new box.
        std::vector<Box> want;  // each must be among the damage, and nothing else
    } cases[] = {
        {"the same frame again", [](Scene&) {}, {}},
        {"a sprite moved", [](Scene& s) { s.spriteX = 104; }, {movedFrom, movedTo}},
        {"a sprite tinted", [](Scene& s) { s.tint = 0.5f; }, {movedFrom, movedFrom}},
        {"a sprite added between two", [](Scene& s) { s.extraSprite = true; }, {extra}},
        {"two sprites swapped", [](Scene& s) { s.swapSprites = true; }, {other, other}},
        {"the page's pixels changed", [](Scene& s) { s.pageSerial = 8; }, {movedFrom, other, movedFrom, other}},
        {"the fill no longer blended", [](Scene& s) { s.blendFill = false; }, {fill, fill}},
    };
    Scene base;
    FrameRecord previous;
    base.Record(previous);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene next = base;
        c.change(next);
        FrameRecord current;
        next.Record(current);
        const std::vector<Box> damage = current.Damage(previous);
        // Holds lets one damage box satisfy two equal wants, so this count is what demands the
        // second copy and what exposes surplus boxes.
        EXPECT_EQ(damage.size(), c.want.size()) << Describe(damage);
        for (const Box& b : c.want) EXPECT_TRUE(Holds(damage, b)) << Describe(damage);
    }
    // A new clear colour changes every pixel.
    Scene cleared = base;
    cleared.clear = 0xFF102030u;
    FrameRecord current;
    cleared.Record(current);
    const std::vector<Box> damage = current.Damage(previous);
    ASSERT_FALSE(damage.empty());
    // The unbounded box covers a surface of any size. Other boxes may accompany it, so the count
    // is not checked here.
    EXPECT_TRUE(Holds(damage, Box{-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX})) << Describe(damage);
}

TEST(FrameRecord, OnlyUprightRectanglesOfOneValueOrNearestTexelsCanBeCut) {
    struct Case {
        const char* name;
        std::function<void(FrameRecord&)> draw;
        bool cuttable;
    } cases[] = {
        {"an upright picture sampled at the nearest texel",
         [](FrameRecord& r) {
             r.SetTextureNearest(5, true);
             Sprites(r, {Quad(10, 10, 40, 30)});
         },
         true},
        {"the same picture blended between texels",
         [](FrameRecord& r) {
             // Same geometry as the case before; only the sampling differs, so it alone decides
             // the result.
             r.SetTextureNearest(5, false);
             Sprites(r, {Quad(10, 10, 40, 30)});
         },
         false},
        {"a turned picture",
         [](FrameRecord& r) {
             // Nearest sampling is on, so only the slanted edges can rule this picture out.
             r.SetTextureNearest(5, true);
             Sprites(r, {Turned(10, 10, 40)});
         },
         false},
        {"an untextured fill",
         [](FrameRecord& r) {
             r.BindTexture(0, 0);
             // Fractional corners show that a fill need not start on whole pixels to be cuttable.
             const std::vector<float> q = Quad(10.5f, 10.25f, 40, 30);
             std::vector<float> fill;
             // Keeps the first five of each vertex's ten floats, turning the 60 of a sprite quad
             // into the 30 that six Textured vertices take.
             for (size_t i = 0; i < q.size(); i += 10)
                 fill.insert(fill.end(), q.begin() + (long)i, q.begin() + (long)i + 5);
             r.Draw(FrameRecord::Kind::Textured, fill.data(), 6, kList);
         },
         true},
        {"a fill whose corners differ in colour",
         [](FrameRecord& r) {
             r.BindTexture(0, 0);
             std::vector<float> quad = Quad(10, 10, 40, 30);
             // The same corner opens the second triangle at quad[36], which stays 1, so the colour
             // varies only across the first triangle.
             quad[6] = 0.5f;  // the first corner's red
             r.Draw(FrameRecord::Kind::Sprites, quad.data(), 6, kList);
         },
         false},
        {"an upright strip of four (a filled rectangle)",
         [](FrameRecord& r) {
             // The shared middle edge runs from (10, 0) to (0, 10), a diagonal, so the two
             // triangles fill the square exactly.
             const float strip[] = {0, 0, 0, 0, 0, 10, 0, 0, 1, 0, 0, 10, 0, 0, 1, 10, 10, 0, 1, 1};
             r.BindTexture(0, 0);
             r.Draw(FrameRecord::Kind::Textured, strip, 4, kStrip);
         },
         true},
        {"a strip whose middle edge is a side, not a diagonal",
         [](FrameRecord& r) {
             // The same four corners, but the shared edge is the right side. The triangles overlap
             // and leave the left part bare, so the corners alone do not prove a rectangle.
             const float strip[] = {0, 0, 0, 0, 0, 10, 10, 0, 1, 1, 10, 0, 0, 1, 0, 0, 10, 0, 0, 1};
             r.BindTexture(0, 0);
             r.Draw(FrameRecord::Kind::Textured, strip, 4, kStrip);
         },
         false},
        {"a fan of five",
         [](FrameRecord& r) {
             // Five vertices give three triangles about (5, 5). The one on the left side is
             // absent, so the bounding box is not filled.
             const float fan[] = {5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 10, 10, 0, 0, 0, 0, 10, 0, 0, 0};
             r.BindTexture(0, 0);
             r.Draw(FrameRecord::Kind::Textured, fan, 5, kFan);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRecord r;
        r.Begin();
        // Bound before each case so that the picture cases need only choose the sampling; the
        // fills replace it with texture 0.
        r.BindTexture(5, 1);
        c.draw(r);
        ASSERT_EQ(r.Pieces().size(), 1u);
        EXPECT_EQ(r.Pieces()[0].cuttable, c.cuttable);
    }
}

TEST(FrameRecorder, TheRegionCoversTheDamageWithRectanglesThatDoNotOverlap) {
    using Pass = FrameRecorder::Pass;
    constexpr int W = 800, H = 600, cell = FrameRecorder::kCell;
    struct Case {
        const char* name;
        // A whole piece touched by the region must be taken in completely, which can make it reach
        // further pieces. In the chained case the damage touches 210..310, which then reaches the
        // piece at 300..340. That piece is listed first, so one pass through the list in order
        // would miss it.
        std::vector<Box> damage, whole;
        // Whole pieces that must end inside the region (the others must stay out of it).
        std::vector<bool> inside;
        bool everything;
    } cases[] = {
        {"nothing changed", {}, {}, {}, false},
        {"one small box", {{100.5f, 40, 120, 52}}, {}, {}, false},
        {"a chain of overlapping balls",
         {{10, 10, 50, 50}, {40, 30, 80, 70}, {70, 50, 110, 90}, {100, 80, 140, 120}},
         {},
         {},
         false},
        {"a whole piece half in the damage grows it; one clear of it stays out",
         {{200, 200, 220, 220}},
         {{210, 190, 300, 260}, {600, 400, 640, 440}},
         {true, false},
         false},
        {"a whole piece reached only through another one",
         {{200, 200, 220, 220}},
         {{300, 240, 340, 280}, {210, 210, 310, 250}},
         {true, true},
         false},
        {"more than half the screen", {{0, 0, 800, 400}}, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Pass> region = FrameRecorder::Region(c.damage, c.whole, 1, 1, W, H);
        if (c.everything) {
            // Damage of 800 x 400 is two thirds of the screen, and one full-size pass is expected
            // instead of a cell-aligned cover.
            ASSERT_EQ(region.size(), 1u);
            EXPECT_TRUE(region[0] == (Pass{0, 0, W, H}));
            continue;
        }
        EXPECT_EQ(region.empty(), c.damage.empty());
        // Counts how many passes cover each pixel; the coverage checks below read it.
        std::vector<int> covered((size_t)W * H, 0);
        for (const Pass& p : region) {
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= W && p.y + p.height <= H);
            EXPECT_EQ(p.x % cell, 0);
            EXPECT_EQ(p.y % cell, 0);
            for (int y = p.y; y < p.y + p.height; ++y)
                for (int x = p.x; x < p.x + p.width; ++x) ++covered[(size_t)y * W + x];
        }
        // Visits a box with a pixel to spare, clipped to the screen: 100.5..120 becomes columns 99
        // to 120. Damage must therefore be covered slightly beyond its edges, and pieces left out
        // must be clear by the same margin.
        auto pixels = [&](const Box& b, const std::function<void(int)>& each) {
            for (int y = (int)b.y0 - 1; y <= (int)b.y1; ++y)
                for (int x = (int)b.x0 - 1; x <= (int)b.x1; ++x)
                    if (x >= 0 && y >= 0 && x < W && y < H) each(covered[(size_t)y * W + x]);
        };
        for (int n : covered) ASSERT_LE(n, 1) << "a pixel in two rectangles would be blended twice";
        // ASSERT inside the lambda leaves only the lambda, so the walk continues and each bad
        // pixel is reported.
        for (const Box& b : c.damage) pixels(b, [](int n) { ASSERT_EQ(n, 1); });
        // All of a piece's pixels must agree, 1 if inside and 0 if not, so a partly covered piece
        // fails either way.
        for (size_t i = 0; i < c.whole.size(); ++i)
            pixels(c.whole[i], [&](int n) { ASSERT_EQ(n, c.inside[i] ? 1 : 0) << "whole piece " << i; });
    }
}
