/*
 * Produces repeatable pseudo-random numbers from a ring of 55 words. Seed fills the ring, Next
 * advances it, and the other draws are built on Next. Each extra draw, such as a coin toss for the
 * sign, shifts all later results, so the number and order of draws are part of the sequence.
 */
#include "core/Random.h"

#include <chrono>

namespace {
constexpr uint32_t kMask = (1u << 30) - 1;
}

Random::Random() { Seed(0); }

Random::Random(int32_t seed) { Seed(seed); }

Random& Random::Shared() {
    static Random shared(static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count()));
    return shared;
}

void Random::Seed(int32_t seed) {
    mState[0] = static_cast<uint32_t>(seed) & kMask;
    // Keeps the ring from being all zeros for seed 0, a state Next could never leave.
    mState[1] = 1;
    for (int i = 2; i < 55; ++i) mState[i] = (mState[i - 2] + mState[i - 1]) & kMask;
    mJ = 0;
    mK = 31;
}

int32_t Random::Next() {
    uint32_t t = (mState[mJ] + mState[mK]) & kMask;
    mState[mJ] = t;
    mJ = mJ == 54 ? 0 : mJ + 1;
    mK = mK == 54 ? 0 : mK + 1;
    return static_cast<int32_t>(t >> 6);
}

int32_t Random::Int(int32_t n, bool allowNegative) {
    if (n == 0) return 0;
    // |INT32_MIN| does not fit; the generator only gives 24 bits anyway.
    int64_t m = n < 0 ? -static_cast<int64_t>(n) : n;
    int64_t p = 2;
    while (p < m) p <<= 1;
    // With n = 6, p is 8, so a drawn 15 is masked to 7 and reduced to 1.
    int64_t r = (static_cast<int64_t>(Next()) & (p - 1)) % m;
    if ((n < 0 || allowNegative) && Int(2, false) == 1) r = -r;
    return static_cast<int32_t>(r);
}

float Random::Fraction(bool allowNegative) {
    float f = static_cast<float>(Int(100001, false)) / 100000.0f;
    if (allowNegative && Int(2, false) != 0) f = -f;
    return f;
}

float Random::Float(float max, bool allowNegative) {
    float f = Fraction(false) * max;
    if (allowNegative && Int(2, false) == 1) f = -f;
    return f;
}
