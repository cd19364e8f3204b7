#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"

class Board;
class Track;
class Wick;

// The creature at a track's hole. When the level is won it gets one fuse
// per track it serves; as each fuse burns down a firework bursts at the
// hole and the creature jolts. It is done when all its fuses are.
class Eater : public Object {
public:
    // The picture is drawn centred on (x, y), mirrored with the board.
    Eater(Board* board, std::string picture, float x, float y);
    ~Eater() override;

    void Update() override;
    void Draw() override;

    // Drops any old fuses (a new win sequence starts).
    void ClearFuses();
    void AddFuse(std::unique_ptr<Wick> wick);
    bool Done() const { return mDone; }
    const std::vector<std::unique_ptr<Wick>>& Fuses() const { return mFuses; }

    // How much bigger than its picture the creature is drawn this update:
    // it breathes, swelling and easing back.
    float BreathScale() const;

    static constexpr float kJolt = 25.0f;
    static constexpr int kBreathTicks = 260;
    static constexpr float kBreath = 0.035f;

    std::string mPicture;
    float mX = 0.0f, mY = 0.0f;
    float mShakeX = 0.0f;  // sideways jolt, easing back to 0
    int mFireworks = 0;
    int mBreathTick = 0;

private:
    friend class BoardBlock;  // the saved journey restores the fuses' state
    Board* mBoard = nullptr;
    std::vector<std::unique_ptr<Wick>> mFuses;
    std::vector<bool> mFuseDone;
    bool mDone = true;
};
