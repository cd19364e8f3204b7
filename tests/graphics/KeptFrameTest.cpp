// Frames drawn again only where they changed (OpenGL on a software
// rasteriser) end the same, pixel for pixel, as the same frames drawn whole.

#include "GLTestSupport.h"

#include "graphics/FXImage.h"
#include "graphics/GLBackend.h"
#include "graphics/Sprite.h"
#include "support/PictureFiles.h"

namespace {

// Every texel differs from its neighbours, so a wrong texel or a blend shows.
FXImage Pattern(int w, int h, uint32_t alpha, int seed) {
    FXImage img = Solid(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *img.PixelAt(x, y) = alpha << 24 | (uint32_t)((x * 7 + seed) & 0xFF) << 16 |
                                 (uint32_t)((y * 5 + seed * 3) & 0xFF) << 8 | (uint32_t)((x ^ y) & 0xFF);
    return img;
}

}  // namespace

TEST_F(GLScene, FramesDrawnOnlyWhereTheyChangedMatchWholeFrames) {
    auto* backend = dynamic_cast<GLBackend*>(gGraphics.Backend());
    ASSERT_NE(backend, nullptr);
    if (!backend->KeepsFrames(true)) GTEST_SKIP() << "frames are kept only on a software rasteriser";

    FXImage backgroundPicture = Pattern(W, H, 0xFF, 1), glassPicture = Pattern(30, 30, 0x80, 2);
    FXImage ballPicture = Pattern(24, 24, 0xFF, 3), signPicture = Pattern(16, 16, 0xFF, 4);
    for (int y = 0; y < 24; ++y)  // a round ball: the corners see through
        for (int x = 0; x < 24; ++x)
            if ((x - 11.5f) * (x - 11.5f) + (y - 11.5f) * (y - 11.5f) > 144) *ballPicture.PixelAt(x, y) = 0;
    Sprite background, glass, ball, sign;
    background.SetImage(&backgroundPicture);
    glass.SetImage(&glassPicture);
    ball.SetImage(&ballPicture);
    sign.SetImage(&signPicture);

    // Frame i of a small scene: still pictures, a ball rolling across a
    // half-transparent pane, a tint that changes now and then, a blended
    // fill creeping along, and a picture rewritten twice within the frame.
    // Without the background the clear shows, and is drawn again only in the region too.
    bool withBackground = true;
    auto draw = [&](int i, bool rewrite = true) {
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF203040u);
        gGraphics.SetColor(1, 1, 1, 1);
        if (withBackground) background.DrawAt(0, 0);
        glass.DrawAt(60, 40);
        glass.DrawAt(95.5f, 45.5f);  // between pixels: blended, never cut
        ball.DrawRotated(40.0f + 3.5f * (float)i, 55, 12.0f * (float)i, 1);
        gGraphics.SetColor(1, i / 3 % 2 ? 0.5f : 1.0f, 1, 1);
        glass.DrawAt(150, 100);
        gGraphics.SetColor(0.2f, 0.9f, 0.4f, 0.5f);
        gGraphics.FillRect(20.0f + (float)i, 110, 40, 20);
        gGraphics.SetColor(1, 1, 1, 1);
        if (rewrite) {
            signPicture.Fill(i % 2 ? 1.0f : 0.0f, 0, 1, 1, true);
            sign.SetImage(&signPicture);
        }
        sign.DrawAt(170, 10);
        if (rewrite) {
            signPicture.Fill(0, 1, 0, 1, true);
            sign.SetImage(&signPicture);
        }
        sign.DrawAt(170, 30);
        gGraphics.EndFrame();
    };
    auto read = [] {
        std::vector<uint8_t> bgra;
        EXPECT_TRUE(gGraphics.ReadFrame(bgra));
        return bgra;
    };

    draw(0);
    gGraphics.Present();
    long long least = (long long)W * H;
    for (int i : {1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE(i);
        withBackground = i < 13;
        draw(i);
        const std::vector<uint8_t> kept = read();
        const long long redrawn = backend->LastRedrawnPixels();
        gGraphics.Present();
        least = std::min(least, redrawn);
        // The same frame sent straight to the device, as a hardware driver gets it.
        backend->SetKeepFrames(false);
        draw(i);
        const std::vector<uint8_t> straight = read();
        gGraphics.Present();
        backend->SetKeepFrames(true);
        ASSERT_EQ(kept.size(), straight.size());
        size_t differ = 0, first = kept.size();
        for (size_t k = 0; k < kept.size(); ++k)
            if (kept[k] != straight[k]) ++differ, first = std::min(first, k);
        EXPECT_EQ(differ, 0u) << "first at pixel " << first / 4 % W << "," << H - 1 - (int)(first / 4 / W)
                              << " after drawing again " << redrawn << " pixels";
        // Kept again, drawn whole: nothing is known of the frame before.
        draw(i);
        EXPECT_EQ(backend->LastRedrawnPixels(), (long long)W * H);
        EXPECT_EQ(read(), straight);
        gGraphics.Present();
    }
    EXPECT_LT(least, (long long)W * H / 2) << "no frame was drawn only where it changed";
    // Nothing changed: nothing is drawn.
    draw(15, false);
    gGraphics.Present();
    draw(15, false);
    gGraphics.Present();
    EXPECT_EQ(backend->LastRedrawnPixels(), 0);
}
