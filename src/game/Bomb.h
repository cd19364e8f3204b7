#pragma once

#include <vector>

#include "core/ObjectManager.h"
#include "game/Glorb.h"
#include "game/TrackPoint.h"

// The special ball that blows up at the first ball it touches. It carries a
// short lit fuse on top that puffs smoke while it flies.
class Bomb : public Glorb {
public:
    // Two random fractions bend the fuse.
    Bomb(float rollPhase, float bendA, float bendB);
    ~Bomb() override;

    void Update() override;
    void Draw() override;
    void DrawShadow() override;

    static constexpr int kSmokeTicks = 10;

    // Fuse points relative to the top of the bomb, from the bomb to the tip.
    std::vector<TrackPoint> mFuse;
    ObjectManager mSmoke;
    int mSmokeTimer = 0;
    int mSmokeImage = 0;

private:
    float FuseTopY() const;
};
