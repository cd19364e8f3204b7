/*
 * Shows the title screen and passes its clicks to the host, which handles dialogs, transitions and
 * the journey. The text is rendered into pictures ahead of drawing, and the name picture is
 * rebuilt after each profile screen run from here. New Game only opens the difficulty screen; the
 * journey starts in DifficultyChosen. Update also handles two things nobody clicked: the host's
 * question about continuing at a door, and the delayed profile check. Both wait while a transition
 * runs.
 */
#include "screens/MainMenu.h"

#include <cmath>

#include "core/ProfileManager.h"
#include "gadgets/Button.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/FXImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "screens/MenuHost.h"
#include "screens/PickDiff.h"
#include "screens/PictureButton.h"

namespace {
const char* const kBigFont = "Fonts\\ArialBlack20Bold";
const char* const kSmallFont = "Fonts\\ArialBlack16Bold";

int OddAtLeast(float v) {
    // Rounds up, then steps past an even result: 40.2 gives 41, and 42 gives 43. An odd size has a
    // true middle pixel.
    int n = static_cast<int>(std::ceil(v));
    return n % 2 == 0 ? n + 1 : n;
}

void MakePicture(Sprite& sprite, const std::string& text, const Font& font, bool nameStyle) {
    FXImage picture;
    MainMenu::RenderOutlined(picture, text, font);
    if (nameStyle) {
        picture.Glow(0, 0, 0, 1.0f, 4, 0.5f, false);
    } else {
        picture.Glow(0, 0, 0, 1.0f, 2, 0.5f, false);
        picture.Glow(0, 0, 0, 0.25f, 2, 0.5f, false);
    }
    sprite.SetImage(&picture);
}
}  // namespace

MainMenu::MainMenu(MenuHost* host) : mHost(host) {
    mName = "mainmenu";
    SetFullScreen();
    if (mHost != nullptr) mHost->PlayMusic(MusicPiece::kTitle);
    mNewGame =
        new PictureButton(this, 87, 256, "graphics\\mainmenu\\NewGameNormal", "graphics\\mainmenu\\NewGameHilite");
    mResume = new PictureButton(this, 525, 250, "graphics\\mainmenu\\ResumeGameNormal",
                                "graphics\\mainmenu\\ResumeGameHilite");
    mOptions =
        new PictureButton(this, 640, 440, "graphics\\mainmenu\\OptionsNormal", "graphics\\mainmenu\\OptionsHilite");
    mHighScores = new PictureButton(this, 10, 441, "graphics\\mainmenu\\HighScoresNormal",
                                    "graphics\\mainmenu\\HighScoresHilite");
    mExit =
        new PictureButton(this, 720, -15, "graphics\\mainmenu\\ExitGameNormal", "graphics\\mainmenu\\ExitGameHilite");
    mUserButton = new Button();
    // Draw centres the three text pictures on this rectangle, at x 400 and y 480, 515 and 550, all
    // inside its span of 458 to 573. Moving it shifts the texts sideways but not down.
    mUserButton->SetRect(Rect{250, 458, 300, 115});
    mUserButton->SetListener(this, true);
    MakePicture(mWelcome, "Welcome Back", *ResourceCatalog::Shared().FontOrBlank(kBigFont), false);
    MakePicture(mChangeUser, "(Click to change user)", *ResourceCatalog::Shared().FontOrBlank(kSmallFont), false);
    RefreshUserName();
    mProfileTimer = 10;
    mProfileCheckPending = true;
    // A draw before the first Update passes 0 to the buttons; Update then sets 1.
    mHoverScale = 0.0f;
}

// The host is called here, so it must outlive the menu.
MainMenu::~MainMenu() { mHost->MainMenuClosed(this); }

void MainMenu::RenderOutlined(FXImage& picture, const std::string& text, const Font& font) {
    // The extra 15 pixels leave room for the glow around the text: a width of 100 gives a picture
    // 115 wide, with 8 pixels to the left and 7 to the right. A width of 101 gives 116, raised to
    // 117.
    picture.Create(OddAtLeast(static_cast<float>(font.MeasureWidth(text)) + 15), OddAtLeast(font.LineHeight() + 15),
                   true);
    picture.DrawText(text, 8, 8, font);
}

std::string MainMenu::ShownName(const std::string& name, const Font& font, int maxWidth) {
    size_t first = name.find_first_not_of(" \t");
    size_t last = name.find_last_not_of(" \t");
    // A name of nothing but spaces and tabs has no first character to find, so it becomes empty
    // and is shown as "New User".
    std::string shown = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    if (shown.empty()) return "New User";
    if (font.MeasureWidth(shown) <= maxWidth) return shown;
    // Each pass removes the character just before the dots, so "Alexander..." becomes
    // "Alexande...". The loop stops when only the dots are left, even if they are wider than
    // maxWidth.
    shown += "...";
    while (shown.size() > 3 && font.MeasureWidth(shown) > maxWidth) shown.erase(shown.size() - 4, 1);
    return shown;
}

void MainMenu::RefreshUserName() {
    const Font& font = *ResourceCatalog::Shared().FontOrBlank(kBigFont);
    ProfileManager& profiles = mHost->Profiles();
    // Current is asked for only when a profile exists; with none, the empty name leads ShownName
    // to "New User".
    const std::string current = profiles.Count() > 0 ? profiles.Current().c_str() : "";
    mNameShown = ShownName(current, font, kNameWidth);
    MakePicture(mNamePicture, mNameShown, font, true);
}

void MainMenu::Update() {
    // The transition test comes first, so the question stays with the host until a transition has
    // ended.
    if (!mHost->TransitionRunning() && mHost->TakeContinueAtDoorQuestion()) {
        // An answer of 1 means go ahead, here and in Notify; with any other the menu stays.
        if (mHost->ShowMessageBox("Are you sure?",
                                  "WOULD YOU LIKE TO CONTINUE YOUR GAME AT THE DOOR WHERE YOU LEFT OFF?",
                                  "YESNO") == 1) {
            mHost->StartTransition(MenuHost::kSwitchToTemple);
            mHost->ResetScoreAndLives();
        }
    }
    // The transition is tested afresh, since a yes just above may have started one.
    if (mProfileCheckPending && !mHost->TransitionRunning()) {
        // Updates during a transition are not counted, so the check comes on the tenth update
        // outside one.
        if (--mProfileTimer <= 0) {
            // Cleared before the call, so an update arriving while the profile screen runs cannot
            // open it a second time.
            mProfileCheckPending = false;
            // True marks this automatic opening; a click on the name passes false.
            mHost->RunProfileScreen(true);
            RefreshUserName();
        }
    }
    mHoverScale = 1.0f;
}

void MainMenu::Draw() {
    gGraphics.Clear(0x00000000u);
    ResourceCatalog::Shared().SpriteOrBlank("graphics\\mainmenu\\Background")->DrawAt(0, 0);
    const float cx = mUserButton->mRect.x + mUserButton->mRect.width / 2;
    mWelcome.DrawCentered(cx, 480);
    mNamePicture.DrawCentered(cx, 515);
    mChangeUser.DrawCentered(cx, 550);
    PictureButton::DrawSet({mNewGame, mResume, mOptions, mHighScores, mExit}, mHoverScale, mHost->UpdateCount());
}

void MainMenu::Notify(Object* sender) {
    if (mHost->TransitionRunning()) return;
    if (sender == mNewGame) {
        // Without a saved journey there is no question. A yes overwrites nothing yet, as
        // StartNewJourney waits for the difficulty choice.
        if (mHost->HasSavedJourney() &&
            mHost->ShowMessageBox("Overwrite previous game?",
                                  "Starting a new game will overwrite your previous saved game, are you sure?",
                                  "YESNO") != 1)
            return;
        // A pointer that is set means the difficulty screen is already there, so a second click
        // adds no other.
        if (mPickDiff == nullptr) {
            mPickDiff = new PickDiff(this);
            AddChild(mPickDiff);
            mHost->ScreenOpened("difficulty");
        }
    } else if (sender == mResume) {
        mHost->LoadJourney();
    } else if (sender == mOptions) {
        mHost->ShowOptions();
    } else if (sender == mHighScores) {
        mHost->StartTransition(MenuHost::kSwitchToHighScores);
    } else if (sender == mExit) {
        mHost->Quit();
    } else if (sender == mUserButton) {
        mHost->RunProfileScreen(false);
        RefreshUserName();
    }
}

void MainMenu::DifficultyChosen(int difficulty) {
    // A second choice during the transition would start yet another journey. The new one must be
    // in place before the switch to the temple is started below.
    if (mHost->TransitionRunning()) return;
    // The next temple starts a new journey, with colours of its own.
    mHost->StartNewJourney(difficulty);
    if (mPickDiff != nullptr) {
        // A killed gadget waits among the children for its deletion, so the pointer is dropped at
        // once.
        mPickDiff->Kill();
        mPickDiff = nullptr;
    }
    mHost->StartTransition(MenuHost::kSwitchToTemple);
}

// ------------------------------------------------------------ keys and pads

void MainMenu::FocusOrder(std::vector<Gadget*>& out) {
    // Rows from the top: Exit; New Game, Resume; High Scores, the player's name, Options.
    out = {mExit, mNewGame, mResume, mHighScores, mUserButton, mOptions};
}

// The host is asked on each call, so the starting button follows a save that has come or gone
// since.
Gadget* MainMenu::DefaultFocus() { return mHost->HasSavedJourney() ? mResume : mNewGame; }
