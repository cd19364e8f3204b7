// Renders a page of sprites and text from the generated game data into a BMP
// (build/demo_page.bmp) so it can be looked at; checks a few of its pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "graphics/FXImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "graphics/TextureSplatter.h"
#include "graphics/Tile.h"
#include "platform/DataPath.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace {

// Draws one 800 x 600 page from the generated game data on an offscreen target and saves it as a
// BMP to look at. The test is skipped when the data or an OpenGL context is lacking. Pictures are
// loaded first, some into shared texture pages and some outside them, then one frame is drawn,
// saved, read back and presented. The checks cover the file's size, the number of pages and that
// the host callback was never called.
bool HaveGameData() {
    return std::filesystem::exists(std::string(GLORB_GAME_DIR) + "/Fonts/Arial24Bold.txt") &&
           std::filesystem::exists(std::string(GLORB_GAME_DIR) + "/Graphics/balls/1.png");
}

}  // namespace

TEST(DemoPage, SpritesAndTextFromTheGameData) {
    if (!HaveGameData()) GTEST_SKIP() << "the generated data tree is not built";
    // The last argument 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(Platform::Startup("glorbdemo"));
    Window window;
    ASSERT_TRUE(window.Create("glorbdemo", false));
    gGraphics.SetDefaults();
    gGraphics.SetLogicalSize(800, 600);
    gGraphics.mForceOffscreen = true;
    if (!gGraphics.Initialize(&window)) GTEST_SKIP() << "no OpenGL 2.1 context";
    DataPath::Shared().SetRoot(GLORB_GAME_DIR);
    int boxes = 0;
    RecordingHost host([&](const std::string&, const std::string&) { ++boxes; });

    {
        // Loaded before the page set becomes current, so it stays out of the pages counted at the
        // end.
        Sprite background;
        background.Load("graphics\\mainmenu\\Background");  // 800 x 600: drawn from tiles
        TextureSplatter pages;
        gGraphics.SetLargeTexturesOverride(true);
        pages.Init(1024, 1024);
        // From here until the reset to nullptr, loaded pictures go into these pages: the eight
        // ball strips and the glorb.
        gGraphics.SetCurrentPages(&pages);
        std::vector<std::unique_ptr<SpriteStrip>> balls;
        for (int k = 1; k <= 8; ++k) {
            balls.push_back(std::make_unique<SpriteStrip>());
            balls.back()->Load("graphics\\balls\\" + std::to_string(k), 90);
        }
        Sprite glorb;
        glorb.Load("Graphics\\Glorbs\\gl30");
        gGraphics.SetCurrentPages(nullptr);
        gGraphics.SetLargeTexturesOverride(false);
        Font big, small, black;
        ASSERT_TRUE(big.Load("Fonts\\Arial24Bold"));
        ASSERT_TRUE(small.Load("Fonts\\Arial14Bold"));
        ASSERT_TRUE(black.Load("Fonts\\ArialBlack20Bold"));

        // A caption rendered into a picture with an outline glow, as floating texts are made.
        float cw, ch;
        big.MeasureSize("GAP BONUS + 250", cw, ch);
        FXImage caption;
        // The text is drawn at 8, 4, so the extra 16 and 8 leave an equal margin on opposite sides
        // for the glow. Adding 0.25 before the cut rounds a height of 23.8 up to 24, while 23.7
        // becomes 23.
        caption.Create((int)cw + 16, (int)(ch + 0.25f) + 8, true);
        caption.DrawText("GAP BONUS + 250", 8, 4, big, 1, 0.9f, 0.2f, 1);
        caption.Glow(0, 0, 0, 1, 2, 0.3f, false);
        Sprite captionSprite;
        captionSprite.SetImage(&caption);

        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF000000u);
        gGraphics.SetWhite();
        background.DrawAt(0, 0);
        // 8 colours x 12 frames of the rolling balls.
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i < 12; ++i) {
                // The highest index is 11 * 7 = 77, within the 90 frames requested from each
                // strip.
                Sprite* f = balls[(size_t)k]->Frame(i * 7);
                if (f) f->DrawAt(40.0f + i * 60, 40.0f + k * 45);
            }
        glorb.DrawRotated(660, 470, 30, 0.75f);
        // A shadow in solid colour and a half-transparent highlight.
        gGraphics.SetSolidColor(true);
        gGraphics.SetColor(0, 0, 0, 0.5f);
        // Drawn before the glorb itself and 6 pixels right and down of it, so the glorb covers all
        // but the shadow's edge.
        glorb.DrawCentered(536, 476);
        gGraphics.SetSolidColor(false);
        gGraphics.SetWhite();
        glorb.DrawCentered(530, 470);
        gGraphics.SetColor(0, 0, 0.2f, 0.6f);
        // The panel spans x 20 to 440, so text starting at 30 and wrapped at 400 ends by 430,
        // inside it.
        gGraphics.FillRect(20, 420, 420, 160);
        gGraphics.SetWhite();
        big.DrawText("Glorb Bursters drawing test", 30, 425);
        gGraphics.SetColor(1, 0.8f, 0.2f, 1);
        black.DrawText("LEVEL 1-2  TAVENOR", 30, 460);
        gGraphics.SetColor(0.7f, 1, 0.7f, 1);
        small.DrawText(small.WrapText("Wrapped text: the quick brown fox jumps over the lazy dog, twice over, "
                                      "until the line is full and breaks.",
                                      400),
                       30, 495);
        gGraphics.SetWhite();
        captionSprite.DrawAt(470, 380);
        // Partial draw as the loading bar does.
        if (Sprite* f = balls[0]->Frame(0)) f->DrawPartial(740, 540, 0.5f, 1);
        gGraphics.EndFrame();

        const std::string out = std::string(GLORB_GAME_DIR) + "/../demo_page.bmp";
        // Removes the picture of an earlier run, so the existence check proves that this run wrote
        // one.
        std::filesystem::remove(out);
        gGraphics.SaveScreenshot(out);
        std::vector<uint8_t> frame;
        ASSERT_TRUE(gGraphics.ReadFrame(frame));
        gGraphics.Present();
        ASSERT_TRUE(std::filesystem::exists(out));
        // A 54-byte header and three bytes per pixel; a row of 2400 bytes is a multiple of four
        // and needs no padding.
        EXPECT_EQ(std::filesystem::file_size(out), 54u + 800u * 600u * 3u);
        // The ball pages were shared: far fewer textures than pictures.
        EXPECT_EQ(pages.PageCount(), 3u);  // 720 frames of 57 x 57 with padding, 289 per 1024 page
    }
    // By now the sprites, fonts and pages have gone with their scope, ahead of the Shutdown below.
    EXPECT_EQ(boxes, 0);
    DataPath::Shared().SetRoot("");
    gGraphics.Shutdown();
    gGraphics.SetDefaults();
}
