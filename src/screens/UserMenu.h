#pragma once

#include <functional>
#include <string>

#include "gadgets/Button.h"
#include "gadgets/EditBox.h"
#include "gadgets/Gadget.h"
#include "gadgets/ListBox.h"

class Font;
class MenuHost;
class ProfileManager;
class SpriteStrip;

// The modal profile screen over whatever is shown. The select mode lists the
// profiles with CREATE, DELETE, SELECT and CANCEL; the create mode asks for a
// new name with CREATE and, unless a profile must be made, CANCEL.
//
// Typical use (the main menu):
//   UserMenu::Open(host, startUp)
// which builds the screen with the game's pictures, runs it and kills it;
// it answers 1 when a profile was selected or created, 0 otherwise.
class UserMenu : public Gadget {
public:
    enum class Mode { kSelect, kCreate };
    // The message box the screen asks through: caption, text, kind ("OK",
    // "YESNO"); answers 1 for OK or YES.
    using AskFunction = std::function<int(const std::string&, const std::string&, const std::string&)>;
    // Characters a profile name never holds: they would steer a path or split
    // the comma-separated profile list.
    static const char* const kRefusedCharacters;

    // ask: the message box for the screen's questions (none asks nothing).
    UserMenu(AskFunction ask, ProfileManager& store);
    ~UserMenu() override;

    // Builds, runs and kills a profile screen for the game. startUp: the
    // automatic call after the main menu appears, which shows nothing when a
    // profile exists and otherwise insists on one.
    static int Open(MenuHost* host, bool startUp);

    void Update() override {}
    void Draw() override;
    void Notify(Object* sender) override;
    // Keys and pads: the focus order, where it starts, the way back.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;
    bool GoBack() override;
    virtual void DrawSelectPanel();
    virtual void DrawCreatePanel();

    // Strips of three frames (normal, hover, down); none draws plain boxes.
    void SetPictures(SpriteStrip* create, SpriteStrip* remove, SpriteStrip* select, SpriteStrip* cancel);
    // Lays the screen out for Run; false when there is nothing to show (start-up
    // with a profile in the store).
    bool Prepare(bool startUp);
    // Prepare, then the modal loop on top of the screens: 1 when a profile was
    // selected or created, 0 when cancelled or not shown.
    int Run(bool startUp);
    void LayoutSelect();
    void LayoutCreate();

    ProfileManager& mStore;
    AskFunction mAsk;
    Font* mFont = nullptr;
    Mode mMode = Mode::kSelect;
    bool mMustCreate = false;
    std::string mNameAtOpening;
    ListBox mList;
    Button mCreate, mDelete, mSelect, mCancel;
    EditBox mNameField;
    Button mCreateNew, mCancelNew;

private:
    void PlaceButton(Button& button, SpriteStrip* strip, float x, float y);
    void DrawButton(const Button& button, const char* label);
    void CreateFromField();
    void SaveStore();

    SpriteStrip* mCreateStrip = nullptr;
    SpriteStrip* mDeleteStrip = nullptr;
    SpriteStrip* mSelectStrip = nullptr;
    SpriteStrip* mCancelStrip = nullptr;
    // Run put the screen on top of the application's screens.
    bool mShown = false;
};
