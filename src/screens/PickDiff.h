#pragma once

#include "gadgets/Gadget.h"

class MainMenu;
class PictureButton;

// The difficulty choice over the main menu (a child of it): Child, Normal or
// Apocalypse. The whole screen is its own, so a click beside the three
// buttons does nothing.
class PickDiff : public Gadget {
public:
    explicit PickDiff(MainMenu* menu);
    ~PickDiff() override;

    void Draw() override;
    // A still picture; its buttons answer for themselves.
    bool Animating() override { return false; }
    void Notify(Object* sender) override;
    // Keys and pads: the focus order and where it starts.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;

    PictureButton* mChild;
    PictureButton* mNormal;
    PictureButton* mApocalypse;

private:
    MainMenu* mMenu;
};
