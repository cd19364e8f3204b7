// Sprite building without a device: sizes, texture coordinates, tiles, strips, hit tests.

#include <gtest/gtest.h>

#include "graphics/FXImage.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "graphics/Texture.h"
#include "graphics/TextureSplatter.h"
#include "graphics/Tile.h"
#include "support/PictureFiles.h"

// The 5 x 3 picture sits in a texture rounded up to powers of two, 8 x 4, so the quad's far corner
// stops at u = 5/8 and v = 3/4. Positions are relative to the picture's centre, which gives x =
// -2.5 and y = 1.5.
TEST(Sprite, SingleTextureQuadAndCoordinates) {
    FXImage img = Solid(5, 3, 0xFFFFFFFFu);
    Sprite s;
    s.SetImage(&img);
    ASSERT_TRUE(s.IsReady());
    EXPECT_EQ(s.Width(), 5);
    EXPECT_EQ(s.PieceCount(), 0u);
    ASSERT_NE(s.GetTexture(), nullptr);
    EXPECT_EQ(s.GetTexture()->mTextureWidth, 8);
    EXPECT_EQ(s.GetTexture()->mTextureHeight, 4);
    EXPECT_EQ(s.GetTexture()->mAddressMode, TextureAddress::Clamp);
    const TexturedVertex* q = s.Quad();
    EXPECT_FLOAT_EQ(q[0].x, -2.5f);
    EXPECT_FLOAT_EQ(q[3].y, 1.5f);
    EXPECT_FLOAT_EQ(q[3].u, 5.0f / 8);
    EXPECT_FLOAT_EQ(q[3].v, 3.0f / 4);
}

// The same 600 x 400 picture goes down both paths: cut into pieces by default, then placed whole
// in a page once the global settings allow it.
TEST(Sprite, LargePicturesAreTiledUnlessAPageSetIsCurrent) {
    FXImage img = Solid(600, 400, 0xFF112233u);
    Sprite tiled;
    tiled.SetImage(&img);
    EXPECT_GT(tiled.PieceCount(), 1u);
    EXPECT_EQ(tiled.Width(), 600);

    TextureSplatter pages;
    pages.InitUnchecked(1024, 1024);
    // What SetImage builds depends on these globals, so both must be set before it is called.
    gGraphics.SetLargeTexturesOverride(true);
    gGraphics.SetCurrentPages(&pages);
    Sprite paged;
    paged.SetImage(&img);
    // Bigger than any page: refused by the set, so a texture of its own.
    FXImage huge = Solid(1100, 10, 0xFF000000u);
    Sprite own;
    own.SetImage(&huge);
    // Reset before the assertions below: a failing ASSERT leaves the function at once, and
    // gGraphics would keep a pointer to the local page set.
    gGraphics.SetCurrentPages(nullptr);
    gGraphics.SetLargeTexturesOverride(false);
    EXPECT_EQ(paged.PieceCount(), 0u);
    ASSERT_NE(paged.GetTexture(), nullptr);
    EXPECT_TRUE(paged.GetTexture()->IsInPage());
    EXPECT_TRUE(paged.GetTexture()->mHasAlpha);  // page textures always blend
    EXPECT_EQ(pages.PageCount(), 1u);
    ASSERT_NE(own.GetTexture(), nullptr);
    EXPECT_FALSE(own.GetTexture()->IsInPage());
    // 1100 is over the page width of 1024, and the next power of two is 2048.
    EXPECT_EQ(own.GetTexture()->mTextureWidth, 2048);
}

TEST(Sprite, TileHidesItsBorder) {
    FXImage img = Solid(66, 66, 0xFFFFFFFFu);
    Tile t;
    t.SetImage(&img);
    // One pixel on each side is border: 66 - 2 = 64.
    EXPECT_EQ(t.Width(), 64);
    EXPECT_EQ(t.Height(), 64);
    EXPECT_EQ(t.GetTexture()->mAddressMode, TextureAddress::Wrap);
    // Texture 128 x 128: 1 texel in at the left and top, 1.5 texels in at the right and bottom.
    EXPECT_FLOAT_EQ(t.GetUV().uMin, 1.0f / 128);
    EXPECT_FLOAT_EQ(t.GetUV().vMin, 1.0f / 128);
    EXPECT_FLOAT_EQ(t.GetUV().uMax, 64.5f / 128);
    EXPECT_FLOAT_EQ(t.GetUV().vMax, 64.5f / 128);
}

TEST(Sprite, GetAlphaAnswersOpacity) {
    FXImage img = Solid(4, 2, 0xFFFFFFFFu);
    Sprite opaque;
    opaque.SetImage(&img);
    EXPECT_EQ(opaque.GetAlpha(1, 1), 1.0f);
    // Positions outside the picture answer 0; with a width of 4 the last valid x is 3.
    EXPECT_EQ(opaque.GetAlpha(-1, 0), 0.0f);
    EXPECT_EQ(opaque.GetAlpha(4, 0), 0.0f);

    *img.PixelAt(2, 1) = 0x80FFFFFFu;
    *img.PixelAt(3, 0) = 0x00FFFFFFu;
    Sprite mixed;
    mixed.SetImage(&img);
    EXPECT_NEAR(mixed.GetAlpha(2, 1), 128 / 255.0f, 1e-6);
    EXPECT_EQ(mixed.GetAlpha(3, 0), 0.0f);
    EXPECT_EQ(mixed.GetAlpha(0, 0), 1.0f);

    // A sprite without a picture answers as fully transparent, and a null picture leaves it not
    // ready.
    Sprite empty;
    EXPECT_EQ(empty.GetAlpha(0, 0), 0.0f);
    empty.SetImage(nullptr);
    EXPECT_FALSE(empty.IsReady());
}

TEST(SpriteStrip, FramesSpreadEvenly) {
    FXImage img = Solid(100, 10, 0xFFFFFFFFu);
    SpriteStrip strip;
    strip.SetImage(&img, 3);
    ASSERT_EQ(strip.Count(), 3);
    // 100 / 3 rounds down to 33, so one column of the picture belongs to no frame.
    EXPECT_EQ(strip.Frame(0)->Width(), 33);
    EXPECT_EQ(strip.Frame(2)->Width(), 33);
    EXPECT_EQ(strip.Frame(3), nullptr);
    // Zero frames empties a strip that already held three.
    strip.SetImage(&img, 0);
    EXPECT_EQ(strip.Count(), 0);
}

// The cover of a picture holds every visible pixel and the pixels right beside
// each (a filtered sample there may read it), and little else.
TEST(Sprite, CoverHoldsEveryVisiblePixelAndItsNeighbours) {
    auto frame = [](int w, int h, int border) {
        FXImage img = Solid(w, h, 0x00000000u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < border || y < border || x >= w - border || y >= h - border) *img.PixelAt(x, y) = 0xFF3366CCu;
        return img;
    };
    // Pixel (15, 15) is the last of its 16 x 16 cell, so its neighbours reach into four cells. The
    // limit is four cells of 256 pixels, a quarter of the 4096, held in at most two rectangles.
    FXImage dot = Solid(64, 64, 0x00000000u);
    *dot.PixelAt(15, 15) = 0x01FFFFFFu;  // barely visible still counts
    struct {
        const char* name;
        FXImage image;
        size_t maxRects;
        float maxShare;  // of the picture's area
    } cases[] = {{"frame", frame(200, 150, 3), 4, 0.45f},
                 {"opaque", Solid(40, 30, 0xFF112233u), 1, 1.0f},
                 {"empty", Solid(40, 30, 0x00FFFFFFu), 0, 0.0f},
                 {"dot on a cell corner", std::move(dot), 2, 4 * 16 * 16 / (64.0f * 64)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = c.image.Width(), h = c.image.Height();
        const std::vector<Rect> cover = Sprite::CoverOf(c.image, 16);
        EXPECT_LE(cover.size(), c.maxRects);
        float area = 0;
        for (const Rect& r : cover) {
            area += r.width * r.height;
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, w);
            EXPECT_LE(r.y + r.height, h);
        }
        // The half pixel absorbs float rounding; with a share of 0 it still rejects a single
        // covered pixel.
        EXPECT_LE(area, c.maxShare * w * h + 0.5f);
        // Right and bottom edges are exclusive, so rectangles side by side share no pixel.
        auto covered = [&](int x, int y) {
            for (const Rect& r : cover)
                if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
            return false;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Alpha is the top byte, and any value above 0 counts as visible.
                if ((*c.image.PixelAt(x, y) >> 24) == 0) continue;
                // The neighbourhood is clipped at the picture's edges, because the cover may not
                // reach past them.
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                        ASSERT_TRUE(covered(nx, ny)) << nx << "," << ny << " beside the visible " << x << "," << y;
            }
    }
}
