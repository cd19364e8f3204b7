/*
 * Offers three picture buttons over a dimmed screen and passes the chosen difficulty to the main
 * menu as a number. The buttons report to Notify, which maps each one to its code; closing this
 * gadget is left to the menu, as nothing here does it.
 */
#include "screens/PickDiff.h"

#include "gadgets/GadgetHost.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "screens/MainMenu.h"
#include "screens/PictureButton.h"

PickDiff::PickDiff(MainMenu* menu) : mMenu(menu) {
    mName = "pickdiff";
    SetFullScreen();
    mChild = new PictureButton(this, 270, 184, "graphics\\diff\\Child", "");
    mNormal = new PictureButton(this, 400, 174, "graphics\\diff\\Normal", "");
    mApocalypse = new PictureButton(this, 320, 320, "graphics\\diff\\Apocaplypse", "");
}

PickDiff::~PickDiff() = default;

void PickDiff::Draw() {
    gGraphics.SetColor(0, 0, 0.15f, 0.75f);
    gGraphics.FillRect(0, 0, 800, 600);
    gGraphics.SetWhite();
    ResourceCatalog::Shared().SpriteOrBlank("graphics\\diff\\ChooseDifficultyBackground")->DrawCentered(405, 305);
    const GadgetHost* host = CurrentGadgetHost();
    // Without a host the tick is 0, which gives a rocking angle of 0, so a lifted button is drawn
    // upright.
    PictureButton::DrawSet({mChild, mNormal, mApocalypse}, 1.0f, host != nullptr ? host->UpdateCount() : 0u);
}

// The codes do not follow the order on screen: Normal is 0, Child is 1 and Apocalypse is 2.
void PickDiff::Notify(Object* sender) {
    if (sender == mChild) mMenu->DifficultyChosen(1);
    else if (sender == mNormal) mMenu->DifficultyChosen(0);
    else if (sender == mApocalypse) mMenu->DifficultyChosen(2);
}

// ------------------------------------------------------------ keys and pads

void PickDiff::FocusOrder(std::vector<Gadget*>& out) { out = {mChild, mNormal, mApocalypse}; }

Gadget* PickDiff::DefaultFocus() { return mNormal; }
