/*
 * Pins down what Random yields for a fixed seed. Exact sequences come first, for raw draws and
 * then for bounded integers; after them come the limits of each range over thousands of draws, and
 * last the promise that equal seeds give equal sequences. The seeds are constants, so a failure
 * repeats on the next run.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <vector>

// Reference values from an independent implementation of the generator.
TEST(RandomTest, SequenceMatchesTheGenerator) {
    Random r(12345);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(r.Next());
    EXPECT_EQ(got, (std::vector<int>{9518999, 8058464, 800248, 8858713, 9658962, 1740460}));
    Random negative(-7);  // only the low 30 bits of the seed count
    EXPECT_EQ(negative.Next(), 16707246);
    EXPECT_EQ(negative.Next(), 16664003);
}

TEST(RandomTest, IntFollowsThePowerOfTwoMaskAndSign) {
    Random r(2024);
    std::vector<int> positive, negative;
    for (int i = 0; i < 8; ++i) positive.push_back(r.Int(10));
    for (int i = 0; i < 8; ++i) negative.push_back(r.Int(-5));
    EXPECT_EQ(positive, (std::vector<int>{2, 1, 3, 4, 1, 0, 6, 0}));
    EXPECT_EQ(negative, (std::vector<int>{-1, 0, -2, 1, -2, -1, 2, 0}));
}

TEST(RandomTest, Ranges) {
    Random r(99);
    bool sawNegative = false;
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(r.Int(1), 0);
        EXPECT_EQ(r.Int(0), 0);
        int v = r.Int(-5);
        EXPECT_GE(v, -4);
        EXPECT_LE(v, 4);
        // One draw may well be zero or positive, so the sign is gathered over all rounds and
        // checked after the loop.
        sawNegative |= v < 0;
        int w = r.Int(7, true);
        EXPECT_GT(w, -7);
        EXPECT_LT(w, 7);
        float f = r.Fraction();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
        float g = r.Float(3.0f, true);
        EXPECT_LE(g, 3.0f);
        EXPECT_GE(g, -3.0f);
    }
    EXPECT_TRUE(sawNegative);
}

TEST(RandomTest, FractionCanReachExactlyOne) {
    Random r(1);
    bool one = false;
    for (int i = 0; i < 2000000 && !one; ++i) one = r.Fraction() == 1.0f;
    EXPECT_TRUE(one);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(31337), b(31337);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Int(1000, true), b.Int(1000, true));
    // By now a has been drawn from many times; matching a fresh generator shows that the earlier
    // draws do not reach past Seed.
    a.Seed(5);
    Random c(5);
    EXPECT_EQ(a.Next(), c.Next());
}
