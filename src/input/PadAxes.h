#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "input/PlayerAction.h"

// The controller's axes as the game reads them: the triggers become
// buttons (pressed past half way, let go below a third, so a trembling
// finger does not fire twice), and the left stick leaning well over becomes
// a d-pad press for walking menus. The analogue lean of the left stick
// itself slides the launcher (LauncherDrive).
//
// Plain value type, main thread only.
class PadAxes {
public:
    struct Edge {
        PadButton button;
        bool down;
        bool fromStick;  // a menu step made from the stick, not a real button
    };

    static constexpr float kPressAt = 0.5f, kReleaseAt = 0.33f;

    // Records the axis' new value (-1 to 1) and answers the button edges it made.
    std::vector<Edge> Set(PadAxis axis, float value);
    float Value(PadAxis axis) const;
    // Everything back to rest (the pad went away); the edges of what was held.
    std::vector<Edge> Reset();

private:
    std::array<float, static_cast<std::size_t>(PadAxis::kCount)> mValue{};
    // Buttons the axes hold down now: the two triggers and the stick's four directions.
    bool mRightTrigger = false, mLeftTrigger = false;
    int mStickX = 0, mStickY = 0;
};
