// Drawing on a real OpenGL context (llvmpipe under the offscreen driver),
// compared pixel by pixel with what the drawing rules say (within 2 per channel).

#include "GLTestSupport.h"

#include <cmath>
#include <functional>

#include "graphics/FXImage.h"
#include "graphics/Sprite.h"
#include "graphics/Texture.h"
#include "graphics/TextureSplatter.h"
#include "graphics/TextureSurface.h"
#include "support/PictureFiles.h"

TEST_F(GLScene, FillsWithAndWithoutAlpha) {
    gGraphics.SetColor(1, 0, 0, 1);
    gGraphics.FillRect(10, 10, 20, 20);
    gGraphics.SetColor(1, 1, 1, 0.5f);
    gGraphics.FillRect(50, 10, 20, 20);
    gGraphics.SetColor(0, 1, 0, 0);  // alpha 0 draws nothing
    gGraphics.FillRect(90, 10, 20, 20);
    gGraphics.SetColor(0, 0, 1, 1);
    gGraphics.FillTriangle(120, 10, 160, 10, 120, 50);
    EXPECT_TRUE(Near(Pixel(15, 15), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(29, 29), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(30, 30), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(9, 9), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(55, 15), 0xFF808080u, 3));
    EXPECT_TRUE(Near(Pixel(95, 15), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(122, 12), 0xFF0000FFu));
    EXPECT_TRUE(Near(Pixel(158, 48), 0xFF000000u));
}

TEST_F(GLScene, SpriteWithAlphaAndSolidColourShadow) {
    // Left half opaque red, right half half-transparent green.
    FXImage img = Solid(20, 10, 0xFFFF0000u);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) *img.PixelAt(x, y) = 0x8000FF00u;
    Sprite s;
    s.SetImage(&img);
    ASSERT_TRUE(s.IsReady());
    gGraphics.SetColor(1, 1, 1, 1);
    s.DrawAt(10, 10);
    EXPECT_TRUE(Near(Pixel(14, 14), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(25, 14), 0xFF008000u, 3));

    // The drawing colour tints: texture x colour.
    gGraphics.SetColor(0.5f, 1, 1, 1);
    s.DrawAt(10, 30);
    Refresh();
    EXPECT_TRUE(Near(Pixel(14, 34), 0xFF800000u, 3));

    // Solid colour: the shape in a flat colour, alpha kept.
    gGraphics.SetSolidColor(true);
    gGraphics.SetColor(0.25f, 0.25f, 1, 1);
    s.DrawAt(10, 50);
    gGraphics.SetSolidColor(false);
    Refresh();
    EXPECT_TRUE(Near(Pixel(14, 54), 0xFF4040FFu, 3));
    EXPECT_TRUE(Near(Pixel(25, 54), 0xFF202080u, 3));
    EXPECT_TRUE(Near(Pixel(35, 54), 0xFF000000u));
}

TEST_F(GLScene, AddressModes) {
    // A 4 x 4 texture, columns red red blue blue, drawn 64 pixels wide with u from 0 to 2.
    FXImage img = Solid(4, 4, 0xFFFF0000u);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x) *img.PixelAt(x, y) = 0xFF0000FFu;
    Texture tex(img);
    const TexturedVertex quad[4] = {{0, 0, 0, 0, 0}, {64, 0, 0, 2, 0}, {0, 8, 0, 0, 1}, {64, 8, 0, 2, 1}};
    struct Case {
        TextureAddress mode;
        uint32_t at36, at58;
    } cases[] = {{TextureAddress::Wrap, 0xFFFF0000u, 0xFF0000FFu},
                 {TextureAddress::Clamp, 0xFF0000FFu, 0xFF0000FFu},
                 {TextureAddress::Mirror, 0xFF0000FFu, 0xFFFF0000u}};
    int row = 0;
    for (const Case& c : cases) {
        tex.mAddressMode = c.mode;
        Shader shader;
        shader.color = shader.secondColor = Color(1, 1, 1, 1);
        shader.texture = &tex;
        Matrix m;
        m.Translate(0, (float)(row * 10));
        gGraphics.SetWorldTransform(m);
        gGraphics.ApplyShader(shader);
        gGraphics.DrawTextured(quad, 4, VertexBuffer2D::Strip);
        ++row;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(Pixel(36, i * 10 + 4), cases[i].at36)) << "mode " << static_cast<int>(cases[i].mode);
        EXPECT_TRUE(Near(Pixel(58, i * 10 + 4), cases[i].at58)) << "mode " << static_cast<int>(cases[i].mode);
    }
}

TEST_F(GLScene, QuadsAreCutAtTheClipRectangle) {
    // A sprite red on the left half, blue on the right, cut so only its right part shows.
    FXImage img = Solid(40, 10, 0xFFFF0000u);
    for (int y = 0; y < 10; ++y)
        for (int x = 20; x < 40; ++x) *img.PixelAt(x, y) = 0xFF0000FFu;
    Sprite s;
    s.SetImage(&img);
    gGraphics.SetClipRect(25, 0, 100, 100);
    s.DrawAt(10, 10);
    gGraphics.SetClipRect(0, 0, 45, 100);
    gGraphics.SetColor(0, 1, 0, 1);
    gGraphics.FillRect(0, 40, 100, 10);
    gGraphics.ResetClipRect();
    EXPECT_TRUE(Near(Pixel(24, 15), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(26, 15), 0xFFFF0000u));  // texture coordinates follow the cut
    EXPECT_TRUE(Near(Pixel(42, 15), 0xFF0000FFu));
    EXPECT_TRUE(Near(Pixel(44, 45), 0xFF00FF00u));
    EXPECT_TRUE(Near(Pixel(45, 45), 0xFF000000u));
}

// A sprite wholly outside the frame or the clip rectangle draws nothing, so
// its picture is not put on the device for it (the title's balls start below
// the screen while their page is still loading). One that reaches in, turned
// or scaled beyond its own square, still draws.
TEST_F(GLScene, SpritesWhollyOutsideTheFrameLeaveTheirPictureOffTheDevice) {
    Texture texture(Solid(20, 20, 0xFFFF0000u));
    Sprite s;
    s.FromTexture(&texture, 0, 0, 20, 20);
    // Uploading frees the picture's own copy of its pixels.
    const auto onDevice = [&] { return texture.Surface()->Data() == nullptr; };
    ASSERT_FALSE(onDevice());
    const struct {
        const char* what;
        std::function<void()> draw;
    } outside[] = {
        {"below the frame", [&] { s.DrawAt(50, H + 2); }},
        {"left of it", [&] { s.DrawAt(-22, 50); }},
        {"turned, beyond the right edge", [&] { s.DrawRotated(W + 17, 50, 45, 1); }},
        {"scaled down, above the frame", [&] { s.DrawRotated(50, -7, 0, 0.5f); }},
        {"beside the clip rectangle",
         [&] {
             gGraphics.SetClipRect(0, 0, 50, 50);
             s.DrawAt(60, 10);
             gGraphics.ResetClipRect();
         }},
        {"moved out by the origin",
         [&] {
             gGraphics.mOrigin = Graphics::Point{(float)W + 2, 0};
             s.DrawAt(0, 50);
             gGraphics.mOrigin = Graphics::Point{};
         }},
    };
    for (const auto& c : outside) {
        c.draw();
        EXPECT_FALSE(onDevice()) << c.what;
    }
    gGraphics.ReadFrame(mFrame);
    for (int y = 0; y < H; y += 3)
        for (int x = 0; x < W; x += 3) ASSERT_TRUE(Near(Pixel(x, y), 0xFF000000u)) << x << "," << y;

    Refresh();
    s.DrawRotated(W + 12, 50, 45, 1);  // a corner reaches two pixels in
    s.DrawRotated(50, H + 12, 0, 2);   // twice its size: its top eight rows show
    s.DrawAt(-19, 100);                // one column in
    EXPECT_TRUE(onDevice());
    EXPECT_TRUE(Near(Pixel(W - 1, 50), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(50, H - 7), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(0, 110), 0xFFFF0000u));
}

TEST_F(GLScene, PopClipRectAfterAnOriginChange) {
    gGraphics.SetClipRect(10, 10, 20, 20);
    gGraphics.PushClipRect();
    gGraphics.mOrigin = Graphics::Point{5, 7};
    gGraphics.SetClipRect(0, 0, 1, 1);
    gGraphics.PopClipRect();
    // Restored relative to the new origin, so it covers the same screen area.
    EXPECT_EQ(gGraphics.mClipRect, Rect(10, 10, 20, 20));
    // Relative values are truncated to whole numbers on the way.
    gGraphics.PushClipRect();
    gGraphics.mOrigin = Graphics::Point{0.5f, 0};
    gGraphics.PopClipRect();
    EXPECT_EQ(gGraphics.mClipRect, Rect(9.5f, 10, 20, 20));
    gGraphics.SetClipRect(10, 10, 20, 20);
    gGraphics.mOrigin = Graphics::Point{};
    gGraphics.SetColor(1, 1, 1, 1);
    gGraphics.FillRect(0, 0, 100, 100);
    EXPECT_TRUE(Near(Pixel(12, 12), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(8, 12), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(31, 12), 0xFF000000u));
}

TEST_F(GLScene, DrawAtPlacesOddSpritesOnHalfPixels) {
    FXImage img = Solid(5, 5, 0xFFFFFFFFu);
    Sprite s;
    s.SetImage(&img);
    s.DrawAt(10, 10);  // covers 9.5 .. 14.5: pixel centres 9.5 .. 13.5
    EXPECT_TRUE(Near(Pixel(8, 12), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(9, 12), 0xFFFFFFFFu, 130));  // half covered by the filter
    EXPECT_TRUE(Near(Pixel(11, 12), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(14, 12), 0xFF000000u));
}

TEST_F(GLScene, DrawPartialKeepsOneSide) {
    FXImage img = Solid(100, 4, 0xFFFFFFFFu);
    Sprite s;
    s.SetImage(&img);
    s.DrawPartial(0, 20, 0.25f, -1);
    s.DrawPartial(0.7f, 30, 0.25f, 1);
    EXPECT_TRUE(Near(Pixel(74, 21), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(76, 21), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(99, 21), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(24, 31), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(26, 31), 0xFF000000u));
    EXPECT_EQ(gGraphics.mClipRect, Rect(-9999, -9999, 19998, 19998));  // restored
}

TEST_F(GLScene, LargeSpritesAndPagedSpritesDrawTheSame) {
    // 600 x 140 is large: outside a page set it gets a texture of its own,
    // of its exact size (OpenGL takes any size, so no power-of-two tiles);
    // the same picture in a page set shares the page's texture.
    FXImage img = Solid(600, 140, 0xFF00FF00u);
    for (int y = 0; y < 140; ++y) *img.PixelAt(599, y) = 0xFFFF0000u;
    Sprite large;
    large.SetImage(&img);
    EXPECT_EQ(large.PieceCount(), 0u);
    ASSERT_TRUE(large.GetTexture() && !large.GetTexture()->IsInPage());
    EXPECT_EQ(large.GetTexture()->mTextureWidth, 600);
    gGraphics.SetColor(1, 1, 1, 1);
    large.DrawAt(-420, 0);
    EXPECT_TRUE(Near(Pixel(150, 70), 0xFF00FF00u));
    EXPECT_TRUE(Near(Pixel(179, 70), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(181, 70), 0xFF000000u));

    FXImage small = Solid(30, 20, 0xFF3366CCu);
    TextureSplatter pages;
    pages.InitUnchecked(256, 256);
    gGraphics.SetLargeTexturesOverride(true);
    gGraphics.SetCurrentPages(&pages);
    Sprite paged;
    paged.SetImage(&small);
    gGraphics.SetCurrentPages(nullptr);
    gGraphics.SetLargeTexturesOverride(false);
    ASSERT_TRUE(paged.GetTexture() && paged.GetTexture()->IsInPage());
    Refresh();
    gGraphics.Clear(0xFF000000u);
    paged.DrawAt(20, 100);
    EXPECT_TRUE(Near(Pixel(21, 101), 0xFF3366CCu));
    EXPECT_TRUE(Near(Pixel(48, 118), 0xFF3366CCu));
    EXPECT_TRUE(Near(Pixel(51, 118), 0xFF000000u));
}

TEST_F(GLScene, ChangedPicturesReachTheScreenAndSurviveALoss) {
    FXImage img = Solid(8, 8, 0xFFFF0000u);
    Sprite s;
    s.SetImage(&img);
    s.DrawAt(0, 0);
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFFFF0000u));
    // A picture of the same size only rewrites the pixels.
    Texture* before = s.GetTexture();
    img.Fill(0, 0, 1, 1, true);
    s.SetImage(&img);
    EXPECT_EQ(s.GetTexture(), before);
    Refresh();
    s.DrawAt(0, 0);
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFF0000FFu));

    gGraphics.SimulateLoss();
    gGraphics.BeginFrame();
    EXPECT_FALSE(gGraphics.mLost);
    gGraphics.Clear(0xFF000000u);
    s.DrawAt(0, 0);
    Refresh();
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFF0000FFu));
}

#include "graphics/PngDecoder.h"
#include "graphics/PngEncoder.h"
#include "support/TempFolder.h"

TEST_F(GLScene, ScreenshotsAndClipboardCopiesComeFromThePresentedFrame) {
    gGraphics.SetColor(1, 0, 0, 1);
    gGraphics.FillRect(0, 0, 10, 5);  // top-left corner red
    TempFolder dir;
    const std::string path = dir / "shot.bmp";
    std::vector<uint8_t> clip;
    gGraphics.SetClipboardSink([&](const std::vector<uint8_t>& bmp) { clip = bmp; });
    gGraphics.SaveScreenshot(path);
    gGraphics.CopyScreenToClipboard();
    gGraphics.Present();
    gGraphics.SetClipboardSink(nullptr);

    const std::string bmp = ReadAll(path);
    const size_t stride = (W * 3 + 3) & ~3;
    ASSERT_EQ(bmp.size(), 54 + stride * H);
    EXPECT_EQ(std::string(clip.begin(), clip.end()), bmp);
    // The top row is stored last; its first pixel is red (B, G, R).
    const size_t top = 54 + stride * (H - 1);
    EXPECT_EQ((uint8_t)bmp[top], 0);
    EXPECT_EQ((uint8_t)bmp[top + 2], 255);
    EXPECT_EQ((uint8_t)bmp[54 + 2], 0);  // bottom-left is black
}

TEST(PngEncoder, RoundTripsThroughTheDecoder) {
    // Two rows bottom-up: the first row given is the bottom of the picture.
    const uint8_t bgra[2 * 2 * 4] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    std::vector<uint8_t> png = PngEncoder::FromBottomUp(2, 2, bgra);
    Image img;
    ASSERT_TRUE(PngDecoder::Decode(png.data(), png.size(), img));
    EXPECT_EQ(*img.PixelAt(0, 0), 0xFF090807u);
    EXPECT_EQ(*img.PixelAt(1, 1), 0xFF060504u);
}

#include <atomic>
#include <thread>

TEST_F(GLScene, LoaderThreadFillsAPageWhileFramesDrawFromIt) {
    // The loader writes pictures into the page store; only the main thread talks to GL.
    TextureSplatter pages;
    pages.InitUnchecked(256, 256);
    gGraphics.SetLargeTexturesOverride(true);
    gGraphics.SetCurrentPages(&pages);
    FXImage first = Solid(16, 16, 0xFFFF0000u);
    Sprite anchor;
    anchor.SetImage(&first);
    std::vector<std::unique_ptr<Sprite>> loaded(40);
    std::atomic<int> done{0};
    std::thread loader([&] {
        for (size_t i = 0; i < loaded.size(); ++i) {
            FXImage img = Solid(16, 16, 0xFF000000u | (uint32_t)(i * 6) << 8 | 0xFF);
            auto s = std::make_unique<Sprite>();
            s->SetImage(&img);
            loaded[i] = std::move(s);
            done = (int)i + 1;
        }
    });
    for (int frame = 0; frame < 30; ++frame) {
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        anchor.DrawAt(0, 0);
        int ready = done.load();
        for (int i = 0; i < ready; ++i) loaded[(size_t)i]->DrawAt((float)(20 + (i % 8) * 20), (float)(20 * (i / 8)));
        gGraphics.EndFrame();
    }
    loader.join();
    gGraphics.SetCurrentPages(nullptr);
    gGraphics.SetLargeTexturesOverride(false);
    gGraphics.BeginFrame();
    gGraphics.Clear(0xFF000000u);
    anchor.DrawAt(0, 0);
    for (size_t i = 0; i < loaded.size(); ++i) loaded[i]->DrawAt((float)(20 + (i % 8) * 20), (float)(20 * (i / 8)));
    Refresh();
    EXPECT_TRUE(Near(Pixel(8, 8), 0xFFFF0000u));
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_TRUE(
            Near(Pixel(28 + (int)(i % 8) * 20, 8 + 20 * (int)(i / 8)), 0xFF000000u | (uint32_t)(i * 6) << 8 | 0xFF))
            << "picture " << i;
    EXPECT_EQ(pages.PageCount(), 1u);
}

// One copy of each picture: once drawn, a page's pixels live in the device
// only. Hit tests still see the alpha, and a picture written into the page
// afterwards is uploaded without wiping what the page already showed.
TEST_F(GLScene, PagesFreeTheirPixelsOnceDrawnAndTakeLaterPictures) {
    TextureSplatter pages;
    gGraphics.SetLargeTexturesOverride(true);
    pages.Init(256, 256);
    gGraphics.SetCurrentPages(&pages);
    FXImage red = Solid(16, 16, 0xFFFF0000u);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) *red.PixelAt(x, y) = 0x00000000u;  // right half clear
    Sprite first;
    first.SetImage(&red);
    first.DrawAt(10, 10);
    const Texture* page = first.GetTexture();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsInPage());
    EXPECT_FALSE(page->Surface()->HoldsPixels()) << "the device holds the page now";
    EXPECT_GT(first.GetAlpha(2, 2), 0.9f);
    EXPECT_LT(first.GetAlpha(12, 2), 0.1f) << "the alpha plane answers the hit test";

    gGraphics.SetCurrentPages(nullptr);
    gGraphics.SetLargeTexturesOverride(false);

    // Two small writes at opposite corners of a freed surface: only they are uploaded.
    Texture own(Solid(32, 32, 0xFFFF0000u));
    Sprite whole;
    whole.FromTexture(&own, 0, 0, 32, 32);
    whole.DrawAt(40, 10);
    ASSERT_FALSE(own.Surface()->HoldsPixels());
    const FXImage blue = Solid(4, 4, 0xFF0000FFu), green = Solid(4, 4, 0xFF00FF00u);
    own.Surface()->Write(0, 0, blue.PixelAt(0, 0), 4, 4, 4);
    own.Surface()->Write(28, 28, green.PixelAt(0, 0), 4, 4, 4);
    whole.DrawAt(100, 10);
    EXPECT_TRUE(Near(Pixel(101, 11), 0xFF0000FFu));
    EXPECT_TRUE(Near(Pixel(130, 40), 0xFF00FF00u));
    EXPECT_TRUE(Near(Pixel(116, 26), 0xFFFF0000u)) << "the pixels between the writes stay on the device";
    EXPECT_FALSE(own.Surface()->HoldsPixels());
}

// Pictures nothing has drawn yet wait deflated: a finished page set and a
// picture of its own made while loading. The first draw fills the device
// texture from the packed bytes; the pixels, the hit tests (answered from the
// packed alpha plane) and a later write into the page are as without packing.
TEST_F(GLScene, PackedPicturesDrawAndAnswerHitTestsAsBefore) {
    TextureSplatter pages;
    gGraphics.SetLargeTexturesOverride(true);
    pages.Init(256, 256);
    gGraphics.SetCurrentPages(&pages);
    FXImage half = Solid(16, 16, 0xFFFF0000u);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) *half.PixelAt(x, y) = 0x00000000u;  // right half clear
    Sprite red, green;
    red.SetImage(&half);
    const FXImage greenPicture = Solid(8, 8, 0xFF00FF00u);
    green.SetImage(&greenPicture);
    gGraphics.SetCurrentPages(nullptr);
    gGraphics.SetLargeTexturesOverride(false);
    const std::shared_ptr<TextureSurface> page = red.GetTexture()->Surface();
    ASSERT_EQ(pages.PackPages(), 1);
    EXPECT_TRUE(page->IsPacked());
    EXPECT_TRUE(page->HoldsPixels()) << "packed pixels are still held";
    EXPECT_EQ(page->Data(), nullptr);
    EXPECT_EQ(pages.PackPages(), 0) << "a packed page is not packed twice";

    TextureSurface::SetLoading(true);
    Texture own(Solid(128, 128, 0xFF0000FFu));
    TextureSurface::SetLoading(false);
    EXPECT_TRUE(own.Surface()->IsPacked()) << "a picture of its own made while loading";
    Sprite blue;
    blue.FromTexture(&own, 0, 0, 128, 128);

    gGraphics.BeginFrame();
    gGraphics.Clear(0xFF000000u);
    red.DrawAt(10, 10);
    green.DrawAt(40, 10);
    blue.DrawAt(60, 10);
    Refresh();
    EXPECT_TRUE(Near(Pixel(12, 12), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(22, 12), 0xFF000000u)) << "the clear half stays clear";
    EXPECT_TRUE(Near(Pixel(44, 14), 0xFF00FF00u));
    EXPECT_TRUE(Near(Pixel(120, 100), 0xFF0000FFu));
    EXPECT_FALSE(page->IsPacked());
    EXPECT_FALSE(page->HoldsPixels()) << "the device holds the page now";
    EXPECT_FALSE(own.Surface()->HoldsPixels());
    EXPECT_GT(red.GetAlpha(2, 2), 0.9f);
    EXPECT_LT(red.GetAlpha(12, 2), 0.1f) << "the packed alpha plane answers the hit test";
    EXPECT_GT(green.GetAlpha(4, 4), 0.9f);

    // A write into the drawn page brings the alpha plane back for the written texels.
    const FXImage clear = Solid(4, 4, 0x00000000u);
    const float u = red.GetTexture()->mPageRect.uMin * page->Width(),
                v = red.GetTexture()->mPageRect.vMin * page->Height();
    page->Write((int)u, (int)v, clear.PixelAt(0, 0), 4, 4, 4);
    gGraphics.BeginFrame();
    gGraphics.Clear(0xFF000000u);
    red.DrawAt(10, 10);
    Refresh();
    EXPECT_TRUE(Near(Pixel(11, 11), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(16, 16), 0xFFFF0000u)) << "the rest of the page stays on the device";
    EXPECT_EQ(page->PixelAt((int)u + 1, (int)v + 1) >> 24, 0u) << "the written texels' alpha, packed again";
    EXPECT_EQ(page->PixelAt((int)u + 5, (int)v + 1) >> 24, 255u);
    EXPECT_EQ(page->PixelAt((int)u + 12, (int)v + 1) >> 24, 0u);
}

// Screens the player has left stop drawing their pictures: once no frame has
// bound a packed picture for a few seconds of frames, its texture leaves the
// device for the packed copy and comes back the same when drawn again. A
// resident page and a picture written since its first draw (its copy would be
// stale) stay on the device; hit tests never need the device.
TEST_F(GLScene, PicturesNoFrameDrawsLeaveTheDeviceAndComeBackTheSame) {
    TextureSurface::SetLoading(true);
    FXImage halfBlue = Solid(64, 64, 0xFF0000FFu);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) *halfBlue.PixelAt(x, y) = 0x00000000u;  // right half clear
    Texture idle(halfBlue), busy(Solid(64, 64, 0xFF00FF00u)), written(Solid(64, 64, 0xFFFF0000u));
    TextureSurface::SetLoading(false);
    TextureSplatter pages;
    gGraphics.SetLargeTexturesOverride(true);
    pages.Init(256, 256);
    pages.SetResident(true);
    gGraphics.SetCurrentPages(&pages);
    const FXImage yellow = Solid(16, 16, 0xFFFFFF00u);
    Sprite onPage;
    onPage.SetImage(&yellow);
    gGraphics.SetCurrentPages(nullptr);
    gGraphics.SetLargeTexturesOverride(false);
    ASSERT_EQ(pages.PackPages(), 1);
    Sprite idleSprite, busySprite, writtenSprite;
    idleSprite.FromTexture(&idle, 0, 0, 64, 64);
    busySprite.FromTexture(&busy, 0, 0, 64, 64);
    writtenSprite.FromTexture(&written, 0, 0, 64, 64);
    auto drawFrame = [&](bool all) {
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        busySprite.DrawAt(0, 0);
        if (all) {
            idleSprite.DrawAt(70, 0);
            writtenSprite.DrawAt(0, 70);
            onPage.DrawAt(140, 0);
        }
        gGraphics.Present();
        Refresh();
    };

    drawFrame(true);
    const std::shared_ptr<TextureSurface> page = onPage.GetTexture()->Surface();
    EXPECT_TRUE(idle.Surface()->CanLeaveDevice());
    EXPECT_FALSE(page->CanLeaveDevice()) << "a resident page keeps no copy";
    written.Surface()->Write(0, 0, yellow.PixelAt(0, 0), 16, 16, 16);
    drawFrame(true);
    EXPECT_FALSE(written.Surface()->CanLeaveDevice()) << "a written picture's copy is stale";

    // Four seconds of frames that draw only one picture.
    for (int i = 0; i < 240; ++i) drawFrame(false);
    EXPECT_FALSE(idle.Surface()->CanLeaveDevice()) << "it left";
    EXPECT_TRUE(idle.Surface()->IsPacked());
    EXPECT_TRUE(busy.Surface()->CanLeaveDevice()) << "drawn every frame: still on the device";
    EXPECT_FALSE(busy.Surface()->IsPacked());
    EXPECT_FALSE(page->IsPacked());
    EXPECT_FALSE(written.Surface()->IsPacked());
    EXPECT_GT(idleSprite.GetAlpha(10, 10), 0.9f);
    EXPECT_LT(idleSprite.GetAlpha(40, 10), 0.1f) << "the alpha plane still answers";
    EXPECT_TRUE(idle.Surface()->IsPacked()) << "a hit test does not unpack";

    drawFrame(true);
    EXPECT_TRUE(Near(Pixel(80, 10), 0xFF0000FFu));
    EXPECT_TRUE(Near(Pixel(110, 10), 0xFF000000u)) << "the clear half stays clear";
    EXPECT_TRUE(Near(Pixel(5, 75), 0xFFFFFF00u)) << "the write stays";
    EXPECT_TRUE(Near(Pixel(30, 100), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(145, 5), 0xFFFFFF00u));
    EXPECT_TRUE(idle.Surface()->CanLeaveDevice()) << "back on the device, with its copy";
}

// While the loader fills a page nothing draws yet, each written picture is
// deflated on its own, so the page never holds a whole store: written pictures
// (later ones over earlier ones) read back and draw as written, before and
// after the texture has left the device once. A resident page, drawn while it
// fills, takes its store at once.
TEST_F(GLScene, PagesTheLoaderFillsWaitAsPackedPicturesUntilDrawn) {
    const FXImage red = Solid(32, 32, 0xFFFF0000u), blue = Solid(16, 16, 0x800000FFu);
    TextureSplatter pages;
    gGraphics.SetLargeTexturesOverride(true);
    pages.Init(256, 256);
    gGraphics.SetCurrentPages(&pages);
    TextureSurface::SetLoading(true);
    Sprite sprite;
    sprite.SetImage(&red);
    const std::shared_ptr<TextureSurface> page = sprite.GetTexture()->Surface();
    EXPECT_TRUE(page->IsPacked()) << "packed as it was written";
    EXPECT_EQ(page->Data(), nullptr) << "no store";
    // A translucent picture over part of the red one.
    const int u = (int)std::lround(sprite.GetTexture()->mPageRect.uMin * page->Width()),
              v = (int)std::lround(sprite.GetTexture()->mPageRect.vMin * page->Height());
    EXPECT_TRUE(page->Write(u + 16, v + 16, blue.PixelAt(0, 0), 16, 16, 16)) << "translucent texels are told";
    TextureSurface resident(256, 256);
    resident.SetResident(true);
    resident.Write(0, 0, red.PixelAt(0, 0), 32, 32, 32);
    EXPECT_FALSE(resident.IsPacked()) << "drawn while it fills: a store at once";
    EXPECT_NE(resident.Data(), nullptr);
    TextureSurface::SetLoading(false);
    gGraphics.SetCurrentPages(nullptr);
    gGraphics.SetLargeTexturesOverride(false);

    auto present = [&] {
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        sprite.DrawAt(10, 10);
        gGraphics.Present();
        Refresh();
    };
    auto draw = [&] {
        present();
        EXPECT_TRUE(Near(Pixel(12, 12), 0xFFFF0000u));
        EXPECT_TRUE(Near(Pixel(30, 30), 0xFF000080u)) << "the later picture's texels replace the earlier one's";
        EXPECT_TRUE(Near(Pixel(50, 50), 0xFF000000u));
    };
    draw();
    EXPECT_FALSE(page->IsPacked());
    EXPECT_TRUE(page->CanLeaveDevice()) << "its packed pictures stay beside the device";
    for (int i = 0; i < 240; ++i) {
        gGraphics.BeginFrame();
        gGraphics.Present();
    }
    EXPECT_TRUE(page->IsPacked()) << "left the device";
    draw();

    // Written again while loading, now that it is on the device: the
    // rectangle waits on its own, not in a store, and the next draw shows it.
    TextureSurface::SetLoading(true);
    const FXImage green = Solid(8, 8, 0xFF00FF00u);
    page->Write(u, v, green.PixelAt(0, 0), 8, 8, 8);
    page->Write(u, v + 20, blue.PixelAt(0, 0), 16, 4, 4);
    TextureSurface::SetLoading(false);
    EXPECT_EQ(page->Data(), nullptr);
    EXPECT_EQ(page->PixelAt(u + 1, v + 1) >> 24, 0xFFu) << "hit tests see what was written since";
    EXPECT_EQ(page->PixelAt(u + 1, v + 21) >> 24, 0x80u);
    EXPECT_FALSE(page->CanLeaveDevice()) << "its copy is stale now";
    present();
    EXPECT_TRUE(Near(Pixel(12, 12), 0xFF00FF00u));
    EXPECT_TRUE(Near(Pixel(20, 20), 0xFFFF0000u));

    // Read before any draw: the pictures come back into a store as written.
    TextureSurface::SetLoading(true);
    TextureSurface unread(64, 64);
    unread.Write(0, 0, red.PixelAt(0, 0), 32, 32, 32);
    unread.Write(16, 16, blue.PixelAt(0, 0), 16, 16, 16);
    TextureSurface::SetLoading(false);
    EXPECT_TRUE(unread.IsPacked());
    EXPECT_EQ(unread.PixelAt(5, 5), 0xFFFF0000u);
    EXPECT_EQ(unread.PixelAt(20, 20), 0x800000FFu);
    EXPECT_EQ(unread.PixelAt(40, 40), 0u);
    EXPECT_FALSE(unread.IsPacked());
}

// Safe mode samples the store itself: without a device nothing is packed.
TEST(TextureSurfacePacking, NothingIsPackedWithoutADevice) {
    TextureSurface::SetRenderer(nullptr);
    TextureSurface surface(64, 64);
    const FXImage picture = Solid(64, 64, 0xFF123456u);
    surface.Write(0, 0, picture.PixelAt(0, 0), 64, 64, 64);
    EXPECT_FALSE(surface.Pack());
    EXPECT_FALSE(surface.IsPacked());
    ASSERT_NE(surface.Data(), nullptr);
    EXPECT_EQ(surface.Data()[64 * 64 - 1], 0xFF123456u);
}

// Sprites of one page go to the device in one draw call, whatever their
// colour or colour mode; anything else in between (a fill) ends the batch in
// order.
TEST_F(GLScene, SpritesOfOnePageAreBatchedInDrawingOrder) {
    TextureSplatter pages;
    gGraphics.SetLargeTexturesOverride(true);
    pages.Init(256, 256);
    gGraphics.SetCurrentPages(&pages);
    FXImage redPicture = Solid(10, 10, 0xFFFF0000u), greenPicture = Solid(10, 10, 0xFF00FF00u);
    Sprite red, green;
    red.SetImage(&redPicture);
    green.SetImage(&greenPicture);
    gGraphics.SetCurrentPages(nullptr);
    gGraphics.SetLargeTexturesOverride(false);
    red.DrawAt(0, 0);  // uploads the page
    gGraphics.BeginFrame();
    gGraphics.Clear(0xFF000000u);
    const int before = gGraphics.DrawCalls();
    for (int i = 0; i < 5; ++i) (i % 2 ? green : red).DrawAt(10.0f + 12 * i, 10);
    gGraphics.SetColor(1, 1, 1, 1);
    gGraphics.FillRect(10, 14, 60, 2);  // over the five sprites
    red.DrawAt(10, 14);                 // and a sprite over the fill
    gGraphics.SetColor(0.5f, 0.5f, 0.5f, 1);
    green.DrawAt(100, 10);
    gGraphics.EndFrame();
    EXPECT_EQ(gGraphics.DrawCalls() - before, 3) << "five sprites, the fill, a sprite and a tinted sprite";
    EXPECT_TRUE(Near(Pixel(12, 12), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(24, 12), 0xFF00FF00u));
    EXPECT_TRUE(Near(Pixel(40, 15), 0xFFFFFFFFu)) << "the fill lies over the batch";
    EXPECT_TRUE(Near(Pixel(12, 15), 0xFFFF0000u)) << "the later sprite lies over the fill";
    EXPECT_TRUE(Near(Pixel(104, 14), 0xFF008000u, 3)) << "the tint of the last draw";

    // Tints and solid shapes taking turns, as balls and their outlines do,
    // stay one draw call and each keeps its own colour.
    Refresh();
    gGraphics.BeginFrame();
    gGraphics.Clear(0xFF000000u);
    const int start = gGraphics.DrawCalls();
    struct {
        bool solid;
        float r, g, b, a;
        uint32_t want;  // over black
    } turns[] = {{true, 0.25f, 0.25f, 1, 1, 0xFF4040FFu},
                 {false, 1, 1, 1, 1, 0xFFFF0000u},
                 {true, 0, 1, 0, 0.5f, 0xFF008000u},
                 {false, 0.5f, 1, 1, 1, 0xFF800000u},
                 {false, 1, 1, 1, 0.5f, 0xFF800000u}};
    for (size_t i = 0; i < std::size(turns); ++i) {
        gGraphics.SetSolidColor(turns[i].solid);
        gGraphics.SetColor(turns[i].r, turns[i].g, turns[i].b, turns[i].a);
        red.DrawAt(10.0f + 12 * (float)i, 40);
    }
    gGraphics.SetSolidColor(false);
    gGraphics.EndFrame();
    EXPECT_EQ(gGraphics.DrawCalls() - start, 1);
    for (size_t i = 0; i < std::size(turns); ++i)
        EXPECT_TRUE(Near(Pixel(14 + 12 * (int)i, 44), turns[i].want, 3)) << "turn " << i;
}

// A large, mostly transparent picture (a frame around the screen) drawn
// texel for pixel is drawn as the rectangles that hold its visible pixels;
// what shows is the same as drawing it whole, moved by whole pixels or not.
TEST_F(GLScene, MostlyTransparentPicturesShowTheSameDrawnByTheirCover) {
    FXImage img = Solid(160, 120, 0x00000000u);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            if (x < 4 || y < 4 || x >= 156 || y >= 116) *img.PixelAt(x, y) = 0xFF20C040u;
    *img.PixelAt(80, 60) = 0x80FFFFFFu;  // a half-transparent dot in the middle
    Sprite frame;
    frame.SetImage(&img);
    ASSERT_TRUE(frame.IsReady());
    EXPECT_FALSE(frame.Cover().empty()) << "a large picture, mostly transparent";
    for (const float shift : {0.0f, 0.5f}) {
        SCOPED_TRACE(shift);
        Refresh();
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        gGraphics.SetColor(0.5f, 0, 0, 1);
        gGraphics.FillRect(0, 0, (float)W, (float)H);
        gGraphics.SetColor(1, 1, 1, 1);
        frame.DrawAt(20 + shift, 10);
        gGraphics.EndFrame();
        EXPECT_TRUE(Near(Pixel(22, 12), 0xFF20C040u, 3)) << "the frame";
        EXPECT_TRUE(Near(Pixel(176, 128), 0xFF20C040u, 3)) << "the frame's far corner";
        EXPECT_TRUE(Near(Pixel(60, 50), 0xFF800000u, 3)) << "the fill shows through";
        if (shift == 0) {
            EXPECT_TRUE(Near(Pixel(100, 70), 0xFFBF8080u, 3)) << "the dot over the fill";
        }
    }
}

TEST_F(GLScene, PicturesDrawnTexelForPixelShowEveryTexelExactly) {
    // Every texel differs from its neighbours, so any blending shows.
    FXImage img = Solid(16, 16, 0);
    auto texel = [](int x, int y) {
        return 0xFF000000u | (uint32_t)(x * 16) << 16 | (uint32_t)(y * 16) << 8 | ((x + y) % 2 ? 0xFFu : 0u);
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) *img.PixelAt(x, y) = texel(x, y);
    Sprite s;
    s.SetImage(&img);
    s.DrawAt(20, 20);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(Pixel(20 + x, 20 + y), texel(x, y)) << x << "," << y;
    // Half a pixel off the grid the filter still blends neighbouring texels.
    s.DrawAt(60.5f, 20);
    Refresh();
    const uint32_t between = Pixel(64, 25) & 0xFFu;
    EXPECT_GT(between, 0x30u);
    EXPECT_LT(between, 0xD0u);
}

TEST_F(GLScene, AClearStaysWhereverTheNextDrawLetsItShow) {
    FXImage whole = Solid(W, H, 0xFF204060u);
    Sprite full;
    full.SetImage(&whole);
    // A picture over the whole screen paints every pixel.
    gGraphics.Clear(0xFFFF0000u);
    full.DrawAt(0, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF204060u);
    EXPECT_EQ(Pixel(W - 1, H - 1), 0xFF204060u);
    // Two columns short: the clear shows there.
    FXImage narrow = Solid(W - 2, H, 0xFF204060u);
    Sprite most;
    most.SetImage(&narrow);
    gGraphics.Clear(0xFFFF0000u);
    most.DrawAt(0, 0);
    Refresh();
    EXPECT_EQ(Pixel(W - 1, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(W - 3, 5), 0xFF204060u);
    // Translucent over the whole screen: blended with the clear.
    gGraphics.Clear(0xFFFF0000u);
    gGraphics.SetColor(1, 1, 1, 0.5f);
    full.DrawAt(0, 0);
    Refresh();
    EXPECT_TRUE(Near(Pixel(5, 5), 0xFF8F2030u, 3));
    // A fill after a clear keeps the clear around it.
    gGraphics.Clear(0xFFFF0000u);
    gGraphics.SetColor(0, 0, 1, 1);
    gGraphics.FillRect(0, 0, 10, 10);
    Refresh();
    EXPECT_EQ(Pixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(Pixel(50, 50), 0xFFFF0000u);
}
