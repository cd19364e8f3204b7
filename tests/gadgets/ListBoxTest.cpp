// Scroll bars, the scrolling view's bars and offset, and the list box's
// selection and scrolling, driven through the application where input matters.
#include <gtest/gtest.h>

#include <cmath>

#include "GadgetTestSupport.h"
#include "TestFont.h"
#include "gadgets/ListBox.h"
#include "gadgets/Scrollbar.h"
#include "gadgets/ScrollerGadget.h"

namespace {

// A full-screen screen holding one control.
class Holder : public Gadget {
public:
    Holder(TestApp& app, Gadget& control) : mApp(app), mControl(control) {
        SetFullScreen();
        AddChild(&control);
        app.mGadgets.Add(this);
    }
    ~Holder() override {
        RemoveChild(&mControl);
        mApp.mGadgets.Remove(this);
    }
    TestApp& mApp;
    Gadget& mControl;
};

TEST(Scrollbar, OrientationAndPartsFollowTheShape) {
    Scrollbar vertical;
    vertical.SetRect(Gadget::Rect{0, 0, 20, 200});
    EXPECT_TRUE(vertical.mVertical);
    EXPECT_FALSE(vertical.mHorizontal);
    EXPECT_EQ(vertical.mBackArrow.mRect, (Gadget::Rect{0, 0, 20, 20}));
    EXPECT_EQ(vertical.mForwardArrow.mRect, (Gadget::Rect{0, 180, 20, 20}));
    // Track: 200 - 2 arrows - the 100-pixel thumb.
    EXPECT_FLOAT_EQ(vertical.mTrackLength, 60);
    vertical.SetPosition(0.5f);
    EXPECT_EQ(vertical.mBackPage.mRect, (Gadget::Rect{0, 20, 20, 30}));
    EXPECT_EQ(vertical.mForwardPage.mRect, (Gadget::Rect{0, 150, 20, 30}));
    vertical.SetPosition(3);
    EXPECT_EQ(vertical.Position(), 1);
    vertical.SetPosition(-1);
    EXPECT_EQ(vertical.Position(), 0);

    Scrollbar horizontal;
    horizontal.SetRect(Gadget::Rect{0, 0, 300, 16});
    EXPECT_TRUE(horizontal.mHorizontal);
    EXPECT_EQ(horizontal.mForwardArrow.mRect, (Gadget::Rect{284, 0, 16, 16}));

    Scrollbar square;
    square.SetRect(Gadget::Rect{0, 0, 200, 200});
    EXPECT_FALSE(square.mHorizontal);
    EXPECT_FALSE(square.mVertical);
    square.OnDragStart(100, 150);
    square.OnDrag(100, 190);
    EXPECT_EQ(square.Position(), 0) << "a square bar's thumb never moves";
}

TEST(Scrollbar, HeldArrowRepeatsAfterFiftyUpdatesAndPagesStepByTheThumb) {
    TestApp app;
    Scrollbar bar;
    // Track 400 - 2 arrows - the thumb = 260 pixels; one arrow step is one of them.
    bar.SetRect(Gadget::Rect{100, 100, 20, 400});
    Holder holder(app, bar);
    const float step = 1.0f / 260;
    // The forward arrow held for 100 updates, the press's own included: one
    // step at the press and one in every update from the 50th on.
    app.Move(110, 490);
    app.Press(110, 490);
    for (int i = 0; i < 100; ++i) app.Tick();
    EXPECT_NEAR(bar.Position(), 52 * step, 1e-4);
    app.Release(110, 490);
    for (int i = 0; i < 60; ++i) app.Tick();
    EXPECT_NEAR(bar.Position(), 52 * step, 1e-4) << "nothing repeats once released";

    // A click on the back page area moves by a page: thumb length / track length.
    bar.SetPosition(1);
    app.Click(110, 125);
    app.Tick();
    EXPECT_NEAR(bar.Position(), 1 - 100 * step, 1e-4);
}

TEST(Scrollbar, DraggingTheThumb) {
    TestApp app;
    Scrollbar bar;
    bar.SetRect(Gadget::Rect{100, 100, 20, 400});
    Holder holder(app, bar);
    // The thumb covers rows 20..120 of the bar at position 0. The drag starts
    // once the pointer has moved more than 2 pixels; the thumb keeps its
    // distance to the pointer from there.
    app.Move(110, 130);
    app.Press(110, 130);
    app.Tick();
    EXPECT_TRUE(bar.mThumbPressed);
    app.Move(110, 133);
    app.Move(110, 160);
    app.Tick();
    EXPECT_NEAR(bar.Position(), (160.0f - 133) / 260, 1e-4);
    app.Move(110, 700);
    app.Tick();
    EXPECT_EQ(bar.Position(), 1) << "dragged past the end";
    app.Release(110, 700);
    app.Tick();
    EXPECT_FALSE(bar.mThumbPressed);
}

TEST(ScrollerGadget, BarsAppearWhenTheContentDoesNotFit) {
    struct Case {
        float width, height;
        bool vertical, horizontal;
    };
    // A 200 x 100 view with 25-pixel bars.
    const Case cases[] = {
        {200, 100, false, false},  // exactly the view's size
        {200, 101, true, true},    // one pixel taller: the vertical bar takes width the content needs
        {175, 101, true, false},   // ... unless the content fits beside it
        {201, 50, false, true},   {201, 76, true, true},  // the horizontal bar leaves 75 rows
    };
    for (const Case& c : cases) {
        ScrollerGadget view;
        view.SetRect(Gadget::Rect{0, 0, 200, 100});
        view.SetContentSize(c.width, c.height);
        EXPECT_EQ(view.VerticalShown(), c.vertical) << c.width << " x " << c.height;
        EXPECT_EQ(view.HorizontalShown(), c.horizontal) << c.width << " x " << c.height;
        if (c.vertical && c.horizontal) {
            EXPECT_EQ(view.mVerticalBar.mRect, (Gadget::Rect{175, 0, 25, 75}));
            EXPECT_EQ(view.mHorizontalBar.mRect, (Gadget::Rect{0, 75, 175, 25}));
            EXPECT_EQ(view.mCorner.mRect, (Gadget::Rect{175, 75, 25, 25}));
        } else if (c.vertical) {
            EXPECT_EQ(view.mVerticalBar.mRect, (Gadget::Rect{175, 0, 25, 100}));
        }
    }
    // The offset: the hidden part times the bar's position.
    ScrollerGadget view;
    view.SetRect(Gadget::Rect{0, 0, 200, 100});
    view.SetContentSize(100, 300);
    view.mVerticalBar.SetPosition(0.5f);
    EXPECT_FLOAT_EQ(view.ScrollY(), 100);
    EXPECT_FLOAT_EQ(view.ScrollX(), 0);
}

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.Loaded());
        list.mFont = font.Get();
        // Five 10-pixel lines fit exactly.
        list.SetRect(Gadget::Rect{100, 100, 200, 50});
    }
    TestApp app;
    TestFont font;
    ListBox list;
};

TEST_F(ListBoxTest, AddingSelectsTheNewLineAndScrollsToTheBottom) {
    for (const char* name : {"Ann", "Bob", "Cid", "Dee", "Eve"}) list.AddItem(name);
    EXPECT_EQ(list.Selected(), 4);
    EXPECT_FALSE(list.VerticalShown()) << "five lines fit";
    list.AddItem("Fay");
    EXPECT_EQ(list.Selected(), 5);
    EXPECT_TRUE(list.VerticalShown());
    EXPECT_EQ(list.mVerticalBar.Position(), 1);
    EXPECT_FLOAT_EQ(list.ScrollY(), 10);

    // Removing scrolls to the top and keeps the selection in the list.
    list.RemoveItem(5);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Selected(), 4);
    EXPECT_EQ(list.mVerticalBar.Position(), 0);
    list.RemoveItem(7);
    list.RemoveItem(-1);
    EXPECT_EQ(list.Count(), 5) << "indices outside the list are ignored";
    list.Select(1);
    list.RemoveItem(0);
    EXPECT_EQ(list.Selected(), 1) << "a selection still inside the list stays";
    while (list.Count() > 0) list.RemoveItem(0);
    EXPECT_EQ(list.Selected(), 0);
}

TEST_F(ListBoxTest, PressSelectsTheNearestLineInContentCoordinates) {
    // Twenty lines fit; twenty-five are 50 rows too many.
    list.SetRect(Gadget::Rect{100, 100, 200, 200});
    Holder holder(app, list);
    for (int i = 0; i < 25; ++i) list.AddItem("Line" + std::to_string(i));
    ASSERT_FLOAT_EQ(list.ScrollY(), 50);
    struct Case {
        int screenY;
        int selected;
    };
    // Line i's middle is at content y 10 i + 5; content y = screen y - 100 + 50.
    const Case cases[] = {{100, 4} /* between 4 and 5: the upper */, {104, 5}, {111, 6}, {299, 24}};
    for (const Case& c : cases) {
        app.Click(150, c.screenY);
        app.Tick();
        EXPECT_EQ(list.Selected(), c.selected) << c.screenY;
    }
    // After scrolling back to the top the same screen row is another line.
    list.mVerticalBar.SetPosition(0);
    app.Click(150, 100);
    app.Tick();
    EXPECT_EQ(list.Selected(), 0);
    // A press on the bar's forward arrow scrolls instead of selecting.
    app.Click(290, 290);
    app.Tick();
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_NEAR(list.mVerticalBar.Position(), 1.0f / 50, 1e-4);
}

}  // namespace

TEST_F(ListBoxTest, LeftAndRightWithTheKeyFocusStepTheSelectionWithinTheList) {
    EXPECT_FALSE(list.Nudge(1)) << "an empty list leaves the keys to the focus";
    for (const char* name : {"Ann", "Bob", "Cid"}) list.AddItem(name);
    const std::pair<int, int> steps[] = {{-1, 1}, {-1, 0}, {-1, 0}, {1, 1}, {1, 2}, {1, 2}};
    for (const auto& [dir, selected] : steps) {
        EXPECT_TRUE(list.Nudge(dir));
        EXPECT_EQ(list.Selected(), selected);
    }
}
