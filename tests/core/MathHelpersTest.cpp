/*
 * Checks the power-of-two, angle and distance helpers, with exact comparison where the precise
 * float matters and tolerances where sine and cosine round.
 */
#include "core/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Random.h"

using namespace MathHelpers;

TEST(MathHelpersTest, PowersOfTwo) {
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_FALSE(IsPowerOfTwo(-8));
    EXPECT_TRUE(IsPowerOfTwo(1));
    EXPECT_TRUE(IsPowerOfTwo(1024));
    EXPECT_FALSE(IsPowerOfTwo(1023));
    // Inputs below 1 give 1, the smallest power of two.
    EXPECT_EQ(NextPowerOfTwo(-3), 1);
    EXPECT_EQ(NextPowerOfTwo(1), 1);
    EXPECT_EQ(NextPowerOfTwo(3), 4);
    EXPECT_EQ(NextPowerOfTwo(256), 256);
    EXPECT_EQ(NextPowerOfTwo(257), 512);
}

TEST(MathHelpersTest, PiIsOneStepBelowTheNearestFloat) {
    EXPECT_EQ(kPi, std::nextafter(static_cast<float>(M_PI), 0.0f));
}

TEST(MathHelpersTest, AnglesPointUpAndClockwise) {
    // The y axis points down, so 0 degrees is (0, -1) and 90 degrees is (1, 0).
    Vector2 up = AngleToVector(0);
    EXPECT_FLOAT_EQ(up.x, 0.0f);
    EXPECT_FLOAT_EQ(up.y, -1.0f);
    Vector2 right = AngleToVector(90);
    EXPECT_NEAR(right.x, 1.0f, 1e-6);
    EXPECT_NEAR(right.y, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(Distance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(DistanceSquared(1, 1, 4, 5), 25.0f);
}

TEST(MathHelpersTest, RandomDirectionUsesTheGivenGenerator) {
    // Equal seeds give equal sequences, so this proves that a direction takes one Float(360) draw
    // from the generator passed in.
    Random a(7), b(7);
    Vector2 v = RandomDirection(&a);
    Vector2 expected = AngleToVector(b.Float(360.0f));
    EXPECT_EQ(v.x, expected.x);
    EXPECT_EQ(v.y, expected.y);
    EXPECT_NEAR(std::hypot(v.x, v.y), 1.0f, 1e-5);
}
