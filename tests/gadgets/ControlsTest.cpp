// Buttons, sliders and links driven through the application's event records.
#include <gtest/gtest.h>

#include "GadgetTestSupport.h"
#include "gadgets/Button.h"
#include "gadgets/Hyperlink.h"
#include "gadgets/Slider.h"
#include "graphics/Image.h"
#include "graphics/SpriteStrip.h"
#include "platform/Shell.h"

namespace {

// A screen that counts what its controls report.
class Listener : public Gadget {
public:
    Listener() { SetFullScreen(); }
    // Keeps each sender in order and repeats included, so one list shows both who reported and how
    // often.
    void Notify(Object* sender) override { mFrom.push_back(sender); }
    std::vector<Object*> mFrom;
};

// Only the screen is added to the application; the button is connected by SetListener alone. The
// button is declared last and so is destroyed before the screen it points to.
struct Screen {
    explicit Screen(TestApp& app) {
        button.SetRect(Gadget::Rect{100, 100, 50, 30});
        button.SetListener(&screen, true);
        app.mGadgets.Add(&screen);
    }
    Listener screen;
    Button button;
};

TEST(Controls, ReleaseAwayFromTheButtonCancelsTheClick) {
    TestApp app;
    Screen s(app);
    app.Move(110, 110);
    app.Press(110, 110);
    // The button covers x 100 to 150 and y 100 to 130, so this release falls outside it. The
    // button must also come back up, not just stay silent.
    app.Move(300, 300);
    app.Release(300, 300);
    app.Tick();
    EXPECT_TRUE(s.screen.mFrom.empty());
    EXPECT_FALSE(s.button.mDown);

    app.Click(120, 110);
    app.Tick();
    EXPECT_EQ(s.screen.mFrom, std::vector<Object*>{&s.button});

    // Other mouse buttons are not clicks; a release whose press began elsewhere neither.
    s.screen.mFrom.clear();
    app.Send(Msg::RButtonDown, 120, 110);
    app.Send(Msg::RButtonUp, 120, 110);
    // The press lands on the screen at 10, 10 and only the release is over the button.
    app.Press(10, 10);
    app.Move(120, 110);
    app.Release(120, 110);
    app.Tick();
    EXPECT_TRUE(s.screen.mFrom.empty());
}

TEST(Controls, DoubleClickNotifiesOnceOrTwice) {
    for (bool onPress : {false, true}) {
        TestApp app;
        Screen s(app);
        s.button.mNotifyOnPress = onPress;
        app.Move(110, 110);
        app.Press(110, 110);
        app.Release(110, 110);
        // The second press of a double click arrives as this message in place of a button-down.
        // Notifying on press counts it, giving 2; otherwise the pair of clicks gives 1.
        app.Send(Msg::LButtonDblClk, 110, 110, Msg::MouseLeftHeld);
        app.Release(110, 110);
        app.Tick();
        EXPECT_EQ(s.screen.mFrom.size(), onPress ? 2u : 1u) << "notify on press " << onPress;
    }
}

TEST(Controls, ButtonFramesFollowItsState) {
    Image picture;
    picture.Create(60, 10, false);
    struct Case {
        int frames;
        bool disabled, hovered, down;
        int frame;
    };
    // Down shows frame 2 only while the pointer is also over the button; down without hover falls
    // back to 0. Disabled uses frame 3 if the strip has one, and frame 0 with just three frames.
    const Case cases[] = {{3, false, false, false, 0}, {3, false, true, false, 1}, {3, false, true, true, 2},
                          {3, false, false, true, 0},  {4, true, false, false, 3}, {3, true, false, false, 0}};
    for (const Case& c : cases) {
        SpriteStrip strip;
        strip.SetImage(&picture, c.frames);
        Button button;
        button.SetStrip(&strip);
        button.mDisabled = c.disabled;
        button.mHovered = c.hovered;
        button.mDown = c.down;
        EXPECT_EQ(button.CurrentFrame(), c.frame) << c.frames << c.disabled << c.hovered << c.down;
        // The picture is 60 wide, so three frames give a width of 20 and four give 15.
        EXPECT_EQ(button.mRect.width, 60.0f / c.frames) << "shaped by the first frame";
    }
}

TEST(Controls, SliderThumbDragsAndClamps) {
    TestApp app;
    Listener screen;
    Slider slider;
    slider.SetRect(Gadget::Rect{100, 100, 210, 20});
    slider.mListener = &screen;
    screen.AddChild(&slider);
    app.mGadgets.Add(&screen);

    // The thumb (10 wide) sits at x 100..110; a press on the track beside it
    // moves nothing.
    app.Move(200, 110);
    app.Press(200, 110);
    app.Move(250, 110);
    app.Release(250, 110);
    app.Tick();
    EXPECT_EQ(slider.mValue, 0.0f);
    EXPECT_TRUE(screen.mFrom.empty());

    struct Step {
        int x;
        float value;
    };
    // The drag takes the thumb where it starts, 3 pixels from the press.
    app.Move(104, 110);
    app.Press(104, 110);
    app.Move(107, 110);
    app.Tick();
    EXPECT_TRUE(slider.mSliderDragging);
    // The thumb's left edge can travel 210 - 10 = 200 pixels. The drag began at 107 with the thumb
    // at 100, so the pointer stays 7 pixels in: 207 puts the edge at 200, and (200 - 100) / 200 =
    // 0.5. 900 and -50 are held to the ends.
    for (const Step& s : {Step{207, 0.5f}, Step{900, 1.0f}, Step{-50, 0.0f}, Step{307, 1.0f}}) {
        app.Move(s.x, 110);
        app.Tick();
        EXPECT_FLOAT_EQ(slider.mValue, s.value) << s.x;
    }
    app.Move(307, 300);  // the same x again: still a change report
    app.Release(307, 300);
    app.Tick();
    // Matches the six moves made after the press, one of them to an unchanged x, so reports do not
    // depend on the value changing.
    EXPECT_EQ(screen.mFrom.size(), 6u);
    EXPECT_FALSE(slider.mSliderDragging);
    // The slider is declared after the screen and is destroyed first, so it is taken out while
    // both still exist.
    screen.RemoveChild(&slider);
}

TEST(Controls, HyperlinkNotifiesOrOpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Stands in for the real opener, so the test records addresses and opens nothing.
    Shell::SetOpener([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    TestApp app;
    Listener screen;
    Hyperlink link;
    link.SetRect(Gadget::Rect{10, 10, 100, 20});
    screen.AddChild(&link);
    app.mGadgets.Add(&screen);

    link.mAddress = "https://example.com/glorb";
    app.Click(20, 20);
    app.Tick();
    link.mAddress = "file:///etc/passwd";
    app.Click(20, 20);
    app.Tick();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/glorb"});

    // With a listener set, the click is reported to it and the list of opened addresses keeps its
    // single entry.
    link.mListener = &screen;
    app.Click(20, 20);
    app.Tick();
    EXPECT_EQ(screen.mFrom, std::vector<Object*>{&link});
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(link.mClip);
    // The opener holds a reference to the local list and must be cleared before that list is
    // destroyed.
    Shell::SetOpener(nullptr);
    screen.RemoveChild(&link);
}

}  // namespace
