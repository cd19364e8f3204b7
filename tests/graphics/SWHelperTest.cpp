// The software renderer straight on its buffer: every mode in every pixel
// format, the row blitter's variants and edges, the rasteriser's coverage.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/SWHelper.h"

using Compatibility::SWHelper;

namespace {

// Answers the stored bits, unconverted, so that a test can check the packing itself and not what
// ReadPixel makes of it. Rows follow each other without padding, kWidth pixels each. memcpy reads
// the bytes without alignment or aliasing trouble. Coordinates are not checked, and a surface
// without a format must not come here: anything but 4 bytes per pixel is read as 2.
uint32_t Raw(const SWHelper& sw, int x, int y) {
    const uint8_t* p = sw.Pixels() + ((size_t)y * SWHelper::kWidth + x) * sw.BytesPerPixel();
    if (sw.BytesPerPixel() == 4) {
        uint32_t v;
        memcpy(&v, p, 4);
        return v;
    }
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

// The order is tied to ModeCase::expect: entry f here is the format of expect[f].
const SWHelper::Format kFormats[3] = {SWHelper::ARGB8888, SWHelper::RGB565, SWHelper::RGB555};

// A destination of (100, 100, 100), a texel, a vertex colour, a drawing colour, and the
// pixel each format must hold afterwards (worked out by hand from the pixel rules).
struct ModeCase {
    // Read as bits, 1 brings in the drawing colour, 2 the vertex colour and 8 the texture. Mode 8
    // copies a texel of alpha 0x80 as if it were opaque; mode 12 mixes the same texel by its
    // alpha.
    int mode;
    uint32_t texel, vertex, color;
    // In the order of kFormats. For example (200, 100, 50) in 5-6-5 is 25, 25, 6, packed as
    // 0xCB26; in 5-5-5 it is 25, 12, 6, packed as 0x6586.
    uint32_t expect[3];
};
// Products and mixes drop their fraction after dividing by 256. Mode 12 with alpha 128 turns red
// 200 over 100 into (200 x 128 + 100 x 127) / 256 = 149 = 0x95. Texel alpha 0x08 leaves the
// destination and 0xF0 replaces it, hence the three rows for mode 12.
const ModeCase kModes[] = {
    {2, 0x00000000u, 0xFFC80A14u, 0xFFFFFFFFu, {0xFFC80A14u, 0xC842u, 0x6422u}},
    {6, 0x00000000u, 0x80C80A14u, 0xFFFFFFFFu, {0xFF95363Bu, 0x9186u, 0x48C6u}},
    {6, 0x00000000u, 0x00C80A14u, 0xFFFFFFFFu, {0xFF646464u, 0x632Cu, 0x318Cu}},
    {3, 0x00000000u, 0xFFC80A14u, 0xFF80FFFFu, {0xFF640913u, 0x6042u, 0x3022u}},
    {7, 0x00000000u, 0xC0C80A14u, 0x80FFFF80u, {0xFF884141u, 0x81E7u, 0x40E7u}},
    {8, 0x80C86432u, 0xFFFFFFFFu, 0xFFFFFFFFu, {0xFFC86432u, 0xCB26u, 0x6586u}},
    {9, 0xFFC86432u, 0xFFFFFFFFu, 0x80FF80FFu, {0xFF954A4Au, 0x9248u, 0x4908u}},
    {10, 0xFFC86432u, 0xFF80FFFFu, 0xFFFFFFFFu, {0xFF646331u, 0x6306u, 0x3186u}},
    {11, 0xFFC86432u, 0xC080FFFFu, 0xFFFFFF80u, {0xFF62622Au, 0x6305u, 0x3185u}},
    {12, 0x80C86432u, 0xFFFFFFFFu, 0xFFFFFFFFu, {0xFF95634Au, 0x9328u, 0x4988u}},
    {12, 0x08C86432u, 0xFFFFFFFFu, 0xFFFFFFFFu, {0xFF646464u, 0x632Cu, 0x318Cu}},
    {12, 0xF0C86432u, 0xFFFFFFFFu, 0xFFFFFFFFu, {0xFFC86432u, 0xCB26u, 0x6586u}},
    {13, 0xC8C86432u, 0xFFFFFFFFu, 0x80FF80FFu, {0xFF8A504Fu, 0x8269u, 0x4129u}},
    {14, 0xC8C86432u, 0xA080FFFFu, 0xFFFFFFFFu, {0xFF63634Au, 0x6309u, 0x3189u}},
    {15, 0xC8C86432u, 0xA080FFFFu, 0xC0FFFF80u, {0xFF636348u, 0x6308u, 0x3188u}},
};

// The corners go in zigzag order, top left, top right, bottom left, bottom right, so that two
// triangles sharing a diagonal fill the rectangle. With the default u1 and v1 the texture is laid
// over it once.
void Quad(SWHelper& sw, float x0, float y0, float x1, float y1, uint32_t color, int mode, float u1 = 1, float v1 = 1) {
    const SWHelper::Vertex v[4] = {
        {x0, y0, color, 0, 0}, {x1, y0, color, u1, 0}, {x0, y1, color, 0, v1}, {x1, y1, color, u1, v1}};
    sw.DrawSurface(v, 4, 0, mode);
}

}  // namespace

TEST(SWHelper, EveryModeInEveryFormatGivesTheExactPixel) {
    for (int f = 0; f < 3; ++f) {
        for (const ModeCase& c : kModes) {
            SWHelper sw;
            sw.Init(kFormats[f]);
            sw.Clear(100, 100, 100);
            std::vector<uint32_t> texture(16, c.texel);
            // The last argument tells whether the texture has alpha; it is false only for the
            // cases whose texel is fully opaque.
            sw.SetTexture(texture.data(), 4, 4, (c.texel >> 24) != 0xFF);
            sw.SetColor(c.color);
            Quad(sw, 10, 10, 18, 18, c.vertex, c.mode);
            SCOPED_TRACE(::testing::Message()
                         << "format " << f << " mode " << c.mode << " texel " << std::hex << c.texel);
            for (int y = 10; y < 18; ++y)
                for (int x = 10; x < 18; ++x) ASSERT_EQ(Raw(sw, x, y), c.expect[f]) << x << "," << y;
            // Nothing spills outside the quad.
            EXPECT_EQ(sw.ReadPixel(9, 10), sw.ReadPixel(0, 0));
            // Right and bottom edges are exclusive: a quad from 10 to 18 fills pixels 10 to 17, so
            // quads laid side by side do not overlap.
            EXPECT_EQ(sw.ReadPixel(18, 17), sw.ReadPixel(0, 0));
            EXPECT_EQ(sw.ReadPixel(10, 18), sw.ReadPixel(0, 0));
        }
    }
}

TEST(SWHelper, ModesWithoutADrawBitAndUnknownFormatsDrawNothing) {
    SWHelper sw;
    sw.Init(SWHelper::ARGB8888);
    sw.Clear(1, 2, 3);
    uint32_t texel = 0xFFFFFFFFu;
    sw.SetTexture(&texel, 1, 1, false);
    // None of these modes has bit 2 or bit 8, so there is neither a vertex colour nor a texture to
    // draw from.
    for (int mode : {0, 1, 4, 5}) Quad(sw, 0, 0, 20, 20, 0xFFFF0000u, mode);
    EXPECT_EQ(sw.ReadPixel(5, 5), 0xFF010203u);
    SWHelper none;
    // Without a format a pixel has 0 bytes; drawing must then do nothing and reading must answer
    // 0.
    none.Init(SWHelper::None);
    Quad(none, 0, 0, 20, 20, 0xFFFF0000u, SWHelper::Untextured);
    EXPECT_EQ(none.ReadPixel(5, 5), 0u);
    EXPECT_EQ(none.BytesPerPixel(), 0);
}

TEST(SWHelper, FormatsCarryTheirMasks) {
    SWHelper sw;
    sw.Init(SWHelper::RGB565);
    EXPECT_EQ(sw.RedMask(), 0xF800u);
    EXPECT_EQ(sw.GreenMask(), 0x07E0u);
    EXPECT_EQ(sw.BlueMask(), 0x001Fu);
    // 640 pixels of 2 bytes each.
    EXPECT_EQ(sw.Pitch(), 1280);
    // The same object is initialised again, so the masks have to follow the new format.
    sw.Init(SWHelper::RGB555);
    EXPECT_EQ(sw.RedMask(), 0x7C00u);
    EXPECT_EQ(sw.GreenMask(), 0x03E0u);
    EXPECT_EQ(SWHelper::FormatFor(16, false), SWHelper::RGB565);
    EXPECT_EQ(SWHelper::FormatFor(16, true), SWHelper::RGB555);
    // The 5-5-5 wish counts only at 16 bits; at 32 it changes nothing.
    EXPECT_EQ(SWHelper::FormatFor(32, true), SWHelper::ARGB8888);
}

TEST(SWHelper, AdjacentTrianglesCoverEveryPixelOnce) {
    // A half-transparent fill mixed twice would come out brighter: shared edges must not double.
    SWHelper sw;
    sw.Init(SWHelper::ARGB8888);
    sw.Clear(0, 0, 0);
    const uint32_t c = 0x80FFFFFFu;
    const SWHelper::Vertex fan[5] = {{100.3f, 100.7f, c, 0, 0},
                                     {50.2f, 20.1f, c, 0, 0},
                                     {170.6f, 40.4f, c, 0, 0},
                                     {190.1f, 170.9f, c, 0, 0},
                                     {30.5f, 160.2f, c, 0, 0}};
    // The first vertex is shared by three triangles, whose common edges run from it to the third
    // and fourth vertices. The fractional coordinates keep those edges off the pixel grid.
    sw.DrawSurface(fan, 5, 2, SWHelper::Untextured);
    int once = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 220; ++x) {
            uint32_t p = sw.ReadPixel(x, y) & 0xFFFFFF;
            // One pass over black gives 255 x 128 / 256 = 127 = 0x7F; a second would give (255 x
            // 128 + 127 x 127) / 256 = 190 = 0xBE.
            ASSERT_TRUE(p == 0 || p == 0x7F7F7F) << std::hex << p << " at " << std::dec << x << "," << y;
            once += p != 0;
        }
    // Guards against an empty drawing, which would pass the loop above. The three triangles
    // together cover roughly 14,600 pixels.
    EXPECT_GT(once, 5000);
}

TEST(SWHelper, TexturesWrapAtNearestTexelsAndSurfaceEdgesClip) {
    SWHelper sw;
    sw.Init(SWHelper::ARGB8888);
    sw.Clear(0, 0, 0);
    // 2 x 1 texture: red, blue. u from 0 to 2 over 8 pixels repeats it twice.
    const uint32_t texture[2] = {0xFFFF0000u, 0xFF0000FFu};
    sw.SetTexture(texture, 2, 1, false);
    // Each pixel advances u by 0.25 and a texel is 0.5 wide, so every texel shows for two pixels
    // before the next one, and u beyond 1 starts again at red.
    Quad(sw, 0, 0, 8, 1, 0xFFFFFFFFu, SWHelper::Textured, 2, 1);
    const uint32_t want[8] = {0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu,
                              0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(sw.ReadPixel(x, 0), want[x]) << x;
    // Far outside the surface on every side: no writes outside, no crash.
    Quad(sw, -5000, -5000, 5000, 5000, 0xFF00FF00u, SWHelper::Untextured);
    EXPECT_EQ(sw.ReadPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(sw.ReadPixel(639, 479), 0xFF00FF00u);
    // Only the outermost ring of pixels turns black; (1, 1) keeps the green of the fill.
    sw.BlackFrame();
    EXPECT_EQ(sw.ReadPixel(0, 200), 0xFF000000u);
    EXPECT_EQ(sw.ReadPixel(639, 200), 0xFF000000u);
    EXPECT_EQ(sw.ReadPixel(300, 0), 0xFF000000u);
    EXPECT_EQ(sw.ReadPixel(300, 479), 0xFF000000u);
    EXPECT_EQ(sw.ReadPixel(1, 1), 0xFF00FF00u);
}

TEST(SWHelper, RowBlitterEdgesInEveryFormat) {
    for (SWHelper::Format f : kFormats) {
        SWHelper sw;
        sw.Init(f);
        sw.Clear(100, 100, 100);
        const uint32_t background = Raw(sw, 0, 0);
        // A second surface cleared to the colour of the run, 0xC86430, gives its bits in the
        // format under test, so no packed value has to be written out for each format.
        SWHelper solid;
        solid.Init(f);
        solid.Clear(200, 100, 48);
        const uint32_t source = Raw(solid, 0, 0);
        // Alpha 8 leaves the destination; 240 writes the source as it is; 9 already mixes.
        const uint32_t run[3] = {0x08C86430u, 0xF0C86430u, 0x80C86430u};
        sw.BlitRun(10, 5, run, 3, true, 0xFFFFFFFFu);
        EXPECT_EQ(Raw(sw, 10, 5), background);
        EXPECT_EQ(Raw(sw, 11, 5), source);
        // Alpha 0x80 lies between the two limits, so the pixel must equal neither the background
        // nor the source.
        EXPECT_NE(Raw(sw, 12, 5), background);
        EXPECT_NE(Raw(sw, 12, 5), source);
        // Blend x colour: the product of the alphas decides (0xF0 x 0xFF > 0xEFFF writes).
        sw.BlitRun(20, 5, &run[1], 1, true, 0xFFFFFFFFu);
        EXPECT_EQ(Raw(sw, 20, 5), source);
        sw.BlitRun(21, 5, &run[1], 1, true, 0xF0FFFFFFu);
        EXPECT_NE(Raw(sw, 21, 5), source) << "0xF0 x 0xF0 is below 0xEFFF: mixed";
        // A drawing alpha of 0 draws nothing at all.
        sw.BlitRun(30, 5, &run[1], 1, false, 0x00FFFFFFu);
        EXPECT_EQ(Raw(sw, 30, 5), background);
        // Copy writes even transparent pixels; copy x colour halves the channels.
        sw.BlitRun(40, 5, &run[0], 1, false, 0xFFFFFFFFu);
        EXPECT_EQ(Raw(sw, 40, 5), source);
    }
    SWHelper sw;
    sw.Init(SWHelper::ARGB8888);
    sw.Clear(0, 0, 0);
    const uint32_t grey = 0xFFC8C8C8u;
    // 200 x 128 / 256 = 100 = 0x64. The drawing alpha is 0xFF, so the black below does not show
    // through.
    sw.BlitRun(0, 1, &grey, 1, false, 0xFF808080u);
    EXPECT_EQ(sw.ReadPixel(0, 1), 0xFF646464u);
    sw.BlitRun(1, 1, &grey, 1, false, 0x80FFFFFFu);  // copy x colour, blended by the colour alpha
    EXPECT_EQ(sw.ReadPixel(1, 1), 0xFF636363u);      // 200 x 255 / 256 = 199, then 199 x 128 / 256 = 99
}

TEST(SWHelper, RunsClipToTheClipRectangle) {
    SWHelper sw;
    sw.Init(SWHelper::ARGB8888);
    sw.Clear(0, 0, 0);
    std::vector<uint32_t> row(20, 0xFFFFFFFFu);
    // Right and bottom are exclusive: columns 5 to 14 of rows 2 and 3 stay open.
    sw.SetClip(5, 2, 15, 4);
    sw.BlitRun(0, 3, row.data(), 20, false, 0xFFFFFFFFu);
    sw.BlitRun(0, 4, row.data(), 20, false, 0xFFFFFFFFu);    // row outside: skipped
    // Row 2 is inside the clip, but the 20 pixels from -30 end at -11, so the clipped length must
    // not turn into a negative count.
    sw.BlitRun(-30, 2, row.data(), 20, false, 0xFFFFFFFFu);  // wholly left of the clip
    for (int x = 0; x < 20; ++x) EXPECT_EQ(sw.ReadPixel(x, 3), x >= 5 && x < 15 ? 0xFFFFFFFFu : 0xFF000000u) << x;
    for (int x = 0; x < 20; ++x) EXPECT_EQ(sw.ReadPixel(x, 4), 0xFF000000u);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(sw.ReadPixel(x, 2), 0xFF000000u);
    // Run lists place each run relative to the sprite's corner.
    sw.ResetClip();
    // A run is its x and y from the corner, its length and its pixels. Drawn at (100, 100), the
    // first covers (100, 100) and (101, 100), the second only (103, 101); the pixels between them
    // stay black.
    std::vector<Compatibility::SpriteRun> runs = {{0, 0, 2, row.data()}, {3, 1, 1, row.data()}};
    sw.BlitRuns(100, 100, runs, false, 0xFFFFFFFFu);
    EXPECT_EQ(sw.ReadPixel(100, 100), 0xFFFFFFFFu);
    EXPECT_EQ(sw.ReadPixel(101, 100), 0xFFFFFFFFu);
    EXPECT_EQ(sw.ReadPixel(102, 100), 0xFF000000u);
    EXPECT_EQ(sw.ReadPixel(103, 101), 0xFFFFFFFFu);
    EXPECT_EQ(sw.ReadPixel(100, 101), 0xFF000000u);
}
