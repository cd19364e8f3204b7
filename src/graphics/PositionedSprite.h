#pragma once

#include "graphics/Sprite.h"

#include <string>

// A sprite with its own top-left position and a mirror flag (board decorations).
class PositionedSprite : public Sprite {
public:
    // When the boards are mirrored, the picture is flipped and placed mirrored on the 800-wide screen.
    bool Load(const std::string& filename, float x, float y);
    void Draw(float degrees);

    // The game sets this while mirrored boards are in use.
    static void SetMirrorBoards(bool on);
    static bool MirrorBoards();

    float mX = 0, mY = 0;
    bool mMirrored = false;
};
