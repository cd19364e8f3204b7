// Screens walked with keys and a pad through the application's event
// records: the layer keys talk to, focus moves in screen order, Accept and
// Back, sliders, and a playing gadget under a menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GadgetTestSupport.h"
#include "gadgets/Button.h"
#include "gadgets/FocusNavigator.h"
#include "gadgets/Slider.h"
#include "input/ActionMap.h"

namespace {

namespace K = ActionMap::Keys;

// A screen of three buttons in a column and a slider; the middle one is
// where it starts, the last is its way back.
class Menu : public Gadget {
public:
    Menu() {
        SetFullScreen();
        for (int i = 0; i < 3; ++i) {
            buttons[i].SetRect(Rect{100, 100 + 60.0f * i, 80, 40});
            buttons[i].SetListener(this, true);
        }
        slider.SetRect(Rect{100, 300, 200, 20});
        slider.mListener = this;
        AddChild(&slider);
    }
    void Notify(Object* sender) override { heard.push_back(sender); }
    void FocusOrder(std::vector<Gadget*>& out) override { out = {&buttons[0], &buttons[1], &buttons[2], &slider}; }
    Gadget* DefaultFocus() override { return &buttons[1]; }
    bool GoBack() override { return buttons[2].Activate(); }

    Button buttons[3];
    Slider slider;
    std::vector<Object*> heard;
};

// Plays: writes down the actions it gets.
class Player : public Gadget {
public:
    Player() { SetFullScreen(); }
    bool TakesPlayActions() const override { return true; }
    void OnAction(PlayerAction action, bool down) override {
        actions.push_back(std::string(ActionMap::Name(action)) + (down ? " down" : " up"));
    }
    void OnSlideLean(float lean) override { leans.push_back(lean); }
    std::vector<std::string> actions;
    std::vector<float> leans;
};

struct Fixture {
    Fixture() { app.mGadgets.Add(&menu); }
    void Key(uint32_t vk) {
        app.Send(Msg::KeyDown, 0, 0, vk);
        app.Send(Msg::KeyUp, 0, 0, vk);
        app.Tick();
    }
    void Pad(PadButton b, bool down) {
        app.WindowProc(0, down ? Msg::PadButtonDown : Msg::PadButtonUp, static_cast<uint32_t>(b), 0);
        app.Tick();
    }
    Gadget* Focused() { return app.Navigator().Focused(&menu); }
    TestApp app;
    Menu menu;
};

}  // namespace

TEST(FocusNavigator, KeysWalkTheScreenInOrderAndWrapAround) {
    Fixture f;
    EXPECT_FALSE(f.app.Navigator().Showing()) << "nothing shows before a key";
    f.Key(K::kDown);  // the first key only shows where the focus stands
    EXPECT_TRUE(f.app.Navigator().Showing());
    EXPECT_EQ(f.Focused(), &f.menu.buttons[1]);
    // Left and right move the focus where the focused gadget has no use for them.
    const std::vector<std::pair<uint32_t, Gadget*>> walk = {
        {K::kDown, &f.menu.buttons[2]}, {K::kTab, &f.menu.slider},  {K::kDown, &f.menu.buttons[0]},
        {K::kUp, &f.menu.slider},       {K::kUp, &f.menu.buttons[2]}, {K::kLeft, &f.menu.buttons[1]},
        {K::kRight, &f.menu.buttons[2]},
    };
    for (const auto& [key, want] : walk) {
        f.Key(key);
        EXPECT_EQ(f.Focused(), want) << "after key " << key;
    }
    EXPECT_TRUE(f.menu.heard.empty());
}

TEST(FocusNavigator, AcceptActivatesBackTakesTheWayBackAndDisabledOrHiddenGadgetsAreSkipped) {
    Fixture f;
    f.Key(K::kReturn);
    ASSERT_EQ(f.menu.heard.size(), 1u) << "Return acts at once on the screen's starting point";
    EXPECT_EQ(f.menu.heard[0], &f.menu.buttons[1]);
    f.Key(K::kEscape);
    ASSERT_EQ(f.menu.heard.size(), 2u);
    EXPECT_EQ(f.menu.heard[1], &f.menu.buttons[2]);

    f.menu.buttons[2].mDisabled = true;
    f.menu.slider.mHidden = true;
    f.Key(K::kDown);
    EXPECT_EQ(f.Focused(), &f.menu.buttons[0]) << "past the disabled button and the hidden slider";
    f.Pad(PadButton::kA, true);
    f.Pad(PadButton::kA, false);
    ASSERT_EQ(f.menu.heard.size(), 3u);
    EXPECT_EQ(f.menu.heard[2], &f.menu.buttons[0]);
}

TEST(FocusNavigator, SlidersMoveWithLeftAndRightAndThePadWalksLikeTheKeys) {
    Fixture f;
    f.menu.slider.mValue = 0.5f;
    f.Pad(PadButton::kDpadUp, true);  // shows
    f.Pad(PadButton::kDpadUp, true);
    f.Pad(PadButton::kDpadUp, true);
    ASSERT_EQ(f.Focused(), &f.menu.slider);
    f.Pad(PadButton::kDpadRight, true);
    EXPECT_NEAR(f.menu.slider.mValue, 0.6f, 1e-5);
    for (int i = 0; i < 8; ++i) f.Key(K::kRight);
    EXPECT_FLOAT_EQ(f.menu.slider.mValue, 1.0f) << "kept at its end";
    EXPECT_EQ(f.Focused(), &f.menu.slider) << "the slider keeps the focus";
    ASSERT_FALSE(f.menu.heard.empty());
    EXPECT_EQ(f.menu.heard.back(), &f.menu.slider);
    // The stick leaning well over is a d-pad step in menus.
    f.app.WindowProc(0, Msg::PadAxisMotion, static_cast<uint32_t>(PadAxis::kLeftY), static_cast<uint16_t>(-30000));
    f.app.Tick();
    EXPECT_EQ(f.Focused(), &f.menu.buttons[2]);
}

TEST(FocusNavigator, APointerMoveHidesTheHighlightAndTheNextKeyOnlyShowsIt) {
    Fixture f;
    f.Key(K::kDown);
    ASSERT_TRUE(f.app.Navigator().Showing());
    f.app.Move(10, 10);
    f.app.Tick();
    EXPECT_FALSE(f.app.Navigator().Showing());
    f.Key(K::kReturn);
    EXPECT_TRUE(f.app.Navigator().Showing());
    EXPECT_TRUE(f.menu.heard.empty()) << "after the mouse, a stray Return only shows what it would choose";
    f.Key(K::kDown);
    EXPECT_EQ(f.Focused(), &f.menu.buttons[2]);
    f.Key(K::kReturn);
    ASSERT_EQ(f.menu.heard.size(), 1u);
    EXPECT_EQ(f.menu.heard[0], &f.menu.buttons[2]);
}

TEST(FocusNavigator, APlayingGadgetGetsPlayActionsOnlyWhileNoMenuLiesOverIt) {
    TestApp app;
    Player player;
    app.mGadgets.Add(&player);
    EXPECT_EQ(FocusNavigator::FindLayer(app.mGadgets), &player);
    app.WindowProc(0, Msg::PadButtonDown, static_cast<uint32_t>(PadButton::kA), 0);
    app.WindowProc(0, Msg::PadButtonUp, static_cast<uint32_t>(PadButton::kA), 0);
    app.WindowProc(0, Msg::PadButtonDown, static_cast<uint32_t>(PadButton::kStart), 0);
    app.WindowProc(0, Msg::PadAxisMotion, static_cast<uint32_t>(PadAxis::kLeftX), static_cast<uint16_t>(16384));
    app.Tick();
    EXPECT_EQ(player.actions, (std::vector<std::string>{"fire down", "fire up", "menu down"}))
        << "the stick's lean slides; it makes no d-pad steps in play";
    ASSERT_EQ(player.leans.size(), 1u);
    EXPECT_NEAR(player.leans[0], 0.5f, 1e-3);

    // A menu over it, as the in-game menu lies over the board.
    Menu menu;
    player.AddChild(&menu);
    EXPECT_EQ(FocusNavigator::FindLayer(app.mGadgets), &menu);
    app.WindowProc(0, Msg::PadButtonDown, static_cast<uint32_t>(PadButton::kA), 0);
    app.Tick();
    EXPECT_EQ(player.actions.size(), 3u);
    ASSERT_EQ(menu.heard.size(), 1u);
    EXPECT_EQ(menu.heard[0], &menu.buttons[1]);
    player.RemoveChild(&menu);

    // Pulled out: what the pad held is let go.
    app.WindowProc(0, Msg::PadRemoved, 0, 0);
    app.Tick();
    EXPECT_EQ(player.leans.back(), 0.0f);
}
