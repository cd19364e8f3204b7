#pragma once

#include <vector>

#include "graphics/Color.h"

// A looping sequence of colours: each key holds its colour at its start and
// blends linearly into the next key's; the last key blends back into the
// first at the end of the loop.
class ColorRamp {
public:
    // A key of this colour lasting |duration|; nothing for |duration| <= 0.05.
    void AddKey(float r, float g, float b, float a, float duration);
    // The colour at time t (|t| wrapped into the loop); opaque black without keys.
    Color ColorAt(float t) const;
    void Clear();
    float Length() const { return mLength; }
    int KeyCount() const { return static_cast<int>(mKeys.size()); }

private:
    struct Key {
        float start;
        float r, g, b, a;
    };
    std::vector<Key> mKeys;  // oldest first
    float mLength = 0.0f;
};
