#include "screens/MainMenu.h"

#include <cmath>

#include "app/GlorbBurstersApp.h"
#include "core/IOBuffer.h"
#include "gadgets/Button.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/FXImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "screens/PickDiff.h"
#include "screens/PictureButton.h"

namespace {
const char* const kBigFont = "Fonts\\ArialBlack20Bold";
const char* const kSmallFont = "Fonts\\ArialBlack16Bold";

int OddAtLeast(float v) {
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

MainMenu::MainMenu(GlorbBurstersApp* app) : mApp(app) {
    mName = "mainmenu";
    SetFullScreen();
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
    mUserButton->SetRect(Rect{250, 458, 300, 115});
    mUserButton->SetListener(this, true);
    MakePicture(mWelcome, "Welcome Back", *ResourceCatalog::Shared().FontOrBlank(kBigFont), false);
    MakePicture(mChangeUser, "(Click to change user)", *ResourceCatalog::Shared().FontOrBlank(kSmallFont), false);
    RefreshUserName();
    mProfileTimer = 10;
    mProfileCheckPending = true;
    mHoverScale = 0.0f;
}

MainMenu::~MainMenu() {
    if (mApp->mMainMenu == this) mApp->mMainMenu = nullptr;
}

void MainMenu::RenderOutlined(FXImage& picture, const std::string& text, const Font& font) {
    picture.Create(OddAtLeast(static_cast<float>(font.MeasureWidth(text)) + 15), OddAtLeast(font.LineHeight() + 15),
                   true);
    picture.DrawText(text, 8, 8, font);
}

std::string MainMenu::ShownName(const std::string& name, const Font& font, int maxWidth) {
    size_t first = name.find_first_not_of(" \t");
    size_t last = name.find_last_not_of(" \t");
    std::string shown = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    if (shown.empty()) return "New User";
    if (font.MeasureWidth(shown) <= maxWidth) return shown;
    shown += "...";
    while (shown.size() > 3 && font.MeasureWidth(shown) > maxWidth) shown.erase(shown.size() - 4, 1);
    return shown;
}

void MainMenu::RefreshUserName() {
    const Font& font = *ResourceCatalog::Shared().FontOrBlank(kBigFont);
    const std::string current = mApp->mProfiles.Count() > 0 ? mApp->mProfiles.Current().c_str() : "";
    mNameShown = ShownName(current, font, kNameWidth);
    MakePicture(mNamePicture, mNameShown, font, true);
}

void MainMenu::Update() {
    if (mApp->mAskContinueAtDoor && !mApp->TransitionRunning()) {
        mApp->mAskContinueAtDoor = false;
        if (mApp->ShowMessageBox("Are you sure?",
                                 "WOULD YOU LIKE TO CONTINUE YOUR GAME AT THE DOOR WHERE YOU LEFT OFF?",
                                 "YESNO") == 1) {
            mApp->StartTransition(GlorbBurstersApp::kSwitchToTemple);
            mApp->mScore = 0;
            mApp->mLives = 3;
        }
    }
    if (mProfileCheckPending && !mApp->TransitionRunning()) {
        if (--mProfileTimer <= 0) {
            mProfileCheckPending = false;
            mApp->RunProfileScreen(true);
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
    PictureButton::DrawSet({mNewGame, mResume, mOptions, mHighScores, mExit}, mHoverScale, mApp->mUpdateCount.load());
}

void MainMenu::Notify(Object* sender) {
    if (mApp->TransitionRunning()) return;
    if (sender == mNewGame) {
        if (mApp->HasSavedJourney() &&
            mApp->ShowMessageBox("Overwrite previous game?",
                                 "Starting a new game will overwrite your previous saved game, are you sure?",
                                 "YESNO") != 1)
            return;
        if (mPickDiff == nullptr) {
            mPickDiff = new PickDiff(this);
            AddChild(mPickDiff);
            mApp->ScreenOpened("difficulty");
        }
    } else if (sender == mResume) {
        mApp->LoadJourney();
    } else if (sender == mOptions) {
        mApp->ShowOptions();
    } else if (sender == mHighScores) {
        mApp->StartTransition(GlorbBurstersApp::kSwitchToHighScores);
    } else if (sender == mExit) {
        mApp->Quit();
    } else if (sender == mUserButton) {
        mApp->RunProfileScreen(false);
        RefreshUserName();
    }
}

void MainMenu::DifficultyChosen(int difficulty) {
    if (mApp->TransitionRunning()) return;
    mApp->mDifficulty = difficulty;
    // The next temple starts a new journey, with colours of its own.
    mApp->DropTemple();
    mApp->ShuffleColours();
    if (mPickDiff != nullptr) {
        mPickDiff->Kill();
        mPickDiff = nullptr;
    }
    mApp->StartTransition(GlorbBurstersApp::kSwitchToTemple);
}
