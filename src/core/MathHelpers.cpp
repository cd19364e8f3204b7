/*
 * Stateless arithmetic on numbers and angles, apart from RandomDirection, which draws from a
 * random generator.
 */
#include "core/MathHelpers.h"

#include <cmath>

#include "core/Random.h"

namespace MathHelpers {

// n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 12 & 11 leaves 8.
bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

int32_t NextPowerOfTwo(int32_t n) {
    if (n <= 1) return 1;
    // 64 bits let p pass the int range; for n above 2^30 the answer is INT32_MAX, not a power of
    // two.
    int64_t p = 1;
    while (p < n) p <<= 1;
    return p > INT32_MAX ? INT32_MAX : static_cast<int32_t>(p);
}

float DistanceSquared(float x1, float y1, float x2, float y2) {
    float dx = x2 - x1;
    float dy = y2 - y1;
    return dx * dx + dy * dy;
}

float Distance(float x1, float y1, float x2, float y2) { return std::sqrt(DistanceSquared(x1, y1, x2, y2)); }

Vector2 AngleToVector(float degrees) {
    float a = kPi * degrees / 180.0f;
    return Vector2{std::sin(a), -std::cos(a)};
}

Vector2 RandomDirection(Random* generator) {
    Random& random = generator ? *generator : Random::Shared();
    return AngleToVector(random.Float(360.0f, false));
}

}  // namespace MathHelpers
