// Input routing through a small tree of gadgets, driven by the window's own
// event records: hover, capture, drags, kills inside handlers, disabled and
// hit-transparent gadgets, picture-shaped hits.
#include <gtest/gtest.h>

#include "GadgetTestSupport.h"
#include "gadgets/Button.h"
#include "gadgets/GadgetManager.h"
#include "graphics/Image.h"
#include "graphics/Sprite.h"

namespace {

using Log = std::vector<std::string>;

// A screen covering the window with one child rectangle (100, 50, 40, 20).
struct Tree {
    explicit Tree(TestApp& app) : screen(log, "screen"), child(log, "child") {
        screen.SetFullScreen();
        child.SetRect(Gadget::Rect{100, 50, 40, 20});
        screen.AddChild(&child);
        app.mGadgets.Add(&screen);
    }
    Log log;
    Probe screen;
    Probe child;
};

TEST(Routing, HoverFollowsThePointerAndTheStacking) {
    TestApp app;
    Tree t(app);
    Probe grandchild(t.log, "grandchild");
    grandchild.SetRect(Gadget::Rect{0, 0, 10, 10});
    t.child.AddChild(&grandchild);

    app.Move(5, 5);
    app.Move(120, 60);  // the child, beside its own child
    app.Move(101, 51);  // the grandchild: the child stops being hovered
    app.Move(139, 69);  // last pixel of the child
    app.Move(140, 69);  // right edge: outside
    app.Tick();
    EXPECT_EQ(t.log, (Log{"screen enter", "screen leave", "child enter", "child leave", "grandchild enter",
                          "grandchild leave", "child enter", "child leave", "screen enter"}));
    EXPECT_EQ(app.mHoverGadget, &t.screen);

    // Taking the hovered gadget out clears its hover; the next move gives the
    // gadget below its enter.
    t.log.clear();
    app.Move(120, 60);
    app.Tick();
    t.screen.Children()->OnRemove(&t.child);
    t.screen.RemoveChild(&t.child);
    EXPECT_FALSE(t.child.mHovered);
    app.Move(121, 60);
    app.Tick();
    EXPECT_EQ(t.log, (Log{"screen leave", "child enter", "child leave", "screen enter"}));
    t.child.RemoveChild(&grandchild);
}

TEST(Routing, PressInsideReleaseOutsideReachesTheCapture) {
    TestApp app;
    Tree t(app);
    app.Move(110, 60);
    app.Press(110, 60);
    app.Move(300, 300);
    app.Release(300, 300);
    app.Tick();
    // Positions are relative to the capture gadget, wherever the pointer went.
    EXPECT_EQ(t.log, (Log{"child enter", "child down 10,10 -1", "child dragstart 200,250", "child drag 200,250",
                          "child leave", "screen enter", "child dragend 200,250", "child up 200,250 -1"}));
    EXPECT_EQ(app.mCaptureGadget, nullptr);
    EXPECT_EQ(Gadget::sPressCount, 0);
}

TEST(Routing, DragStartsOnlyPastTheThreshold) {
    struct Case {
        int dx, dy;
        bool drags;
    };
    const Case cases[] = {{2, 0, false}, {0, -2, false}, {1, 1, false}, {2, 1, true}, {3, 0, true}, {-3, 0, true}};
    for (const Case& c : cases) {
        TestApp app;
        Tree t(app);
        app.Press(110, 60);
        app.Move(110 + c.dx, 60 + c.dy);
        app.Tick();
        EXPECT_EQ(t.child.mDragging, c.drags) << c.dx << "," << c.dy;
        app.Release(110 + c.dx, 60 + c.dy);
        app.Tick();
        EXPECT_FALSE(t.child.mDragging);
    }
}

// Kills itself when clicked and keeps using its own fields afterwards.
class SelfKiller : public Gadget {
public:
    explicit SelfKiller(bool& deleted) : mDeleted(deleted) {}
    ~SelfKiller() override { mDeleted = true; }
    void OnMouseUp(int, int, int) override {
        ++mClicks;
        Kill();
        mAfterKill = mClicks;  // still a live object
    }
    bool& mDeleted;
    int mClicks = 0;
    int mAfterKill = 0;
};

TEST(Routing, GadgetKilledInItsHandlerLivesUntilTheNextUpdate) {
    TestApp app;
    bool deleted = false;
    auto* g = new SelfKiller(deleted);
    g->SetRect(Gadget::Rect{0, 0, 50, 50});
    app.mGadgets.Add(g);
    app.Click(10, 10);
    app.Click(10, 10);  // queued in the same update: a killed gadget gets nothing
    app.Tick();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(g->mClicks, 1);
    EXPECT_EQ(g->mAfterKill, 1);
    EXPECT_TRUE(g->mDisabled) << "taken out of the tree and disabled";
    EXPECT_EQ(app.mGadgets.IndexOf(g), -1);
    app.Tick();
    EXPECT_TRUE(deleted);
}

TEST(Routing, DisabledAndHitTransparentGadgets) {
    TestApp app;
    Tree t(app);
    t.child.mDisabled = true;  // found, but takes nothing and passes nothing on
    app.Click(110, 60);
    app.Send(Msg::LButtonDblClk, 110, 60);
    app.Release(110, 60);
    app.Tick();
    // Releases without a capture go to the screen under the pointer, which
    // never saw a press: that is all that arrives.
    EXPECT_EQ(t.log, (Log{"screen up 110,60 -1", "screen up 110,60 -1"}));
    EXPECT_FALSE(t.child.mHovered);

    t.log.clear();
    t.child.mDisabled = false;
    t.child.mHitTransparent = true;  // clicks fall through to the screen
    app.Click(111, 60);
    app.Tick();
    EXPECT_EQ(t.log, (Log{"screen enter", "screen down 111,60 -1", "screen up 111,60 -1"}));

    // Keys and focus: a disabled gadget neither takes the focus nor its keys.
    t.log.clear();
    t.child.mHitTransparent = false;
    t.child.mDisabled = true;
    t.child.TakeFocus();
    EXPECT_EQ(app.mFocusGadget, nullptr);
    t.child.mDisabled = false;
    t.child.TakeFocus();
    t.child.mDisabled = true;
    app.Send(Msg::KeyDown, 0, 0, 65);
    app.Tick();
    EXPECT_TRUE(t.log.empty());
    t.child.ReleaseFocus();
}

TEST(Routing, RectangleEdgesAndCircle) {
    Gadget g;
    g.SetRect(Gadget::Rect{10, 20, 30, 40});
    struct Case {
        float x, y;
        bool hit;
    };
    for (const Case& c : {Case{10, 20, true}, Case{39.9f, 59.9f, true}, Case{40, 30, false}, Case{20, 60, false},
                          Case{9.9f, 30, false}})
        EXPECT_EQ(g.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    g.mHitMode = Gadget::kHitCircle;
    g.mHitRadius = 15;
    EXPECT_TRUE(g.HitTest(25, 40));   // centre
    EXPECT_TRUE(g.HitTest(25, 55));   // radius away
    EXPECT_FALSE(g.HitTest(11, 21));  // corner of the rectangle
    g.mHitMode = static_cast<Gadget::HitMode>(7);
    EXPECT_FALSE(g.HitTest(25, 40)) << "an unknown mode never hits";
}

// 20 x 20, opaque, with a transparent 6 x 6 hole at (7, 7) and a
// nearly clear (alpha 63, below 0.25) pixel at (0, 0).
Image PictureWithHole() {
    Image image;
    image.Create(20, 20, false);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) *image.PixelAt(x, y) = (x >= 7 && x < 13 && y >= 7 && y < 13) ? 0u : 0xFF808080u;
    *image.PixelAt(0, 0) = 0x3F808080u;
    return image;
}

TEST(Routing, PictureShapesAreHitOnlyWhereOpaque) {
    const Image image = PictureWithHole();
    Sprite sprite;
    sprite.SetImage(&image);
    ASSERT_TRUE(sprite.IsReady());

    Gadget byImage, bySprite;
    byImage.SetImageShape(100, 200, &image);
    bySprite.SetSpriteShape(100, 200, &sprite);
    EXPECT_EQ(bySprite.mRect, (Gadget::Rect{100, 200, 20, 20}));
    struct Case {
        float x, y;
        bool hit;
    };
    for (const Case& c : {Case{102, 202, true}, Case{110, 210, false}, Case{107, 207, false}, Case{106.9f, 207, true},
                          Case{100, 200, false}, Case{119.5f, 219.5f, true}, Case{120, 210, false}}) {
        EXPECT_EQ(byImage.HitTest(c.x, c.y), c.hit) << "image " << c.x << "," << c.y;
        EXPECT_EQ(bySprite.HitTest(c.x, c.y), c.hit) << "sprite " << c.x << "," << c.y;
    }

    // Through the application: the hole lets the click through to the screen.
    TestApp app;
    Log log;
    Probe screen(log, "screen");
    screen.SetFullScreen();
    Probe shaped(log, "shaped");
    shaped.SetSpriteShape(100, 200, &sprite);
    screen.AddChild(&shaped);
    app.mGadgets.Add(&screen);
    app.Click(110, 210);
    app.Click(103, 203);
    app.Tick();
    EXPECT_EQ(log, (Log{"screen enter", "screen down 110,210 -1", "screen up 110,210 -1", "screen leave",
                        "shaped enter", "shaped down 3,3 -1", "shaped up 3,3 -1"}));
}

}  // namespace
