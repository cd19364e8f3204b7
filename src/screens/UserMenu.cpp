/*
 * Runs the modal profile screen and keeps the profile store and the on-screen list in step. Open
 * builds the screen, hands it the button strips and calls Run, which lays out one of two modes
 * through Prepare and then blocks in the modal loop. Button clicks and the name field arrive in
 * Notify, which changes store and list together and ends the loop with 1 or 0. The rule behind it
 * all is that one index means the same profile in both, so an addition or removal in one needs its
 * twin in the other.
 */
#include "screens/UserMenu.h"

#include <cstdio>

#include "core/ProfileManager.h"
#include "gadgets/GadgetHost.h"
#include "gadgets/ResourceCatalog.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteStrip.h"
#include "platform/Beep.h"
#include "screens/MenuHost.h"

namespace {
// Panels, buttons, list and name field are all placed relative to this point, so moving it moves
// the whole screen.
constexpr float kCx = 400, kCy = 300;
const char* const kFontName = "Fonts\\ArialBlack16Bold";

// Cuts blanks and tabs from both ends and keeps those inside: for two blanks, "Ann Lee" and a tab,
// first is 2 and last is 8, so 7 characters remain. Text of blanks alone gives an empty string,
// which CreateFromField refuses.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Three frames are required because DrawButton picks frame 0, 1 or 2 without checking again.
// Anything less falls back to plain boxes.
bool Usable(SpriteStrip* strip) { return strip && strip->Count() >= 3 && strip->Frame(0)->Width() > 0; }

// A picture that loaded; none when the file was missing.
Sprite* Picture(const char* name) {
    Sprite* sprite = ResourceCatalog::Shared().GetSprite(name);
    return sprite && sprite->Width() > 0 ? sprite : nullptr;
}

// x is the middle of the text, but y goes to the font unchanged: a text 100 wide at x 400 starts
// at 350.
void DrawCentredText(Font* font, const std::string& text, float x, float y) {
    if (!font) return;
    font->DrawText(text, x - static_cast<float>(font->MeasureWidth(text)) / 2, y);
}
}  // namespace

const char* const UserMenu::kRefusedCharacters = "~/\\:*?\"<>|.,";

// The store is held by reference and must outlive the screen. The list is filled in store order,
// which is what makes the indices match.
UserMenu::UserMenu(AskFunction ask, ProfileManager& store) : mStore(store), mAsk(std::move(ask)) {
    mName = "usermenu";
    SetFullScreen();
    mFont = ResourceCatalog::Shared().GetFont(kFontName);
    for (int i = 0; i < mStore.Count(); ++i) mList.AddItem(mStore.NameAt(i).Str());
    mList.Select(mStore.IndexOfCurrent());
    mList.mVerticalBar.SetPosition(0);
    // Kept as a name, not an index, because deleting profiles while the screen is up can shift the
    // indices.
    mNameAtOpening = mStore.Current().Str();
    // Gives every button a plain rectangle and this screen as its listener, so it works even if no
    // strips are ever supplied.
    SetPictures(nullptr, nullptr, nullptr, nullptr);
}

UserMenu::~UserMenu() = default;

int UserMenu::Open(MenuHost* host, bool startUp) {
    auto ask = [host](const std::string& caption, const std::string& text, const std::string& kind) {
        return host->ShowMessageBox(caption, text, kind);
    };
    // On the heap because ownership depends on how Run ends: mShown stays false if it returns
    // before the screen was put up.
    UserMenu* menu = new UserMenu(ask, host->Profiles());
    ResourceCatalog& loaded = host->LoadedResources();
    menu->SetPictures(
        loaded.GetStrip("Graphics\\usermenu\\createuser", 0), loaded.GetStrip("Graphics\\usermenu\\Deleteuser", 0),
        loaded.GetStrip("Graphics\\usermenu\\Selectuser", 0), loaded.GetStrip("Graphics\\usermenu\\Cancel", 0));
    const int result = menu->Run(startUp);
    // Shown, it belongs to the screens, which delete it once killed.
    if (menu->mShown) menu->Kill();
    else delete menu;
    return result;
}

// Centres the strip's first frame in a 120 by 40 area, or uses the whole area when there is no
// usable strip. A 100 by 30 frame placed at 270, 380 lands at 280, 385.
void UserMenu::PlaceButton(Button& button, SpriteStrip* strip, float x, float y) {
    const float areaW = 120, areaH = 40;
    if (Usable(strip)) {
        Sprite* first = strip->Frame(0);
        button.SetSpriteShape(x + (areaW - static_cast<float>(first->Width())) / 2,
                              y + (areaH - static_cast<float>(first->Height())) / 2, first);
    } else {
        button.SetRect(Rect{x, y, areaW, areaH});
    }
    button.mListener = this;
}

void UserMenu::SetPictures(SpriteStrip* create, SpriteStrip* remove, SpriteStrip* select, SpriteStrip* cancel) {
    mCreateStrip = create;
    mDeleteStrip = remove;
    mSelectStrip = select;
    mCancelStrip = cancel;
    PlaceButton(mCreate, mCreateStrip, kCx - 130, kCy + 80);
    PlaceButton(mDelete, mDeleteStrip, kCx + 10, kCy + 80);
    PlaceButton(mSelect, mSelectStrip, kCx - 130, kCy + 140);
    PlaceButton(mCancel, mCancelStrip, kCx + 10, kCy + 140);
    PlaceButton(mCreateNew, mCreateStrip, kCx + 35, kCy + 15);
    PlaceButton(mCancelNew, mCancelStrip, kCx - 95, kCy + 15);
    // The placing above has just put mCancelNew within reach, even where it must stay hidden.
    // LayoutCreate decides that again, and also empties the name field.
    if (mMode == Mode::kCreate) LayoutCreate();
}

// Also runs on a fresh screen and again after a delete question, so gadgets may be removed that
// were never added, and added while already present.
void UserMenu::LayoutSelect() {
    mMode = Mode::kSelect;
    RemoveChild(&mNameField);
    RemoveChild(&mCreateNew);
    RemoveChild(&mCancelNew);
    mNameField.ReleaseFocus();
    mList.SetRect(Rect{kCx - 200, kCy - 150, 400, 200});
    // With many profiles the current one may lie below the first page.
    mList.ScrollIntoView(mList.Selected());
    AddChild(&mList);
    for (Button* b : {&mCreate, &mDelete, &mSelect, &mCancel}) AddChild(b);
    PlaceButton(mCreate, mCreateStrip, kCx - 130, kCy + 80);
    PlaceButton(mDelete, mDeleteStrip, kCx + 10, kCy + 80);
    PlaceButton(mSelect, mSelectStrip, kCx - 130, kCy + 140);
    PlaceButton(mCancel, mCancelStrip, kCx + 10, kCy + 140);
}

void UserMenu::LayoutCreate() {
    RemoveChild(&mList);
    for (Button* b : {&mCreate, &mDelete, &mSelect, &mCancel}) RemoveChild(b);
    mMode = Mode::kCreate;
    const float fontHeight = mFont ? mFont->LineHeight() : 16.0f;
    // The extra 12 is the 6 border on both sides: with the fallback height of 16 the field is 28
    // high.
    mNameField.SetRect(Rect{kCx - 160, kCy - 38, 320, fontHeight + 12});
    mNameField.SetText("");
    mNameField.mBackground = Color(0, 0, 0, 1);
    mNameField.mTextColor = Color(1, 1, 1, 1);
    mNameField.mBorder = 6;
    mNameField.mFont = mFont;
    mNameField.mRefused = kRefusedCharacters;
    mNameField.mLimitWidth = true;
    // Read from the rectangle, so SetRect must come first: 320 wide allows text up to 640.
    mNameField.mMaxWidth = 2 * mNameField.mRect.width;
    mNameField.mLimitLength = true;
    mNameField.mMaxLength = ProfileManager::kMaxNameLength;
    mNameField.mCapitaliseFirst = true;
    mNameField.mListener = this;
    AddChild(&mNameField);
    mNameField.TakeFocus();
    AddChild(&mCreateNew);
    AddChild(&mCancelNew);
    PlaceButton(mCreateNew, mCreateStrip, kCx + 35, kCy + 15);
    // A profile must exist before the screen may close: no way back.
    if (mMustCreate || mStore.Count() == 0) mCancelNew.SetRect(Rect{-1000, -1000, 10, 10});
    else PlaceButton(mCancelNew, mCancelStrip, kCx - 95, kCy + 15);
}

// With profiles present, start-up shows nothing and any other call lists them. With none, the
// create mode opens, and mMustCreate is set only at start-up.
bool UserMenu::Prepare(bool startUp) {
    mMustCreate = false;
    if (mStore.Count() > 0) {
        if (startUp) return false;
        LayoutSelect();
        return true;
    }
    mMustCreate = startUp;
    LayoutCreate();
    return true;
}

int UserMenu::Run(bool startUp) {
    if (!Prepare(startUp)) return 0;
    GadgetHost* host = CurrentGadgetHost();
    if (!host) return 0;
    host->ShowOnTop(this);
    mShown = true;
    return RunModal();
}

void UserMenu::SaveStore() { mStore.Save(); }

// A refused name leaves the create mode up with focus back in the field, and nothing is stored.
// The characters are checked here as well as in the field, and the name is trimmed first, so
// blanks around a taken name do not make it new.
void UserMenu::CreateFromField() {
    const std::string name = Trimmed(mNameField.Text());
    bool clean = !name.empty();
    for (char c : name)
        if (std::string(kRefusedCharacters).find(c) != std::string::npos) clean = false;
    if (!clean) {
        mNameField.TakeFocus();
        Beep::Play();
        return;
    }
    if (mStore.Exists(String(name))) {
        if (mAsk) mAsk("Already Exists!", "This user name already exists. Please choose another", "OK");
        mNameField.TakeFocus();
        return;
    }
    mStore.Add(String(name));
    mList.AddItem(name);
    // At start-up one new profile is all that was wanted, so the screen closes. Otherwise the list
    // comes back.
    if (mMustCreate) EndModal(1);
    else LayoutSelect();
    mStore.Select(mList.Selected());
    SaveStore();
}

void UserMenu::Notify(Object* sender) {
    // Returns early because CreateFromField saves by itself on success, and a refused name must
    // save nothing.
    if (sender == &mNameField || sender == &mCreateNew) {
        CreateFromField();
        return;
    }
    if (sender == &mCancelNew) {
        if (mMustCreate) EndModal(0);
        else LayoutSelect();
    } else if (sender == &mCancel) {
        // Puts the selection back to the profile current at opening. If that one was deleted,
        // nothing matches and the list's selection stands. Deletions and additions are not undone.
        for (int i = 0; i < mStore.Count(); ++i) {
            if (mStore.NameAt(i).Compare(String(mNameAtOpening)) == 0) {
                mStore.Select(i);
                mList.Select(i);
                break;
            }
        }
        EndModal(0);
    } else if (sender == &mCreate) {
        LayoutCreate();
    } else if (sender == &mDelete) {
        const int i = mList.Selected();
        // With no valid selection the click is ignored and nothing is saved.
        if (i < 0 || i >= mList.Count() || i >= mStore.Count()) return;
        char question[512];
        std::snprintf(question, sizeof question, "Really delete the user %s?", mStore.NameAt(i).c_str());
        // Without a message box to ask through, nothing is deleted.
        if (mAsk && mAsk("Are you sure?", question, "YESNO") == 1) {
            mStore.Delete(i);
            mList.RemoveItem(i);
        }
        LayoutSelect();
        // Deleting the last profile leads straight to the create mode, where CANCEL is then out of
        // reach.
        if (mStore.Count() == 0) LayoutCreate();
    } else if (sender == &mSelect) {
        const int i = mList.Selected();
        if (i < 0 || i >= mList.Count() || i >= mStore.Count()) return;
        mStore.Select(i);
        EndModal(1);
    } else {
        return;
    }
    // Shared end of the branches that did not return. It copies the list's selection to the store,
    // which is why the cancel branch sets both.
    mStore.Select(mList.Selected());
    SaveStore();
}

void UserMenu::DrawButton(const Button& button, const char* label) {
    SpriteStrip* strip = nullptr;
    if (&button == &mCreate || &button == &mCreateNew) strip = mCreateStrip;
    else if (&button == &mDelete) strip = mDeleteStrip;
    else if (&button == &mSelect) strip = mSelectStrip;
    else strip = mCancelStrip;
    const Rect& r = button.mRect;
    if (r.x < -500) return;  // put out of reach
    // Down wins over hover, so a pressed button under the pointer shows frame 2.
    const int frame = button.mDown ? 2 : button.mHovered ? 1 : 0;
    gGraphics.SetColor(1, 1, 1, 1);
    if (Usable(strip)) {
        strip->Frame(frame)->DrawCentered(r.x + r.width / 2, r.y + r.height / 2);
        return;
    }
    const float grey = button.mDown ? 0.95f : button.mHovered ? 0.9f : 0.85f;
    gGraphics.SetColor(grey, grey, grey, 1);
    gGraphics.FillRect(r);
    gGraphics.SetColor(0, 0, 0, 1);
    if (mFont) DrawCentredText(mFont, label, r.x + r.width / 2, r.y + (r.height - mFont->LineHeight()) / 2);
    gGraphics.SetColor(1, 1, 1, 1);
}

void UserMenu::DrawSelectPanel() {
    gGraphics.SetColor(1, 1, 1, 1);
    if (Sprite* panel = Picture("Graphics\\usermenu\\userscreen")) {
        panel->DrawCentered(kCx, kCy);
    } else {
        gGraphics.SetColor(0, 0, 0, 1);
        // The black box is 5 larger on each side than the grey one over it, which leaves a border.
        gGraphics.FillRect(kCx - 255, kCy - 205, 510, 410);
        gGraphics.SetColor(0.65f, 0.65f, 0.65f, 1);
        gGraphics.FillRect(kCx - 250, kCy - 200, 500, 400);
        gGraphics.SetColor(1, 1, 1, 1);
        DrawCentredText(mFont, "Select a Profile", kCx, kCy - 185);
    }
    DrawButton(mCreate, "CREATE");
    DrawButton(mDelete, "DELETE");
    DrawButton(mSelect, "SELECT");
    DrawButton(mCancel, "CANCEL");
}

void UserMenu::DrawCreatePanel() {
    gGraphics.SetColor(1, 1, 1, 1);
    if (Sprite* panel = Picture("Graphics\\usermenu\\newuser")) {
        panel->DrawCentered(kCx, kCy);
    } else {
        gGraphics.SetColor(0, 0, 0, 1);
        gGraphics.FillRect(kCx - 205, kCy - 80, 410, 160);
        gGraphics.SetColor(0.65f, 0.65f, 0.65f, 1);
        gGraphics.FillRect(kCx - 200, kCy - 75, 400, 150);
        gGraphics.SetColor(1, 1, 1, 1);
        DrawCentredText(mFont, "CREATE A NEW PROFILE!", kCx, kCy - 70);
    }
    DrawButton(mCreateNew, "CREATE");
    DrawButton(mCancelNew, "CANCEL");
}

void UserMenu::Draw() {
    gGraphics.SetColor(0, 0, 0.5f, 0.5f);
    gGraphics.FillRect(0, 0, mRect.width, mRect.height);
    // The select panel stays visible behind the create panel, but its buttons are no longer
    // children in that mode. When a profile must be made, it is left out.
    if (!mMustCreate) DrawSelectPanel();
    if (mMode == Mode::kCreate) DrawCreatePanel();
    gGraphics.SetColor(1, 1, 1, 1);
}

// ------------------------------------------------------------ keys and pads

void UserMenu::FocusOrder(std::vector<Gadget*>& out) {
    if (mMode == Mode::kCreate) {
        out = {&mNameField, &mCreateNew};
        // Without a profile there is no way back.
        if (!(mMustCreate || mStore.Count() == 0)) out.push_back(&mCancelNew);
    } else {
        out = {&mList, &mCreate, &mDelete, &mSelect, &mCancel};
    }
}

Gadget* UserMenu::DefaultFocus() {
    if (mMode == Mode::kCreate) return &mNameField;
    return &mSelect;
}

// Goes through the cancel button of the current mode, so the effects of cancelling stay in Notify.
// Answers false where a profile has to be created first.
bool UserMenu::GoBack() {
    if (mMode == Mode::kCreate) {
        if (mMustCreate || mStore.Count() == 0) return false;
        return mCancelNew.Activate();
    }
    return mCancel.Activate();
}
