/*
 * Draws menu buttons that lie still at rest and rock while lifted, with the angle computed from
 * the update count alone. Screens pass their buttons to DrawSet, which calls DrawPicture for each
 * in two passes, so no button keeps animation state of its own.
 */
#include "screens/PictureButton.h"

#include <cmath>

#include "gadgets/ResourceCatalog.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

PictureButton::PictureButton(Gadget* screen, float x, float y, const std::string& normal, const std::string& hover) {
    mName = "picturebutton";
    mNormal = ResourceCatalog::Shared().SpriteOrBlank(normal);
    mHover = hover.empty() ? mNormal : ResourceCatalog::Shared().SpriteOrBlank(hover);
    // The shape comes from the normal picture, so mNormal must be set first.
    SetSpriteShape(x, y, mNormal);
    SetHoverSound(ResourceCatalog::Shared().GetSound("Sounds\\snap"));
    SetClickSound(ResourceCatalog::Shared().GetSound("Sounds\\pop"));
    SetListener(screen, true);
}

// One full swing takes 360 ticks: 0 degrees at tick 0, 5 at tick 90, 0 at 180 and -5 at 270.
float PictureButton::RockAngle(uint32_t tick) {
    return 5.0f * static_cast<float>(std::sin(static_cast<double>(tick % 360u) * M_PI / 180.0));
}

void PictureButton::DrawPicture(float hoverScale, uint32_t tick) const {
    const float cx = mRect.x + mRect.width / 2, cy = mRect.y + mRect.height / 2;
    gGraphics.SetWhite();
    if (!Lifted()) {
        mNormal->DrawCentered(cx, cy);
        return;
    }
    const float angle = RockAngle(tick);
    mHover->DrawRotated(cx, cy, angle, hoverScale);
    // The second copy uses the same angle and scale so that it covers the first exactly, as
    // half-transparent white. Solid colour must be switched off again, or later sprites would be
    // drawn as flat shapes.
    if (mDown) {
        gGraphics.SetSolidColor(true);
        gGraphics.SetColor(1, 1, 1, 0.5f);
        mHover->DrawRotated(cx, cy, angle, hoverScale);
        gGraphics.SetSolidColor(false);
        gGraphics.SetWhite();
    }
}

// Null entries are skipped.
void PictureButton::DrawSet(const std::vector<PictureButton*>& buttons, float hoverScale, uint32_t tick) {
    for (const PictureButton* b : buttons)
        if (b && !b->Lifted()) b->DrawPicture(hoverScale, tick);
    for (const PictureButton* b : buttons)
        if (b && b->Lifted()) b->DrawPicture(hoverScale, tick);
}
