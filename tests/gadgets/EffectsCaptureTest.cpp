// Draws captions and a firework burst on a real (offscreen) OpenGL context
// and writes "effects_capture.bmp" in the build folder for a person to look
// at; checks that the caption's outline and text both show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ObjectManager.h"
#include "core/Random.h"
#include "gadgets/Firework_Particle.h"
#include "gadgets/ResourceCatalog.h"
#include "gadgets/TextFloater.h"
#include "graphics/BmpWriter.h"
#include "graphics/Graphics.h"
#include "platform/DataPath.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "support/OffscreenGraphics.h"

namespace {

TEST(EffectsCapture, CaptionsAndABurst) {
    OffscreenGraphics device;
    if (!device.Problem().empty()) GTEST_SKIP() << device.Problem();
    {
        ObjectManager layer, effects;
        TextFloater::SetLayer(&layer);
        new TextFloater("GAP BONUS + 50", 200, 300, true, false, 1, 1, 0.2f, 1, 0.5f, 0, 0);
        new TextFloater("X3", 200, 300, true, false, 1, 1, 1, 1, 0, 0, 0.6f);
        new TextFloater("120", 600, 500, true, true, 0.3f, 1, 0.3f, 1, 0, 0.2f, 0);
        Random looks(7);
        FireworkBurst(effects, 600, 200, looks);
        for (int i = 0; i < 40; ++i) {
            layer.Update();
            effects.Update();
        }
        gGraphics.BeginFrame();
        gGraphics.Clear(0xFF203040u);
        effects.Draw();
        layer.Draw();
        std::vector<uint8_t> frame;
        ASSERT_TRUE(gGraphics.ReadFrame(frame));
        OffscreenGraphics::SaveForReview("effects_capture.bmp", frame);

        // Along the first caption's middle row: yellow text and dark red outline.
        const auto* caption = static_cast<const TextFloater*>(layer.Get(0));
        const int row = static_cast<int>(caption->mTargetY);
        bool text = false, outline = false;
        for (int x = static_cast<int>(caption->mRect.x); x < static_cast<int>(caption->mRect.x + caption->mRect.width);
             ++x) {
            const size_t at = (static_cast<size_t>(599 - row) * 800 + x) * 4;
            const int b = frame[at], g = frame[at + 1], r = frame[at + 2];
            if (r > 200 && g > 200 && b < 120) text = true;
            if (r > 100 && g < 40 && b < 40) outline = true;
        }
        EXPECT_TRUE(text);
        EXPECT_TRUE(outline);
        TextFloater::SetLayer(nullptr);
        layer.Clear();
        effects.Clear();
    }
}

}  // namespace
