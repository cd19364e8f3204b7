// Launcher motion under key taps, key holds and the pad's stick: the aim's
// position against time (one step per update), and the limits it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/LauncherDrive.h"

namespace {

// Plays scripted inputs into a LauncherDrive and compares the aim with positions worked out from
// the drive's own constants, so retuning the tap step, top speed or ramp length does not break the
// table. Each update applies its inputs first and then takes one Step, which receives the aim and
// returns the new one, held between the two limits here. The drive keeps the pressed keys, the
// ramp and the stick between steps, so one drive must serve a whole case.
constexpr float kLow = 34.0f, kHigh = 706.0f;

struct Input {
    int tick;  // applied before the step of this update
    enum Kind { kPress, kRelease, kStick } kind;
    float value;  // direction for keys, lean for the stick
};

struct Case {
    const char* name;
    float start;
    std::vector<Input> inputs;
    std::vector<std::pair<int, float>> expect;  // (update, aim after it)
};

// Sum of the ramp's paces over the first n held updates.
float Ramp(int n) {
    float sum = 0;
    // Counts from 1, so the first held update already moves by kTopSpeed / kRampTicks; from update
    // kRampTicks on, the pace stays at the top.
    for (int i = 1; i <= n; ++i)
        sum += LauncherDrive::kTopSpeed * std::min(1.0f, static_cast<float>(i) / LauncherDrive::kRampTicks);
    return sum;
}

// Runs the updates from..to, both included. Inputs of one update apply in list order, so a press
// and release listed for update 1 both land before its step and make a tap.
float Drive(LauncherDrive& drive, float aim, const std::vector<Input>& inputs, int from, int to) {
    for (int t = from; t <= to; ++t) {
        for (const Input& in : inputs) {
            if (in.tick != t) continue;
            if (in.kind == Input::kPress) drive.Press(static_cast<int>(in.value));
            else if (in.kind == Input::kRelease) drive.Release(static_cast<int>(in.value));
            else drive.SetStick(in.value);
        }
        aim = drive.Step(aim, kLow, kHigh);
    }
    return aim;
}

}  // namespace

TEST(LauncherDrive, PositionAgainstTimeUnderTapsHoldsAndTheStick) {
    const float tap = LauncherDrive::kTapStep;
    const float top = LauncherDrive::kTopSpeed;
    // Expected values add a tap per fresh press and the ramp per held update. With both keys held,
    // the left press at update 11 pays its own tap and restarts the ramp, so after update 20 the
    // aim is back at 300. A lean of 0.625 gives half pace because it lies midway between 0.25, the
    // dead zone's edge, and 1.
    const std::vector<Case> cases = {
        {"a tap right moves a few pixels and nothing after",
         300,
         {{1, Input::kPress, 1}, {1, Input::kRelease, 1}},
         {{1, 300 + tap}, {60, 300 + tap}}},
        {"a tap left", 300, {{1, Input::kPress, -1}, {1, Input::kRelease, -1}}, {{1, 300 - tap}, {60, 300 - tap}}},
        {"a key repeat of a held key is no second tap",
         300,
         {{1, Input::kPress, 1}, {2, Input::kPress, 1}, {2, Input::kRelease, 1}},
         {{2, 300 + tap + Ramp(1)}}},
        {"a hold speeds up, then slides at the top pace",
         100,
         {{1, Input::kPress, 1}},
         {{10, 100 + tap + Ramp(10)}, {40, 100 + tap + Ramp(40)}, {50, 100 + tap + Ramp(40) + 10 * top}}},
        {"letting go stops at once",
         300,
         {{1, Input::kPress, -1}, {20, Input::kRelease, -1}},
         {{19, 300 - tap - Ramp(19)}, {80, 300 - tap - Ramp(19)}}},
        {"held into the right edge, it stays there", 650, {{1, Input::kPress, 1}}, {{30, kHigh}, {300, kHigh}}},
        {"held into the left edge, it stays there", 60, {{1, Input::kPress, -1}}, {{30, kLow}, {300, kLow}}},
        {"with both held the later press wins",
         300,
         {{1, Input::kPress, 1}, {11, Input::kPress, -1}, {21, Input::kRelease, -1}},
         {{10, 300 + tap + Ramp(10)}, {20, 300 + tap + Ramp(10) - tap - Ramp(10)}}},
        {"a stick inside its dead zone does nothing", 300, {{1, Input::kStick, 0.2f}}, {{50, 300}}},
        {"a stick fully over slides at the top pace", 300, {{1, Input::kStick, 1.0f}}, {{10, 300 + 10 * top}}},
        {"half way past the dead zone, half the pace; centred again, it stops",
         300,
         {{1, Input::kStick, -0.625f}, {11, Input::kStick, 0.0f}},
         {{10, 300 - 5 * top}, {40, 300 - 5 * top}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherDrive drive;
        float aim = c.start;
        int done = 0;
        for (const auto& [tick, want] : c.expect) {
            // Continues at done + 1, so no update is stepped twice and no input is applied again
            // between two checks.
            aim = Drive(drive, aim, c.inputs, done + 1, tick);
            done = tick;
            EXPECT_NEAR(aim, want, 0.01f) << "after update " << tick;
        }
    }
}

TEST(LauncherDrive, AHeldKeyCrossesThePlayfieldInAboutASecondAndAFifth) {
    LauncherDrive drive;
    drive.Press(1);
    float aim = kLow;
    int ticks = 0;
    // The cap of 1000 ends the loop if the aim never arrives.
    while (aim < kHigh && ticks < 1000) {
        aim = drive.Step(aim, kLow, kHigh);
        ++ticks;
    }
    // Updates are 10 ms.
    EXPECT_GE(ticks, 100);
    // 100 to 140 updates are 1.0 to 1.4 seconds for the 672 pixels from kLow to kHigh.
    EXPECT_LE(ticks, 140);
    drive.Release(1);
    EXPECT_FALSE(drive.Active());
}

TEST(LauncherDrive, LettingGoOfEverythingDropsPendingTapsAndTheStick) {
    LauncherDrive drive;
    drive.Press(-1);
    drive.SetStick(0.9f);
    drive.ReleaseAll();
    EXPECT_FALSE(drive.Active());
    // No Step ran between the press and ReleaseAll, so a tap still waiting would move the aim
    // here; it must stay exactly at 300.
    EXPECT_EQ(drive.Step(300, kLow, kHigh), 300);
}
