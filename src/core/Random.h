#pragma once

#include <cstdint>

// The program's one random generator: an additive lagged-Fibonacci
// generator over 55 words of 30 bits. The same seed always gives the same
// sequence, which recorded scripts and tests rely on.
class Random {
public:
    Random();  // seeded with 0
    explicit Random(int32_t seed);

    // The process-wide generator, seeded from the millisecond clock at start.
    static Random& Shared();

    void Seed(int32_t seed);
    // 0..16777215.
    int32_t Next();
    // 0..|n|-1; 0 for n == 0. With n < 0 or allowNegative the result is
    // negated on a further coin toss.
    int32_t Int(int32_t n, bool allowNegative = false);
    // 0..1 inclusive in steps of 0.00001; negated on a coin toss when allowed.
    float Fraction(bool allowNegative = false);
    // Fraction() * max; negated on a coin toss when allowed.
    float Float(float max, bool allowNegative = false);

private:
    int32_t mJ = 0;
    int32_t mK = 31;
    uint32_t mState[55] = {};
};
