/*
 * Draws the pause panel with its four picture buttons and turns each click into a call on the host
 * or the game. The constructor stores the buttons, and those same pointers serve drawing, focus
 * order and the sender test in Notify. Menu and game point at each other: the destructor clears
 * the game's pointer, and ForgetGame clears the menu's.
 */
#include "screens/InGameMenu.h"

#include "gadgets/ResourceCatalog.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "screens/Game.h"
#include "screens/MenuHost.h"
#include "screens/PictureButton.h"

InGameMenu::InGameMenu(MenuHost* host, Game* game) : mHost(host), mGame(game) {
    mName = "ingamemenu";
    SetFullScreen();
    mBackToGame =
        new PictureButton(this, 275, 122, "graphics\\PopupMenu\\BackToGame", "graphics\\PopupMenu\\BackToGameHilite");
    mBackToTemple = new PictureButton(this, 117, 290, "graphics\\PopupMenu\\BackToTemple",
                                      "graphics\\PopupMenu\\BackToTempleHilite");
    mBackToMainMenu = new PictureButton(this, 496, 290, "graphics\\PopupMenu\\BackToMainMenu",
                                        "graphics\\PopupMenu\\BackToMainMenuHilite");
    mOptions =
        new PictureButton(this, 325, 380, "graphics\\mainmenu\\OptionsNormal", "graphics\\mainmenu\\OptionsHilite");
}

InGameMenu::~InGameMenu() {
    // The game's pointer is cleared only while it still names this menu, so one deleted late
    // cannot wipe out the pointer to a newer menu. After ForgetGame the first test fails and the
    // game is not touched.
    if (mGame != nullptr && mGame->mMenu == this) mGame->mMenu = nullptr;
}

void InGameMenu::Update() { mHoverScale = 1.0f; }

void InGameMenu::Draw() {
    gGraphics.SetWhite();
    ResourceCatalog::Shared().SpriteOrBlank("graphics\\PopupMenu\\PopupBackground")->DrawCentered(400, 300);
    PictureButton::DrawSet({mBackToGame, mBackToTemple, mBackToMainMenu, mOptions}, mHoverScale,
                           mHost != nullptr ? mHost->UpdateCount() : 0u);
}

void InGameMenu::Notify(Object* sender) {
    // Clicks during a transition are dropped, so a second one cannot start on top of the first.
    if (mHost == nullptr || mHost->TransitionRunning()) return;
    if (sender == mBackToGame) {
        if (mGame != nullptr) mGame->ResumeLevel();  // kills this menu
    } else if (sender == mBackToTemple) {
        // The same door again from its first level, with a fresh score and lives.
        mHost->StartTransition(MenuHost::kSwitchToTemple);
        mHost->ResetScoreAndLives();
    } else if (sender == mBackToMainMenu) {
        // Saved where it stands; Resume comes back here.
        mHost->SaveJourney();
        mHost->StartTransition(MenuHost::kSwitchToMainMenu);
    } else if (sender == mOptions) {
        mHost->ShowOptions();
    }
}

// ------------------------------------------------------------ keys and pads

void InGameMenu::FocusOrder(std::vector<Gadget*>& out) {
    out = {mBackToGame, mBackToTemple, mBackToMainMenu, mOptions};
}

Gadget* InGameMenu::DefaultFocus() { return mBackToGame; }

// Going back activates the button itself instead of calling ResumeLevel here, and passes on that
// button's answer.
bool InGameMenu::GoBack() { return mBackToGame->Activate(); }
