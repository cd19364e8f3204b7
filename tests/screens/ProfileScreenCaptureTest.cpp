// Draws the profile screen (select and create modes) and the name entry over
// the main menu's background on a real (offscreen) OpenGL context, writing
// "profiles_capture.bmp", "profiles_create_capture.bmp" and
// "name_entry_capture.bmp" in the build folder for a person to look at;
// checks a few pixels of each.
#include <gtest/gtest.h>

#include "app/GlorbBurstersApp.h"
#include "core/ProfileManager.h"
#include "gadgets/GadgetManager.h"
#include "gadgets/GadgetTestSupport.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "screens/EnterYourName.h"
#include "screens/UserMenu.h"
#include "support/OffscreenGraphics.h"
#include "support/TempFolder.h"

namespace {

class Background : public Gadget {
public:
    Background() { SetFullScreen(); }
    void Draw() override {
        if (Sprite* background = ResourceCatalog::Shared().GetSprite("graphics\\mainmenu\\Background"))
            background->DrawAt(0, 0);
    }
};

// A button strip made as the game makes it: three pictures side by side.
void MakeStrip(const std::string& base, Image& joined, SpriteStrip& strip) {
    Image parts[3];
    for (int i = 0; i < 3; ++i) parts[i].Load(base + std::to_string(i + 1));
    const Image* pictures[3] = {&parts[0], &parts[1], &parts[2]};
    GlorbBurstersApp::JoinButtonPictures(pictures, joined);
    strip.SetImage(&joined, 3);
}

struct Rgb {
    int r, g, b;
};
Rgb PixelOf(const std::vector<uint8_t>& frame, int x, int y) {
    const size_t at = (static_cast<size_t>(599 - y) * 800 + x) * 4;
    return Rgb{frame[at + 2], frame[at + 1], frame[at]};
}

std::vector<uint8_t> DrawTree(GadgetManager& root) {
    gGraphics.BeginFrame();
    gGraphics.Clear(0xFF000000u);
    root.Draw();
    std::vector<uint8_t> frame;
    EXPECT_TRUE(gGraphics.ReadFrame(frame));
    return frame;
}

TEST(ProfileScreenCapture, SelectCreateAndNameEntry) {
    OffscreenGraphics device;
    if (!device.Problem().empty()) GTEST_SKIP() << device.Problem();
    {
        TestApp app;
        TempFolder user;
        WriteText(user / "config.cfg",
                  "Profiles=Ann,Bob,Cid,Dee,Eve,Fay,Gus,Hal,Ida,Jon,Kim,Lou,Max,Ned\r\nCurrentProfile=Bob\r\n");
        ProfileManager store(String(user.Str()));
        store.Load(String(user / "config.cfg"));
        Image pictures[4];
        SpriteStrip strips[4];
        const char* const bases[4] = {"Graphics\\usermenu\\createuser", "Graphics\\usermenu\\Deleteuser",
                                      "Graphics\\usermenu\\Selectuser", "Graphics\\usermenu\\Cancel"};
        for (int i = 0; i < 4; ++i) MakeStrip(bases[i], pictures[i], strips[i]);

        GadgetManager root;
        Background background;
        UserMenu menu(nullptr, store);
        menu.SetPictures(&strips[0], &strips[1], &strips[2], &strips[3]);
        ASSERT_TRUE(menu.Prepare(false));
        menu.mSelect.mHovered = true;  // SELECT under the pointer: its lit frame
        root.Add(&background);
        root.Add(&menu);

        std::vector<uint8_t> frame = DrawTree(root);
        OffscreenGraphics::SaveForReview("profiles_capture.bmp", frame);
        // The current profile's line is red, the others are not.
        const float line = menu.mList.LinePitch();
        const Rgb bob = PixelOf(frame, 203, static_cast<int>(150 + line + 2));
        EXPECT_GT(bob.r, 200);
        EXPECT_LT(bob.g, 60);
        const Rgb cid = PixelOf(frame, 203, static_cast<int>(150 + 2 * line + 2));
        EXPECT_LT(cid.r, 200);
        // Fourteen names do not fit: the grey scroll bar stands at the right.
        ASSERT_TRUE(menu.mList.VerticalShown());
        const Rgb bar = PixelOf(frame, 600 - 12, 250);
        EXPECT_NEAR(bar.r, 194, 8);
        EXPECT_EQ(bar.r, bar.b);

        menu.Notify(&menu.mCreate);
        for (char c : std::string("alice")) menu.mNameField.KeyChar(static_cast<unsigned char>(c));
        ASSERT_EQ(menu.mNameField.Text(), "Alice");
        frame = DrawTree(root);
        OffscreenGraphics::SaveForReview("profiles_create_capture.bmp", frame);
        // The name field is black with white text; the caret shows at its end.
        const Gadget::Rect& field = menu.mNameField.mRect;
        const Rgb inside =
            PixelOf(frame, static_cast<int>(field.x + field.width - 10), static_cast<int>(field.y + field.height / 2));
        EXPECT_LT(inside.r + inside.g + inside.b, 30);
        bool white = false;
        for (int x = static_cast<int>(field.x); x < static_cast<int>(field.x + 100); ++x) {
            const Rgb p = PixelOf(frame, x, static_cast<int>(field.y + field.height / 2));
            white = white || (p.r > 220 && p.g > 220 && p.b > 220);
        }
        EXPECT_TRUE(white);
        root.Remove(&menu);

        EnterYourName dialog;
        for (char c : std::string("zed")) dialog.mField.KeyChar(static_cast<unsigned char>(c));
        root.Add(&dialog);
        frame = DrawTree(root);
        OffscreenGraphics::SaveForReview("name_entry_capture.bmp", frame);
        const Rgb fieldPixel = PixelOf(frame, 545, 402);
        EXPECT_NEAR(fieldPixel.r, 64, 4);
        EXPECT_NEAR(fieldPixel.g, 0, 4);
        EXPECT_NEAR(fieldPixel.b, 64, 4);
        root.Remove(&dialog);
        root.Remove(&background);
    }
}

}  // namespace
