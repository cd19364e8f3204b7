/*
 * Loads a sprite at a position, mirrored when the shared flag is on, and draws it turned about its
 * centre. The flag counts at load time; mMirrored keeps the answer for Draw, which then turns the
 * other way.
 */
#include "graphics/PositionedSprite.h"

#include "graphics/FXImage.h"
#include "graphics/Graphics.h"

#include <atomic>

namespace {
std::atomic<bool> gMirrorBoards{false};
}

void PositionedSprite::SetMirrorBoards(bool on) { gMirrorBoards = on; }
bool PositionedSprite::MirrorBoards() { return gMirrorBoards; }

bool PositionedSprite::Load(const std::string& filename, float x, float y) {
    if (gGraphics.IsQuitting()) return false;
    FXImage image;
    image.Load(filename);
    mMirrored = false;
    if (gMirrorBoards) {
        image.FlipHorizontal();
        mMirrored = true;
        // Needs the loaded width: x = 100 with a width of 50 gives 650.
        x = 800 - x - (float)image.Width();
    }
    SetImage(&image);
    mX = x;
    mY = y;
    return mReady;
}

void PositionedSprite::Draw(float degrees) {
    DrawRotated(mX + mWidth / 2.0f, mY + mHeight / 2.0f, mMirrored ? -degrees : degrees, 1.0f);
}
