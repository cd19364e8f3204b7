#pragma once

#include <vector>

#include "gadgets/Gadget.h"

class Game;
class MenuHost;
class PictureButton;

// The pause menu of a level, a child of the game over its paused board:
// back to the game, back to the temple (the door again from its first
// level), back to the main menu, and the options.
class InGameMenu : public Gadget {
public:
    // Without a host (a game outside the application) the buttons do nothing.
    InGameMenu(MenuHost* host, Game* game);
    ~InGameMenu() override;

    void Update() override;
    void Draw() override;
    // Still once its first update has set the hover scale.
    bool Animating() override { return mUpdateCount <= 1; }
    void Notify(Object* sender) override;
    // Keys and pads: the focus order, where it starts, the way back.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;
    bool GoBack() override;
    // The game has let this menu go (killed it): a killed menu waits for its
    // deletion among the game's children and may outlive the game's own part,
    // so it must never reach back into the game.
    void ForgetGame() { mGame = nullptr; }

    PictureButton* mBackToGame;
    PictureButton* mBackToTemple;
    PictureButton* mBackToMainMenu;
    PictureButton* mOptions;

private:
    MenuHost* mHost;
    Game* mGame;
    float mHoverScale = 1.0f;
};
