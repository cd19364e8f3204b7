#pragma once

#include <string>

#include "gadgets/Gadget.h"
#include "graphics/Sprite.h"

class Button;
class Font;
class FXImage;
class MenuHost;
class PickDiff;
class PictureButton;

// The main menu: New Game (through the difficulty choice), Resume, Options,
// High Scores, Exit, and the current player's name, which opens the profile
// screen. Ten updates after it first shows it opens the profile screen by
// itself when there is no profile yet.
class MainMenu : public Gadget {
public:
    // The widest a shown profile name may be, pixels.
    static constexpr int kNameWidth = 300;

    explicit MainMenu(MenuHost* host);
    ~MainMenu() override;

    void Update() override;
    void Draw() override;
    // Still once its first update has set the hover scale; its buttons and
    // the screens it opens answer for themselves.
    bool Animating() override { return mUpdateCount <= 1; }
    void Notify(Object* sender) override;
    // Keys and pads: the focus order and where it starts.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;

    // Rebuilds the name picture from the current profile.
    void RefreshUserName();
    // The difficulty screen's choice: the journey starts.
    void DifficultyChosen(int difficulty);

    // A profile name as shown: blanks trimmed, "New User" when empty, and cut
    // with "..." to fit in maxWidth pixels of the font.
    static std::string ShownName(const std::string& name, const Font& font, int maxWidth);
    // White text with a dark soft outline: the picture is odd-sized, the text
    // at (8, 8), then one black glow per radius/alpha pair.
    static void RenderOutlined(FXImage& picture, const std::string& text, const Font& font);

    const std::string& NameShown() const { return mNameShown; }
    int ProfileTimer() const { return mProfileTimer; }
    bool ProfileCheckPending() const { return mProfileCheckPending; }

    PictureButton* mNewGame;
    PictureButton* mResume;
    PictureButton* mOptions;
    PictureButton* mHighScores;
    PictureButton* mExit;
    Button* mUserButton;
    PickDiff* mPickDiff = nullptr;

private:
    MenuHost* mHost;
    Sprite mWelcome, mChangeUser, mNamePicture;
    std::string mNameShown;
    int mProfileTimer = 10;
    bool mProfileCheckPending = true;
    float mHoverScale = 0.0f;
};
