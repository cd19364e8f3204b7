#pragma once

#include <cstdint>

#include "gadgets/Gadget.h"

class Button;
class GameHost;
class Sprite;
class SpriteStrip;

// The panel that drops in after a level is won (or the last life is lost):
// it falls from above the screen, overshoots its resting place, settles, and
// then reveals the eight level statistics one row at a time with a pop.
// Continue goes on to the next level, or after a game over leaves the game.
class LevelUp : public Gadget {
public:
    static constexpr int kRows = 8;
    static constexpr float kRestY = 300.0f;
    // Frames between two revealed rows.
    static constexpr int kRowFrames = 16;

    explicit LevelUp(GameHost* host);
    ~LevelUp() override;

    void Update() override;
    void Draw() override;
    void Notify(Object* sender) override;
    // Keys and pads: the focus order and where it starts.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;

    // The statistics in display order (launched, popped, switches, robots,
    // combos, largest combo, bonuses, missed shots).
    void SetStats(const int32_t stats[kRows]);
    // The game-over form: another background, and Continue leaves the game.
    void SetGameOver();

    bool LevelWon() const { return mLevelWon; }
    bool Dropping() const { return mDropping; }
    float X() const { return mX; }
    float Y() const { return mY; }
    int RowsShown() const { return mRowsShown; }
    Button* ContinueButton() const { return mContinue; }
    const int32_t* Stats() const { return mStats; }

private:
    GameHost* mHost;
    Sprite* mBackground;
    SpriteStrip* mContinueStrip = nullptr;
    float mX = 400.0f, mY = -600.0f;
    float mSpeed = 15.0f;
    bool mDropping = true;
    bool mLevelWon = true;
    int32_t mStats[kRows] = {};
    int mRowsShown = 0;
    int mRowCountdown = 100;
    Button* mContinue = nullptr;
};
