#include "gadgets/InfoBox.h"

#include "gadgets/ResourceCatalog.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"

namespace {
const char* const kFont = "Fonts\\ArialBlack20Bold";
constexpr float kTextWidth = 338;
// The panel's layout is given from a top 50 rows down the screen.
constexpr float kPanelY = 50;

// The picture of a dialog button for its state: 3 down, 2 hovered, 1 normal.
void DrawButton(const Button& button, const char* base) {
    const char* state = button.mDown ? "3" : button.mHovered ? "2" : "1";
    Sprite* sprite = ResourceCatalog::Shared().GetSprite(std::string("Graphics\\DialogBox\\") + base + state);
    if (sprite != nullptr)
        sprite->DrawCentered(button.mRect.x + button.mRect.width / 2, button.mRect.y + button.mRect.height / 2);
}
}  // namespace

InfoBox::InfoBox(bool yesNo) : mYesNo(yesNo) {
    mName = "infobox";
    // Covers the whole screen, so every click anywhere reaches the box once it
    // is the topmost screen. The panel sits 50 rows below the centre.
    SetFullScreen();
    ResourceCatalog::Shared().Play("Sounds\\pop", 1.0f);
    // YES and NO share the OK button's outline.
    Sprite* shape = ResourceCatalog::Shared().GetSprite("Graphics\\DialogBox\\OK1");
    if (mYesNo) {
        mFirst.SetSpriteShape(273, kPanelY + 429, shape);
        mSecond.SetSpriteShape(443, kPanelY + 429, shape);
        mFirst.SetListener(this, true);
        mSecond.SetListener(this, true);
    } else {
        mFirst.SetSpriteShape(358, kPanelY + 429, shape);
        mFirst.SetListener(this, true);
    }
}

InfoBox::~InfoBox() = default;

void InfoBox::SetText(const std::string& text) {
    Font* font = ResourceCatalog::Shared().GetFont(kFont);
    mText = font != nullptr ? font->WrapText(text, kTextWidth) : text;
}

void InfoBox::Draw() {
    gGraphics.SetColor(0, 0, 0.15f, 0.5f);
    gGraphics.FillRect(0, 0, mRect.width, mRect.height);
    gGraphics.SetColor(1, 1, 1, 1);
    ResourceCatalog& catalog = ResourceCatalog::Shared();
    if (Sprite* box = catalog.GetSprite("Graphics\\DialogBox\\INFOBOX")) box->DrawCentered(400, kPanelY + 300);
    if (Font* font = catalog.GetFont(kFont)) font->DrawText(mText, 231, kPanelY + 238);
    if (mYesNo) {
        DrawButton(mFirst, "YES");
        DrawButton(mSecond, "NO");
    } else {
        DrawButton(mFirst, "OK");
    }
}

void InfoBox::Notify(Object* sender) { EndModal(sender == &mFirst ? 1 : 0); }

// ------------------------------------------------------------ keys and pads

void InfoBox::FocusOrder(std::vector<Gadget*>& out) {
    out = {&mFirst};
    if (mYesNo) out.push_back(&mSecond);
}

Gadget* InfoBox::DefaultFocus() { return &mFirst; }

// Back is NO (or OK when that is all there is).
bool InfoBox::GoBack() { return (mYesNo ? mSecond : mFirst).Activate(); }
