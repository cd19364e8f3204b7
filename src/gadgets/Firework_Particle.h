#pragma once

#include "core/ObjectManager.h"
#include "gadgets/Animator_Sprite.h"

class Random;

// An Animator_Sprite that leaves a fading copy of itself every fifth update,
// drawing a trail. The trail belongs to the particle and goes with it.
class Firework_Particle : public Animator_Sprite {
public:
    explicit Firework_Particle(Sprite* sprite);
    ~Firework_Particle() override;

    void Update() override;
    void Draw() override;

    ObjectManager mTrail;
    float mTrailRedChange = 0, mTrailGreenChange = 0, mTrailBlueChange = 0;
    int mTrailCounter = 0;
};

// Three staggered rings of 15 particles centred on (x, y), added to manager,
// with the firework sound. The particles' looks come from `random`, the
// caller's own generator for effects: never the game's, so that drawing a
// burst or not (pictures off, time on a screen) leaves the game's course alone.
void FireworkBurst(ObjectManager& manager, float x, float y, Random& random);
