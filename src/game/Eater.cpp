/*
 * Counts fuses down and marks the end of each one with a burst and a jolt. Update advances the
 * breathing and lets the last jolt die away, then ticks every fuse and fires once for each that
 * has newly finished. Draw turns that state into a scale and a sideways offset, and draws the
 * fuses over the creature. A win sequence calls ClearFuses first and then AddFuse for each fuse.
 */
#include "game/Eater.h"

#include <cmath>
#include <utility>

#include "gadgets/Firework_Particle.h"
#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "game/Wick.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

Eater::Eater(Board* board, std::string picture, float x, float y)
    : mPicture(std::move(picture)), mX(x), mY(y), mBoard(board) {
    mName = "eater";
}

Eater::~Eater() = default;

void Eater::ClearFuses() {
    mFuses.clear();
    mFuseDone.clear();
    mDone = true;
}

void Eater::AddFuse(std::unique_ptr<Wick> wick) {
    // mFuseDone runs parallel to mFuses, index for index, so the two must grow and clear together.
    mFuseDone.push_back(false);
    mFuses.push_back(std::move(wick));
    mDone = false;
}

float Eater::BreathScale() const {
    // One slow breath every kBreathTicks updates: counted, never drawn at random.
    constexpr float kTwoPi = 6.2831853f;
    // At tick 65 of 260 the sine is 1 and the scale 1.035; at tick 195 it is 0.965.
    return 1.0f + kBreath * std::sin(kTwoPi * static_cast<float>(mBreathTick) / static_cast<float>(kBreathTicks));
}

void Eater::Update() {
    mBreathTick = (mBreathTick + 1) % kBreathTicks;
    mShakeX *= 0.9f;
    // Decay by a tenth never quite reaches zero, so a tiny remainder is cut off.
    if (mShakeX > -0.05f && mShakeX < 0.05f) mShakeX = 0.0f;
    bool all = true;
    for (size_t i = 0; i < mFuses.size(); ++i) {
        Wick& wick = *mFuses[i];
        wick.Update();
        if (!wick.mDone) {
            all = false;
            continue;
        }
        // A finished fuse stays in the list, so this flag keeps its firework from repeating on
        // every later update.
        if (mFuseDone[i]) continue;
        // This fuse has just burnt down: the hole goes up in a firework.
        mFuseDone[i] = true;
        ++mFireworks;
        if (mBoard != nullptr) {
            // With pictures off (tools, benchmarks) only the bang is left.
            if (ResourceCache::BuiltIn().PicturesEnabled())
                FireworkBurst(mBoard->Particles(), wick.Hole().x, wick.Hole().y, mBoard->EffectRandom());
            else mBoard->PlaySound("Sounds\\FIREWORK", 1.0f, 1.0f);
            mShakeX = (mBoard->RandomFloat() * 2.0f - 1.0f) * kJolt;
        }
    }
    // With no fuses the loop leaves this true, so an eater without fuses counts as done.
    mDone = all;
}

void Eater::Draw() {
    if (mBoard != nullptr) {
        if (Sprite* sprite = ResourceCatalog::Shared().GetSprite(mPicture)) {
            gGraphics.SetWhite();
            float x = mBoard->Mirrored() ? mX - mShakeX : mX + mShakeX;
            const float breath = BreathScale();
            mBoard->DrawScenery(*sprite, x, mY, breath, breath);
        }
    }
    for (const auto& wick : mFuses) wick->Draw();
}
