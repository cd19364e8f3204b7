// The controller's axes read as buttons: triggers past half way, the stick
// leaning well over as a d-pad step, with room between press and release so
// a trembling finger does not press twice.
#include <gtest/gtest.h>

#include <vector>

#include "input/ActionMap.h"
#include "input/PadAxes.h"

namespace {
struct Step {
    PadAxis axis;
    float value;
    std::vector<PadAxes::Edge> edges;
};

bool Same(const std::vector<PadAxes::Edge>& a, const std::vector<PadAxes::Edge>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].button != b[i].button || a[i].down != b[i].down || a[i].fromStick != b[i].fromStick) return false;
    return true;
}
}  // namespace

TEST(PadAxes, TriggersAndTheStickBecomeButtonsWithRoomBetweenPressAndRelease) {
    using B = PadButton;
    using X = PadAxis;
    const std::vector<Step> steps = {
        {X::kRightTrigger, 0.3f, {}},
        {X::kRightTrigger, 0.6f, {{B::kRightTrigger, true, false}}},
        {X::kRightTrigger, 0.45f, {}},  // between the two: still held
        {X::kRightTrigger, 0.7f, {}},
        {X::kRightTrigger, 0.2f, {{B::kRightTrigger, false, false}}},
        {X::kLeftX, -0.4f, {}},
        {X::kLeftX, -0.8f, {{B::kDpadLeft, true, true}}},
        {X::kLeftX, -0.4f, {}},
        // Straight across: the left lets go before the right presses.
        {X::kLeftX, 0.9f, {{B::kDpadLeft, false, true}, {B::kDpadRight, true, true}}},
        {X::kLeftX, 0.1f, {{B::kDpadRight, false, true}}},
        {X::kLeftY, 0.9f, {{B::kDpadDown, true, true}}},  // down is positive
        {X::kLeftY, -0.9f, {{B::kDpadDown, false, true}, {B::kDpadUp, true, true}}},
        {X::kRightX, 1.0f, {}},  // the right stick means nothing
    };
    PadAxes axes;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Same(axes.Set(steps[i].axis, steps[i].value), steps[i].edges));
        EXPECT_FLOAT_EQ(axes.Value(steps[i].axis), steps[i].value);
    }
    // A pad pulled out lets go of what its axes held.
    EXPECT_TRUE(Same(axes.Reset(), {{B::kDpadUp, false, true}}));
    EXPECT_FLOAT_EQ(axes.Value(X::kLeftY), 0.0f);
}

TEST(ActionMap, EachKeyOrButtonMeansOneThingAndEveryPlayActionHasAKeyAndAButton) {
    const auto& table = ActionMap::Table();
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            EXPECT_FALSE(table[i].device == table[j].device && table[i].code == table[j].code)
                << table[i].label << " is bound twice";
    for (PlayerAction action : {PlayerAction::kSlideLeft, PlayerAction::kSlideRight, PlayerAction::kFire,
                                PlayerAction::kSwap, PlayerAction::kPause, PlayerAction::kMenu}) {
        bool key = false, pad = false;
        for (const auto& b : table) {
            if (b.play != action) continue;
            (b.device == ActionMap::Device::kKey ? key : pad) = true;
        }
        EXPECT_TRUE(key) << ActionMap::Name(action);
        // Pause and the menu share the pad's Start (the menu pauses).
        if (action != PlayerAction::kPause) {
            EXPECT_TRUE(pad) << ActionMap::Name(action);
        }
    }
    for (PlayerAction action : {PlayerAction::kUp, PlayerAction::kDown, PlayerAction::kLeft, PlayerAction::kRight,
                                PlayerAction::kAccept, PlayerAction::kBack}) {
        bool key = false, pad = false;
        for (const auto& b : table) {
            if (b.menu != action) continue;
            (b.device == ActionMap::Device::kKey ? key : pad) = true;
        }
        EXPECT_TRUE(key && pad) << ActionMap::Name(action);
    }
    // Unbound codes mean nothing.
    EXPECT_EQ(ActionMap::ForKey(0x5A, ActionContext::kPlay), PlayerAction::kNone);
    EXPECT_EQ(ActionMap::ForPad(PadButton::kY, ActionContext::kMenu), PlayerAction::kNone);
}
