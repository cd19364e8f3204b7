// The looping colour ramp behind the high-score row's glow.
#include <gtest/gtest.h>

#include "gadgets/ColorRamp.h"

// Expects a key shorter than the ramp accepts to leave both the key count and the total length as
// they were, so the two one-second keys alone make a loop of 2.
TEST(ColorRamp, KeysAreReachedAtTheirStartAndBlendIntoTheNextThenBackToTheFirst) {
    ColorRamp ramp;
    EXPECT_FLOAT_EQ(ramp.ColorAt(0.3f).a, 1.0f) << "no keys: opaque black";
    ramp.AddKey(1, 0, 0, 1, 1);
    ramp.AddKey(1, 1, 0, 1, 1);
    ramp.AddKey(0, 0, 1, 1, 0.05f);  // too short: ignored
    EXPECT_EQ(ramp.KeyCount(), 2);
    EXPECT_FLOAT_EQ(ramp.Length(), 2.0f);
    struct Case {
        float t, g;
    };
    // Times wrap over the length of 2, so -0.5 reads as 1.5 and 4.25 as 0.25.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{1.5f, 0.5f}, Case{2.0f, 0.0f},
                          Case{-0.5f, 0.5f}, Case{4.25f, 0.25f}})
        EXPECT_NEAR(ramp.ColorAt(c.t).g, c.g, 1e-5f) << c.t;
    // Both kept keys have red 1; had the short key been taken, red would be near 0.3 here.
    EXPECT_FLOAT_EQ(ramp.ColorAt(1.7f).r, 1.0f);
    ramp.Clear();
    EXPECT_EQ(ramp.KeyCount(), 0);
}
