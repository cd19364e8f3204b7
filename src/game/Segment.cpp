/*
 * Finds a ball's position by pointer, -1 when absent.
 */
#include "game/Segment.h"

#include <cstddef>

int Segment::IndexOf(const Glorb* ball) const {
    for (size_t i = 0; i < mBalls.size(); ++i)
        if (mBalls[i] == ball) return static_cast<int>(i);
    return -1;
}
