/*
 * Makes a firework from particles that each leave a trail of fading copies. FireworkBurst creates
 * the particles in three rings and hands them to the caller's manager. From then on each particle
 * moves by the base class's rules and runs its own trail through mTrail, which it updates and
 * draws itself.
 */
#include "gadgets/Firework_Particle.h"

#include <algorithm>

#include "core/MathHelpers.h"
#include "core/Random.h"
#include "gadgets/ResourceCatalog.h"

Firework_Particle::Firework_Particle(Sprite* sprite) : Animator_Sprite(sprite) { mName = "firework_particle"; }

Firework_Particle::~Firework_Particle() { mTrail.Clear(); }

void Firework_Particle::Update() {
    Animator_Sprite::Update();
    // Every fifth update leaves a copy. It gets no velocity, so it stays where the particle was.
    if (++mTrailCounter > 4) {
        mTrailCounter = 0;
        Animator_Sprite* copy = new Animator_Sprite(mSprite);
        copy->mX = mX;
        copy->mY = mY;
        copy->mRed = mRed;
        copy->mGreen = mGreen;
        copy->mBlue = mBlue;
        // Burst particles start with life 1.3. Without the cap a copy could hold full alpha for 30
        // more updates at a fade of 0.01.
        copy->mLife = std::min(mLife, 1.0f);
        copy->mFade = 0.01f;
        copy->mAngle = mAngle;
        copy->mScale = mScale;
        copy->mRedChange = mTrailRedChange;
        copy->mGreenChange = mTrailGreenChange;
        copy->mBlueChange = mTrailBlueChange;
        mTrail.Add(copy);
    }
    mTrail.Update();
}

void Firework_Particle::Draw() {
    // The trail is drawn first so that the particle lies on top of it.
    mTrail.Draw();
    Animator_Sprite::Draw();
}

void FireworkBurst(ObjectManager& manager, float x, float y, Random& random) {
    ResourceCatalog::Shared().Play("Sounds\\FIREWORK", 1.0f);
    Sprite* speck = ResourceCatalog::Shared().GetSprite("graphics\\Speck");
    float angle = static_cast<float>(random.Int(360));
    float ringSpeed = 1.65f;
    for (int ring = 0; ring < 3; ++ring) {
        for (int i = 0; i < 15; ++i) {
            // Fifteen steps of 24 degrees close the circle. The extra 8 after each ring turns the
            // next one, so the rings' spokes fall between each other.
            angle += 24;
            Firework_Particle* p = new Firework_Particle(speck);
            manager.Add(p);
            const MathHelpers::Vector2 d = MathHelpers::AngleToVector(angle);
            const float out = 5.0f + static_cast<float>(random.Int(5));
            p->mX = x + d.x * out;
            p->mY = y + d.y * out;
            p->mScale = 0.55f + 0.35f * random.Fraction();
            p->mGrowth = 0.01f;
            p->mFrictionX = p->mFrictionY = 0.985f;
            p->mLife = 1.3f;
            // At the lowest fade, 0.0075, full alpha lasts 40 updates (0.3 / 0.0075) and the
            // particle dies on about the 174th.
            p->mFade = 0.0075f + 0.0015f * random.Fraction();
            p->mAngle = static_cast<float>(random.Int(360));
            p->mSpin = 6.0f * random.Fraction(true);
            const float speed = ringSpeed + random.Fraction();
            p->mVelocityX = d.x * speed;
            p->mVelocityY = d.y * speed;
            const int kind = random.Int(3);
            // Evaluated in this order so that a seeded run gives the same burst.
            if (kind == 2) {
                const float g = 0.9f + 0.09f * random.Fraction();
                const float b = 0.5f + 0.25f * random.Fraction();
                p->mRed = 1;
                p->mGreen = g;
                p->mBlue = b;
            } else {
                const float g = 0.5f + 0.25f * random.Fraction();
                const float b = 0.5f + 0.25f * random.Fraction();
                p->mRed = 1;
                p->mGreen = g;
                p->mBlue = b;
            }
            p->mTrailRedChange = 0.0025f;
            // Kind 0 loses green eight times as fast as the others, so its trail turns red while
            // theirs keep red and green and turn yellow.
            p->mTrailGreenChange = kind == 0 ? 0.02f : 0.0025f;
            p->mTrailBlueChange = 0.02f;
        }
        // Base speeds are 1.65, 2.65 and 3.65, which keeps the later rings further out.
        ringSpeed += 1;
        angle += 8;
    }
}
