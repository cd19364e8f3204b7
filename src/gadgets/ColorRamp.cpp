/*
 * Stores each key with its start time and finds a colour by wrapping the time and blending between
 * two neighbouring keys.
 */
#include "gadgets/ColorRamp.h"

#include <cmath>

void ColorRamp::AddKey(float r, float g, float b, float a, float duration) {
    const float d = std::fabs(duration);
    if (d <= 0.05f) return;
    mKeys.push_back(Key{mLength, r, g, b, a});
    mLength += d;
}

Color ColorRamp::ColorAt(float t) const {
    if (mKeys.empty() || mLength <= 0.0f) return Color(0, 0, 0, 1);
    const float u = std::fmod(std::fabs(t), mLength);
    size_t k = 0;
    for (size_t i = mKeys.size(); i-- > 0;)
        if (mKeys[i].start <= u) {
            k = i;
            break;
        }
    const Key& from = mKeys[k];
    const Key& to = k + 1 < mKeys.size() ? mKeys[k + 1] : mKeys.front();
    const float end = k + 1 < mKeys.size() ? to.start : mLength;
    // The weight is the share of the earlier key. With durations 2 and 3, t = 6 wraps to 1 and
    // gives (2 - 1) / 2 = 0.5.
    const float w = end > from.start ? (end - u) / (end - from.start) : 1.0f;
    return Color(w * from.r + (1 - w) * to.r, w * from.g + (1 - w) * to.g, w * from.b + (1 - w) * to.b,
                 w * from.a + (1 - w) * to.a);
}

void ColorRamp::Clear() {
    mKeys.clear();
    mLength = 0.0f;
}
