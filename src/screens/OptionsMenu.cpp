/*
 * Builds the options panel from seven child gadgets, draws it over a dimmed screen and turns their
 * notifications into changes. Volumes and the window mode act at once through Audio and gGraphics,
 * while the drawing mode is only remembered in mHardwareChosen until Done compares it with the
 * running mode. Done kills the panel, tells the host and, if the drawing mode differs, records the
 * wanted mode before asking for a restart. The destructor saves the volumes, so they are kept
 * however the panel is closed.
 */
#include "screens/OptionsMenu.h"

#include "audio/Audio.h"
#include "core/Console.h"
#include "gadgets/Button.h"
#include "gadgets/ResourceCatalog.h"
#include "gadgets/Slider.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Sprite.h"
#include "screens/MenuHost.h"

namespace {
// The panel picture's top-left corner. Draw uses it for the panel and for the tinted hover copies,
// which line up only because both share it.
constexpr float kPanelX = 134.5f, kPanelY = 40.0f;

Button* MakeButton(Gadget* panel, const Gadget::Rect& rect, bool notifyOnPress) {
    Button* b = new Button();
    b->SetRect(rect);
    b->SetClickSound(ResourceCatalog::Shared().GetSound("Sounds\\pop"));
    b->mNotifyOnPress = notifyOnPress;
    b->SetListener(panel, true);
    return b;
}
// A volume slider on the panel's track at screen row y, with the generated
// knob and fill when they are there and the plain bar otherwise.
Slider* MakeSlider(Gadget* panel, float y, float value) {
    // Values go straight into the slider's fields, so setting the start volume does not pass
    // through Notify.
    Slider* slider = new Slider();
    slider->SetRect(Gadget::Rect{320, y, 292, 25});
    slider->mInvisible = false;
    slider->mThumbWidth = 75;
    slider->mThumbHeight = 15;
    slider->mTrackColor = Color{0, 0, 0, 1};
    ResourceCatalog& catalog = ResourceCatalog::Shared();
    // Only the knob decides between pictures and plain bar. With a knob, the track's alpha drops
    // to 0 so that the panel's own track shows through.
    if (Sprite* knob = catalog.GetSprite("graphics\\optionsmenu\\SliderKnob")) {
        slider->mThumbSprite = knob;
        slider->mThumbSpriteLit = catalog.GetSprite("graphics\\optionsmenu\\SliderKnobHilite");
        slider->mLitWhileDragging = true;
        slider->mFillSprite = catalog.GetSprite("graphics\\optionsmenu\\SliderFill");
        slider->mTrackColor = Color{0, 0, 0, 0};
    }
    // All three states are white, so hovering or dragging never tints the knob; the lit picture
    // marks a drag instead.
    slider->mThumbColor = Color{1, 1, 1, 1};
    slider->mThumbHoverColor = Color{1, 1, 1, 1};
    slider->mThumbDragColor = Color{1, 1, 1, 1};
    slider->mValue = value;
    slider->mListener = panel;
    panel->AddChild(slider);
    return slider;
}
}  // namespace

OptionsMenu::OptionsMenu(MenuHost* host) : mHost(host) {
    mName = "options";
    SetFullScreen();
    // Starts as the mode now in use, so closing the panel without touching these two lines asks
    // for no restart.
    mHardwareChosen = !gGraphics.mSafeMode;
    // Done passes false for notifyOnPress, unlike the four option lines, which are told to notify
    // on the press itself.
    mDone = MakeButton(this, Rect{231, 468, 336, 75}, false);
    mMusic = MakeSlider(this, 224, Audio::Instance().GetMusicVolume());
    mVolume = MakeSlider(this, 260, Audio::Instance().GetSoundVolume());
    mFullScreen = MakeButton(this, Rect{200, 315, 209, 26}, true);
    mWindow = MakeButton(this, Rect{200, 343, 209, 26}, true);
    mHardware = MakeButton(this, Rect{200, 390, 287, 26}, true);
    mSoftware = MakeButton(this, Rect{200, 418, 287, 26}, true);
}

// The host hears OptionsClosed here as well as from Done, so its handler must cope with two calls
// for one panel.
OptionsMenu::~OptionsMenu() {
    // Both volumes are heard while a slider moves and written once it is let go of the panel.
    Audio::Instance().SaveVolumes();
    mHost->OptionsClosed(this);
}

void OptionsMenu::Draw() {
    gGraphics.SetColor(0, 0, 0.15f, 0.75f);
    gGraphics.FillRect(0, 0, 800, 600);
    gGraphics.SetWhite();
    Sprite* panel = ResourceCatalog::Shared().SpriteOrBlank("graphics\\optionsmenu\\OptionsMenu");
    panel->DrawAt(kPanelX, kPanelY);
    const Rect& done = mDone->mRect;
    if (mDone->mDown)
        ResourceCatalog::Shared().SpriteOrBlank("graphics\\optionsmenu\\DONEDOWN")->DrawAt(done.x, done.y);
    else if (mDone->mHovered)
        ResourceCatalog::Shared().SpriteOrBlank("graphics\\optionsmenu\\DONEHILITE")->DrawAt(done.x, done.y);
    // A hovered option line is the panel's own line, tinted.
    for (Button* radio : {mFullScreen, mWindow, mHardware, mSoftware}) {
        // The whole panel is drawn again in a blue tint, but the clip rectangle lets through only
        // this button's row. Push and pop must stay paired, or later drawing would be cut to that
        // row.
        if (!radio->mHovered) continue;
        gGraphics.PushClipRect();
        gGraphics.SetClipRect(radio->mRect.x, radio->mRect.y, radio->mRect.width, radio->mRect.height);
        gGraphics.SetColor(0.75f, 0.75f, 1, 1);
        panel->DrawAt(kPanelX, kPanelY);
        gGraphics.PopClipRect();
    }
    gGraphics.SetWhite();
    // The screen mark follows the real graphics state, while the drawing mark follows the pending
    // choice. Each is an 11-pixel square set 7 pixels into its row: for full screen at (200, 315)
    // it lands at (207, 322).
    const Button* screen = gGraphics.mFullscreen ? mFullScreen : mWindow;
    const Button* drawing = mHardwareChosen ? mHardware : mSoftware;
    for (const Button* chosen : {screen, drawing}) gGraphics.FillRect(chosen->mRect.x + 7, chosen->mRect.y + 7, 11, 11);
}

void OptionsMenu::Notify(Object* sender) {
    if (sender == mVolume) {
        Audio::Instance().SetSoundVolume(mVolume->mValue, true);
    } else if (sender == mMusic) {
        Audio::Instance().SetMusicVolume(mMusic->mValue);
    } else if (sender == mFullScreen) {
        // Choosing the mode already in use does nothing, which spares a needless display switch.
        if (!gGraphics.mFullscreen) gGraphics.SetFullscreen(true);
    } else if (sender == mWindow) {
        if (gGraphics.mFullscreen) gGraphics.SetFullscreen(false);
    } else if (sender == mHardware) {
        // Only the choice and its mark change here; Done acts on it.
        mHardwareChosen = true;
    } else if (sender == mSoftware) {
        mHardwareChosen = false;
    } else if (sender == mDone) {
        // Members are still read after Kill, so this code relies on the panel outliving the call.
        Kill();
        mHost->OptionsClosed(this);
        // The drawing mode changes only through a restart, and never away from
        // safe mode when the hardware test demands it.
        if (!gGraphics.Settings().mSafeModeRequired && mHardwareChosen == gGraphics.mSafeMode) {
            // The test above is true when choice and mode differ, because one flag means hardware
            // and the other safe mode: hardware chosen (true) while safe mode runs (true) is a
            // change. The request must come before Restart, which ends the program.
            if (mHardwareChosen) gGraphics.Settings().RequestModeOnRestart(false, 800, 600);
            else gGraphics.Settings().RequestModeOnRestart(true, 640, 480);
            Log("Options: %s drawing after the restart", mHardwareChosen ? "hardware" : "software");
            mHost->Restart();
        }
    }
}

// ------------------------------------------------------------ keys and pads

void OptionsMenu::FocusOrder(std::vector<Gadget*>& out) {
    // Top to bottom as the rows lie on the panel, from y 224 to y 468.
    out = {mMusic, mVolume, mFullScreen, mWindow, mHardware, mSoftware, mDone};
}

Gadget* OptionsMenu::DefaultFocus() { return mMusic; }

// Going back works through the Done button, so a changed drawing mode is handled there as for a
// click.
bool OptionsMenu::GoBack() { return mDone->Activate(); }
