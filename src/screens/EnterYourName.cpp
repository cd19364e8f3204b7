/*
 * Asks for the player's name in a modal dialog with one text field. The field reports to Notify,
 * which trims the text, refuses a blank name by taking the focus back, and otherwise stores the
 * name and ends the dialog. The field is the only thing keys and pads can focus.
 */
#include "screens/EnterYourName.h"

#include <cmath>

#include "gadgets/ResourceCatalog.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "journey/HighScoreList.h"

namespace {
// Strips spaces and tabs at both ends and keeps those inside: for "  Al B " first is 2 and last is
// 5, so 5 - 2 + 1 = 4 characters remain. Text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
}  // namespace

EnterYourName::EnterYourName() {
    mName = "enteryourname";
    SetFullScreen();
    mField.SetRect(Rect{250, 400, 300, 45});
    mField.mBackground = Color(0.25f, 0, 0.25f, 1);
    mField.mTextColor = Color(1, 1, 1, 1);
    mField.mFont = ResourceCatalog::Shared().GetFont("Fonts\\ArialBlack20Bold");
    mField.mBorder = 3;
    // The line sits in the middle of the field's height.
    if (mField.mFont && mField.mFont->LineHeight() > 0)
        mField.mTextOffsetY = std::floor((45 - 2 * 3 - mField.mFont->LineHeight()) / 2);
    mField.mLimitWidth = true;
    mField.mMaxWidth = 295;
    mField.mLimitLength = true;
    // The limit comes from the high score list, so a name typed here fits its entries.
    mField.mMaxLength = static_cast<int>(HighScoreList::kMaxNameLength);
    mField.mListener = this;
    AddChild(&mField);
    mField.TakeFocus();
}

EnterYourName::~EnterYourName() = default;

void EnterYourName::Init() {
    // The focus may have moved while the dialog waited to be shown.
    mField.TakeFocus();
}

void EnterYourName::Draw() {
    gGraphics.SetColor(0, 0, 0.15f, 0.75f);
    gGraphics.FillRect(0, 0, mRect.width, mRect.height);
    gGraphics.SetColor(1, 1, 1, 1);
    ResourceCatalog& catalog = ResourceCatalog::Shared();
    if (Sprite* panel = catalog.GetSprite("Graphics\\GameOver\\EnterYourName")) panel->DrawCentered(400, 300);
    if (Sprite* title = catalog.GetSprite("Graphics\\GameOver\\YouGotAHighScore")) title->DrawCentered(625, 150);
}

void EnterYourName::Notify(Object* sender) {
    if (sender != &mField) return;
    const std::string name = Trimmed(mField.Text());
    if (name.empty()) {
        // Return gave the focus away; a blank name is no answer.
        mField.TakeFocus();
        return;
    }
    // Stored before EndModal, so the name is already in place when the dialog ends.
    mAcceptedName = name;
    EndModal(0);
}

// ------------------------------------------------------------ keys and pads

void EnterYourName::FocusOrder(std::vector<Gadget*>& out) { out = {&mField}; }

Gadget* EnterYourName::DefaultFocus() { return &mField; }
