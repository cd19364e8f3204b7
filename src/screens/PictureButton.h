#pragma once

#include <string>
#include <vector>

#include "gadgets/Button.h"

class Gadget;
class Sprite;

// A menu button that its screen draws from two pictures: the normal picture
// centred on the button, and while the pointer is over it or it is held, the
// hover picture rocking gently (a held button also lights up with a white
// copy of its shape). The normal picture gives the button its shape; it
// snaps when the pointer enters and pops when pressed.
class PictureButton : public Button {
public:
    // The button's top-left corner is (x, y); it becomes a child of screen,
    // which hears of its clicks. An empty hover name uses the normal picture.
    PictureButton(Gadget* screen, float x, float y, const std::string& normal, const std::string& hover);

    // The key focus lifts it as the pointer does.
    bool Lifted() const { return mHovered || mDown || KeyFocused(); }
    bool ShowsOwnFocus() const override { return true; }
    // A lifted button rocks with the update count.
    bool Animating() override { return Button::Animating() || Lifted(); }
    // Draws the button for the current state; tick turns the rocking.
    void DrawPicture(float hoverScale, uint32_t tick) const;
    // Draws every button, resting ones first so that lifted ones lie on top.
    static void DrawSet(const std::vector<PictureButton*>& buttons, float hoverScale, uint32_t tick);
    // The rocking angle in degrees at an update count.
    static float RockAngle(uint32_t tick);

    Sprite* mNormal = nullptr;
    Sprite* mHover = nullptr;
};
