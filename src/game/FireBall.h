#pragma once

#include "game/Glorb.h"

// The special ball that burns straight through the chain: every ball it
// touches pops on its own, nothing is inserted and nothing matches.
class FireBall : public Glorb {
public:
    // The roll phase picks one of the 20 flame frames.
    explicit FireBall(float rollPhase);

    void Update() override;
    void Draw() override;
    void DrawShadow() override;

    static constexpr int kFrames = 20;
};
