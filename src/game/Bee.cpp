/*
 * Draws a bee on a circle around its centre, working out position and heading from the current
 * angle at each draw, so changing mAngle is enough to move it.
 */
#include "game/Bee.h"

#include <cmath>
#include <utility>

#include "gadgets/ResourceCache.h"
#include "game/Board.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
}

Bee::Bee(Board* board, std::string picture, float centreX, float centreY, float angle)
    : mPicture(std::move(picture)), mCentreX(centreX), mCentreY(centreY), mAngle(angle), mBoard(board) {
    mName = "bee";
}

float Bee::X() const { return mCentreX + kRadius * std::cos(mAngle * kDegrees); }

float Bee::Y() const { return mCentreY + kRadius * std::sin(mAngle * kDegrees); }

void Bee::Draw() {
    if (mBoard == nullptr) return;
    Sprite* sprite = ResourceCatalog::Shared().GetSprite(mPicture);
    if (sprite == nullptr) return;
    gGraphics.SetWhite();
    // Mirrored, the bee flies the other way round: x and its heading flip.
    if (mBoard->Mirrored()) sprite->DrawRotated(800.0f - X(), Y(), 180.0f - Turn(), 1.0f);
    else sprite->DrawRotated(X(), Y(), Turn(), 1.0f);
}
