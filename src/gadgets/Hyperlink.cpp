/*
 * Draws a text link and handles its click; the owner sets text, font and anchor and then calls
 * Layout, which has to run again after any of them changes.
 */
#include "gadgets/Hyperlink.h"

#include "gadgets/GadgetHost.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "input/MouseButton.h"

Hyperlink::Hyperlink() {
    mName = "hyperlink";
    mClip = false;
    UseHandCursor();
}

Hyperlink::~Hyperlink() = default;

void Hyperlink::Layout(bool centred) {
    float w = 0, h = 0;
    if (mFont) mFont->MeasureSize(mText, w, h);
    // Without a font the size is 0 by 0. A centred text 100 wide at anchor 400 starts at 350.
    SetRect(Rect{centred ? mAnchorX - w / 2 : mAnchorX, mAnchorY, w, h});
}

void Hyperlink::Draw() {
    const Color& c = mHovered ? mHoverColor : mColor;
    gGraphics.SetColor(c.r, c.g, c.b, c.a);
    if (mFont) mFont->DrawText(mText, 0, 0);
    if (mHovered) {
        const float t = static_cast<float>(mUnderlineThickness);
        gGraphics.FillRect(0, mRect.height - t + static_cast<float>(mUnderlineOffset), mRect.width, t);
    }
}

void Hyperlink::OnMouseDown(int, int, int button) {
    if (button != kMouseLeft) return;
    if (mListener) mListener->SendNotify(this);
    else if (GadgetHost* host = CurrentGadgetHost(); host && !mAddress.empty()) host->OpenURL(mAddress);
}
