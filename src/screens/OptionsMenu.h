#pragma once

#include "gadgets/Gadget.h"

class Button;
class MenuHost;
class Slider;

// The options panel over the main menu or the in-game menu: the music and
// sound volumes (heard at once, saved when the panel closes), full screen or window (switched at once), and hardware or
// software drawing (takes effect when the panel closes, by a restart).
class OptionsMenu : public Gadget {
public:
    explicit OptionsMenu(MenuHost* host);
    ~OptionsMenu() override;

    void Draw() override;
    void Notify(Object* sender) override;
    // Keys and pads: the focus order, where it starts, the way back.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;
    bool GoBack() override;

    bool HardwareChosen() const { return mHardwareChosen; }

    Button* mDone;
    Slider* mMusic;
    Slider* mVolume;  // the sounds
    Button* mFullScreen;
    Button* mWindow;
    Button* mHardware;
    Button* mSoftware;

private:
    MenuHost* mHost;
    bool mHardwareChosen;
};
