/*
 * Turns axis values into button presses and releases. Set stores the clamped value, works out the
 * new held state from the remembered one and reports only the difference. Reset sends zeros
 * through Set, so whatever was held comes out as ordinary releases.
 */
#include "input/PadAxes.h"

#include <algorithm>
#include <cmath>

namespace {
// Hysteresis for a button made from an axis: true while held.
bool Held(bool was, float magnitude) {
    // Between the two thresholds the old state stands: 0.4 keeps a held button down but does not
    // press a free one.
    return was ? magnitude > PadAxes::kReleaseAt : magnitude >= PadAxes::kPressAt;
}

// A stick direction: -1, 0 or 1 with the same hysteresis.
int Lean(int was, float value) {
    // Multiplying by the old direction makes a lean to that side positive: with was at -1, a value
    // of -0.4 becomes 0.4 and still holds. A jump to the other side turns negative and is judged
    // afresh below.
    if (was != 0 && Held(true, value * static_cast<float>(was))) return was;
    if (value >= PadAxes::kPressAt) return 1;
    if (value <= -PadAxes::kPressAt) return -1;
    return 0;
}

void StickEdges(int was, int now, PadButton negative, PadButton positive, std::vector<PadAxes::Edge>& out) {
    if (was == now) return;
    // The release goes first, so a jump from left to right never has both directions down.
    if (was != 0) out.push_back({was < 0 ? negative : positive, false, true});
    if (now != 0) out.push_back({now < 0 ? negative : positive, true, true});
}
}  // namespace

std::vector<PadAxes::Edge> PadAxes::Set(PadAxis axis, float value) {
    std::vector<Edge> edges;
    const auto index = static_cast<size_t>(axis);
    if (index >= mValue.size()) return edges;
    value = std::clamp(value, -1.0f, 1.0f);
    mValue[index] = value;
    switch (axis) {
        case PadAxis::kRightTrigger: {
            const bool now = Held(mRightTrigger, value);
            if (now != mRightTrigger) edges.push_back({PadButton::kRightTrigger, now, false});
            mRightTrigger = now;
            break;
        }
        case PadAxis::kLeftTrigger: {
            const bool now = Held(mLeftTrigger, value);
            if (now != mLeftTrigger) edges.push_back({PadButton::kLeftTrigger, now, false});
            mLeftTrigger = now;
            break;
        }
        case PadAxis::kLeftX: {
            const int now = Lean(mStickX, value);
            StickEdges(mStickX, now, PadButton::kDpadLeft, PadButton::kDpadRight, edges);
            mStickX = now;
            break;
        }
        case PadAxis::kLeftY: {
            // Down is positive on the controller's stick.
            const int now = Lean(mStickY, value);
            StickEdges(mStickY, now, PadButton::kDpadUp, PadButton::kDpadDown, edges);
            mStickY = now;
            break;
        }
        default:
            break;
    }
    return edges;
}

float PadAxes::Value(PadAxis axis) const {
    const auto index = static_cast<size_t>(axis);
    return index < mValue.size() ? mValue[index] : 0.0f;
}

std::vector<PadAxes::Edge> PadAxes::Reset() {
    std::vector<Edge> edges;
    for (PadAxis axis : {PadAxis::kLeftX, PadAxis::kLeftY, PadAxis::kLeftTrigger, PadAxis::kRightTrigger}) {
        std::vector<Edge> more = Set(axis, 0.0f);
        edges.insert(edges.end(), more.begin(), more.end());
    }
    // The right stick makes no edges and is not in the loop, so its values are cleared here.
    mValue.fill(0.0f);
    return edges;
}
