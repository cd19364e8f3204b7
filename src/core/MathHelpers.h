#pragma once

#include <cstdint>

class Random;

// Small math helpers shared by drawing and gameplay.
namespace MathHelpers {

// Single-precision pi as the game uses it: one step below the float nearest pi.
inline constexpr float kPi = 3.1415925f;

// Exactly one bit set (n > 0).
bool IsPowerOfTwo(int32_t n);
// The smallest power of two >= n; 1 for n <= 1.
int32_t NextPowerOfTwo(int32_t n);

float Distance(float x1, float y1, float x2, float y2);
float DistanceSquared(float x1, float y1, float x2, float y2);

struct Vector2 {
    float x;
    float y;
};

// (sin a, -cos a) for a = pi * degrees / 180: 0 points up the screen, 90 right.
Vector2 AngleToVector(float degrees);
// AngleToVector(Float(360)) from the given generator, or the shared one.
Vector2 RandomDirection(Random* generator = nullptr);

}  // namespace MathHelpers
