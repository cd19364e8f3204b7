#pragma once

#include <vector>

#include "core/Random.h"

// A short-lived jagged bolt from one point to another: a forked line of
// straight pieces that flickers and fades over its lifetime.
class LightningBolt {
public:
    // The path is made at once from seed; life counts updates.
    LightningBolt(float fromX, float fromY, float toX, float toY, int life, int32_t seed);

    // One update; false once the bolt has burnt out.
    bool Update();
    void Draw() const;
    int Life() const { return mLife; }
    const std::vector<float>& Points() const { return mPoints; }

private:
    void Split(float ax, float ay, float bx, float by, float spread, int depth, std::vector<float>& out);
    void DrawPath(const std::vector<float>& points, float width) const;

    std::vector<float> mPoints;  // x, y pairs from start to end
    std::vector<std::vector<float>> mForks;
    int mLife = 0;
    int mStartLife = 1;
    Random mRandom;
};
