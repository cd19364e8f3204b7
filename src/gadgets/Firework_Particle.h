#pragma once

#include "core/ObjectManager.h"
#include "gadgets/Animator_Sprite.h"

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
// with the firework sound.
void FireworkBurst(ObjectManager& manager, float x, float y);
