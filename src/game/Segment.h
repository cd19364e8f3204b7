#pragma once

#include <vector>

class Glorb;

// A run of touching balls that moves as one body, rear (index 0, smallest
// distance) to front. Driven when its rear ball is a robot, loose otherwise.
class Segment {
public:
    std::vector<Glorb*> mBalls;
    float mSpeed = 0.0f;      // distance units per tick, positive towards the hole
    bool mReversing = false;  // rolling back towards a matching end behind it

    bool Empty() const { return mBalls.empty(); }
    Glorb* Rear() const { return mBalls.empty() ? nullptr : mBalls.front(); }
    Glorb* Front() const { return mBalls.empty() ? nullptr : mBalls.back(); }
    int IndexOf(const Glorb* ball) const;
};
