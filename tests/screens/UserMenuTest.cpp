// The profile screen against a real profile store in a temporary user folder:
// the two modes, creating with its refusals, deleting, selecting and
// cancelling, and what is written to the settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ProfileManager.h"
#include "core/Registry.h"
#include "gadgets/GadgetTestSupport.h"
#include "gadgets/TestFont.h"
#include "platform/Beep.h"
#include "screens/EnterYourName.h"
#include "screens/UserMenu.h"
#include "support/TempFolder.h"

namespace {

// Joins a real store, a settings file on disk and a screen that is never run in its modal loop.
// Tests call Notify and KeyChar directly and then compare screen, store and file.
class UserMenuTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test goes on with a
    // missing font.
    void SetUp() override { ASSERT_TRUE(font.Loaded()); }

    // A store loaded from a settings file with these profiles ("" for none).
    void Store(const std::string& names, const std::string& current) {
        // Overwrites the whole file, so a test may call this again for its next case; the load
        // then replaces the names held before. Commas separate the names, as in "Ann,Bob".
        WriteText(config, "Profiles=" + names + "\r\nCurrentProfile=" + current + "\r\n");
        store.SetUserFolder(String(user.Str()));
        store.Load(String(config));
    }
    // The screen as Run lays it out, with a message box that writes down its
    // questions and gives the answer held in mAnswer.
    UserMenu& Open(bool startUp) {
        // Replaces the screen of an earlier call and destroys it, so a reference returned before
        // must not be used after the next Open.
        menu = std::make_unique<UserMenu>(nullptr, store);
        menu->mFont = font.Get();
        // The list has its own font setting and is given the test font separately, before Prepare.
        menu->mList.SetFont(font.Get());
        // Joins the three texts with bars so one comparison covers them all. The answer is read
        // when the question comes, so a test can change it between two presses.
        menu->mAsk = [this](const std::string& caption, const std::string& text, const std::string& kind) {
            asked.push_back(caption + "|" + text + "|" + kind);
            return answer;
        };
        // Prepare tells whether the screen needs to appear at all; kept for the test that compares
        // it.
        shown = menu->Prepare(startUp);
        return *menu;
    }
    // Goes straight to the name field, whatever holds the focus. The cast keeps characters above
    // 127 from arriving as negative numbers.
    void Type(const std::string& text) {
        for (char c : text) menu->mNameField.KeyChar(static_cast<unsigned char>(c));
    }
    std::vector<std::string> StoreNames() {
        std::vector<std::string> names;
        for (int i = 0; i < store.Count(); ++i) names.push_back(store.NameAt(i).Str());
        return names;
    }
    std::vector<std::string> ListNames() {
        std::vector<std::string> names;
        for (int i = 0; i < menu->mList.Count(); ++i) names.push_back(menu->mList.Item(i));
        return names;
    }
    // What the settings file holds now.
    std::string Saved(const char* key) {
        // Reads the file anew through a separate Registry, so the result shows what was really
        // written and not what the store holds in memory.
        Registry settings;
        settings.Load(String(config));
        const std::string value = settings.GetString(key).Str();
        settings.Close();
        return value;
    }

    // Members are destroyed in reverse order: the screen goes before the store, font and
    // application it works with. The config path is built from the user folder, which therefore
    // has to stand above it.
    TestApp app;
    TestFont font;
    TempFolder user;
    std::string config = user / "config.cfg";
    ProfileManager store;
    std::unique_ptr<UserMenu> menu;
    std::vector<std::string> asked;
    int answer = 1;
    bool shown = false;
};

// Covers both kinds of start, with and without profiles. Only a start-up with profiles skips the
// screen; only a start-up without any sets mMustCreate.
TEST_F(UserMenuTest, WhatOpensForEachStart) {
    struct Case {
        const char* profiles;
        bool startUp;
        bool shown;
        UserMenu::Mode mode;
        bool mustCreate;
        bool cancelReachable;
    };
    const Case cases[] = {
        {"Ann,Bob", false, true, UserMenu::Mode::kSelect, false, true},
        {"Ann,Bob", true, false, UserMenu::Mode::kSelect, false, true},
        {"", false, true, UserMenu::Mode::kCreate, false, false},
        {"", true, true, UserMenu::Mode::kCreate, true, false},
    };
    for (const Case& c : cases) {
        Store(c.profiles, "");
        UserMenu& m = Open(c.startUp);
        EXPECT_EQ(shown, c.shown) << c.profiles << " " << c.startUp;
        // A screen that does not appear has no mode worth checking, so the remaining columns of
        // that row are not compared.
        if (!c.shown) continue;
        EXPECT_EQ(m.mMode, c.mode) << c.profiles << " " << c.startUp;
        EXPECT_EQ(m.mMustCreate, c.mustCreate) << c.profiles << " " << c.startUp;
        if (c.mode == UserMenu::Mode::kCreate) {
            EXPECT_EQ(app.mFocusGadget, &m.mNameField) << "the name field takes the keys";
            // An unreachable button is placed left of the screen, so a negative x stands for no
            // way to cancel.
            EXPECT_EQ(m.mCancelNew.mRect.x < 0, !c.cancelReachable);
        }
    }
    // A start-up call with a profile shows nothing at all.
    Store("Ann", "Ann");
    // Calls Run itself, which returns at once here. The index of -1 below shows that the screen
    // was never added to the application's gadgets.
    UserMenu menuOnStart(nullptr, store);
    EXPECT_EQ(menuOnStart.Run(true), 0);
    EXPECT_EQ(app.mGadgets.IndexOf(&menuOnStart), -1);
}

TEST_F(UserMenuTest, FirstStartCreatesACapitalisedProfileAndSavesTheList) {
    Store("", "");
    // With an empty list at start-up the screen opens in create mode, ready for typing.
    UserMenu& m = Open(true);
    Type("bob");
    EXPECT_EQ(m.mNameField.Text(), "Bob");
    m.Notify(&m.mCreateNew);
    EXPECT_EQ(m.mModalResult, 1);
    // A cleared running flag is what ends the modal loop, so the first profile closes the screen
    // by itself.
    EXPECT_FALSE(m.mModalRunning);
    EXPECT_EQ(StoreNames(), std::vector<std::string>{"Bob"});
    // Creating also makes the new profile the current one, and both facts are in the file without
    // a separate save.
    EXPECT_EQ(store.Current().Str(), "Bob");
    EXPECT_EQ(Saved("Profiles"), "Bob");
    EXPECT_EQ(Saved("CurrentProfile"), "Bob");
    // The profile's folder is made under its own name.
    store.ProfileFolder();
    EXPECT_TRUE(std::filesystem::is_directory(user / "Profiles/Bob"));
}

// Goes through the refusals one after another on the same screen, then ends with a name that is
// accepted.
TEST_F(UserMenuTest, RefusedNamesNeverReachTheStore) {
    Store("bob", "bob");
    UserMenu& m = Open(false);
    m.Notify(&m.mCreate);
    ASSERT_EQ(m.mMode, UserMenu::Mode::kCreate);

    // Every refused character, typed or pasted, beeps and stays out.
    const int before = Beep::Count();
    // Fourteen characters: twelve are refused with a beep each, and the two letters stay. A comma
    // in a name would split it in two when the settings file is read.
    Type("a~/\\:*?\"<>|.,b");
    EXPECT_EQ(m.mNameField.Text(), "Ab");
    EXPECT_EQ(Beep::Count() - before, 12);
    // The reader is static and shared by all edit boxes, so it is put back to null right after the
    // paste. Of "c,d.e" the letters are added to "Ab", giving "Abcde".
    EditBox::sClipboardReader = [] { return std::string("c,d.e"); };
    m.mNameField.Paste();
    EditBox::sClipboardReader = nullptr;
    EXPECT_EQ(m.mNameField.Text(), "Abcde");

    // An empty name beeps and keeps the field.
    m.mNameField.SetText("");
    const int beeps = Beep::Count();
    m.Notify(&m.mCreateNew);
    EXPECT_EQ(Beep::Count() - beeps, 1);
    EXPECT_EQ(m.mMode, UserMenu::Mode::kCreate);

    // "Bob" when "bob" exists: the message, and nothing is created.
    Type("Bob");
    m.Notify(&m.mCreateNew);
    // Names are compared without regard to case. The list holds exactly one question, which also
    // shows that the empty name before it only beeped.
    EXPECT_EQ(asked,
              std::vector<std::string>{"Already Exists!|This user name already exists. Please choose another|OK"});
    EXPECT_EQ(StoreNames(), std::vector<std::string>{"bob"});
    EXPECT_EQ(m.mMode, UserMenu::Mode::kCreate);
    // The focus is back in the field, so the player can type another name at once.
    EXPECT_EQ(app.mFocusGadget, &m.mNameField);

    // Return in the field creates like the button; back to the list, selected.
    m.mNameField.SetText("");
    Type("ann");
    // 13 is the Return key. When the list already had a profile, creating leads back to it and
    // does not close the screen.
    m.mNameField.KeyChar(13);
    EXPECT_EQ(m.mMode, UserMenu::Mode::kSelect);
    EXPECT_EQ(StoreNames(), (std::vector<std::string>{"bob", "Ann"}));
    EXPECT_EQ(ListNames(), StoreNames());
    // The new name is added at the end, so its line is 1, after "bob" at 0.
    EXPECT_EQ(m.mList.Selected(), 1);
    EXPECT_EQ(store.Current().Str(), "Ann");
    EXPECT_EQ(Saved("Profiles"), "bob,Ann");
}

TEST_F(UserMenuTest, TheCurrentProfileIsInViewWhenTheListOpens) {
    std::string names;
    // Makes "Player0" to "Player29"; the comma is left out before the first.
    for (int i = 0; i < 30; ++i) names += (i > 0 ? "," : "") + std::string("Player") + std::to_string(i);
    // The first, a middle and the last line, so both ends of the scroll range are tried.
    for (int current : {0, 14, 29}) {
        Store(names, "Player" + std::to_string(current));
        UserMenu& m = Open(false);
        ASSERT_EQ(m.mList.Selected(), current);
        const ListBox& list = m.mList;
        // If all the lines fitted, the checks below would pass without any scrolling.
        ASSERT_GT(list.mContentHeight, list.mRect.height) << "more profiles than fit";
        // The line's top in the list's content: for profile 14, fourteen line pitches below the
        // first line. It has to lie between the scroll position and that position plus the list's
        // height, with the full line included.
        const float top = list.mFirstLineY + static_cast<float>(current) * list.LinePitch();
        EXPECT_GE(top, list.ScrollY()) << current;
        EXPECT_LE(top + font.Get()->LineHeight(), list.ScrollY() + list.mRect.height) << current;
    }
}

TEST_F(UserMenuTest, DeleteAsksAndTheLastOneLeadsToCreate) {
    Store("Ann,Bob", "Bob");
    UserMenu& m = Open(false);
    EXPECT_EQ(m.mList.Selected(), 1) << "the current profile is selected";
    // 0 is the answer no: the question is asked, and nothing may change.
    answer = 0;
    m.Notify(&m.mDelete);
    EXPECT_EQ(asked, std::vector<std::string>{"Are you sure?|Really delete the user Bob?|YESNO"});
    EXPECT_EQ(StoreNames(), (std::vector<std::string>{"Ann", "Bob"}));

    // The store has only read names so far, so the folder is made by hand to give the deletion
    // something to remove.
    std::filesystem::create_directories(user / "Profiles/Bob");
    answer = 1;
    m.Notify(&m.mDelete);
    EXPECT_EQ(StoreNames(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(ListNames(), StoreNames());
    EXPECT_FALSE(std::filesystem::exists(user / "Profiles/Bob")) << "the folder goes with it";
    EXPECT_EQ(Saved("Profiles"), "Ann");
    EXPECT_EQ(m.mMode, UserMenu::Mode::kSelect);

    // The answer is still yes and Ann is the last one left, so this press empties the store and
    // the screen changes to create mode.
    m.Notify(&m.mDelete);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(m.mMode, UserMenu::Mode::kCreate);
    // The cancel button is off the screen, just as when it opens with no profiles.
    EXPECT_LT(m.mCancelNew.mRect.x, 0) << "no way back to an empty list";
    EXPECT_EQ(Saved("Profiles"), "");
}

TEST_F(UserMenuTest, SelectAndCancel) {
    Store("Ann,Bob,Cid", "Bob");
    UserMenu& m = Open(false);
    // CANCEL after moving the selection goes back to the profile of the opening.
    m.mList.Select(2);
    m.Notify(&m.mCreate);  // any action in between selects the list's line
    // Pressing CREATE has already made the selected line current in the store, so the later cancel
    // has a real change to undo.
    EXPECT_EQ(store.Current().Str(), "Cid");
    // Leaves the create panel only; the screen stays open and Cid stays current.
    m.Notify(&m.mCancelNew);
    EXPECT_EQ(m.mMode, UserMenu::Mode::kSelect);
    m.Notify(&m.mCancel);
    EXPECT_EQ(m.mModalResult, 0);
    // The second cancel closes with 0 and puts back Bob, who was current when the screen opened,
    // in the store, the list and the file.
    EXPECT_EQ(store.Current().Str(), "Bob");
    EXPECT_EQ(m.mList.Selected(), 1);
    EXPECT_EQ(Saved("CurrentProfile"), "Bob");

    // The store is not loaded again, so this screen starts from the Bob that the cancel restored.
    // The earlier reference is dead from here on.
    UserMenu& again = Open(false);
    again.mList.Select(0);
    again.Notify(&again.mSelect);
    // A result of 1 means a choice was made, against 0 for the cancel above.
    EXPECT_EQ(again.mModalResult, 1);
    EXPECT_EQ(store.Current().Str(), "Ann");
    EXPECT_EQ(Saved("CurrentProfile"), "Ann");
}

TEST_F(UserMenuTest, NameEntryAcceptsOnlyANameWithText) {
    EnterYourName dialog;
    dialog.mField.mFont = font.Get();
    // The dialog takes the focus when it is built, before it is added to any parent.
    EXPECT_EQ(app.mFocusGadget, &dialog.mField);
    EXPECT_EQ(dialog.mRect, (Gadget::Rect{0, 0, 800, 600})) << "it covers the whole screen";
    // Return on an empty field is ignored, so no name is accepted.
    dialog.mField.KeyChar(13);
    EXPECT_TRUE(dialog.mAcceptedName.empty());
    // The field refuses a leading blank; trailing ones are trimmed.
    for (char c : std::string(" ann  ")) dialog.mField.KeyChar(static_cast<unsigned char>(c));
    dialog.mField.KeyChar(13);
    EXPECT_EQ(dialog.mAcceptedName, "Ann");
    // The width limit: 295 pixels, less the caret, at 10 pixels a character.
    dialog.mField.SetText("");
    // 29 characters take 290 pixels; a thirtieth would need 300 and is refused, as are the rest of
    // the 40.
    for (int i = 0; i < 40; ++i) dialog.mField.KeyChar('w');
    EXPECT_EQ(dialog.mField.Text().size(), 29u);
}

// Uses the application's own store and lets its destructor run before the file is read.
TEST(ProfileList, IsSavedWhenTheGameEnds) {
    TempFolder user;
    const std::string config = user / "config.cfg";
    WriteText(config, "Profiles=Ann\r\nCurrentProfile=Ann\r\n");
    {
        TestApp game;
        game.mProfiles.SetUserFolder(String(user.Str()));
        game.mProfiles.Load(String(config));
        // The added profile also becomes the current one, which the last comparison relies on.
        game.mProfiles.Add(String("Zed"));
    }
    Registry settings;
    settings.Load(String(config));
    EXPECT_EQ(settings.GetString("Profiles").Str(), "Ann,Zed");
    EXPECT_EQ(settings.GetString("CurrentProfile").Str(), "Zed");
    settings.Close();
}

TEST(UserMenuRun, FirstStartTypedThroughTheWindowEvents) {
    // Entering the game folder changes the working directory of the whole process, so the old one
    // is kept and restored at the end.
    const std::string old = std::filesystem::current_path().string();
    if (!EnterGameFolder()) GTEST_SKIP() << "no generated game data";
    TempFolder user;
    const std::string config = user / "config.cfg";
    const std::string script = user / "script.txt";
    // The numbers in front set the order: the name is typed before Return arrives. The settings
    // file is not written beforehand, so the store starts empty.
    WriteText(script, "2 text bob\n4 key Return\n");
    {
        TestApp app;
        app.mProfiles.SetUserFolder(String(user.Str()));
        app.mProfiles.Load(String(config));
        // The script has to be set before the screen opens, because Open does not return until the
        // modal loop ends, and the scripted Return is what ends it.
        app.SetOptions(App::ParseOptions({"--script", script}));
        EXPECT_EQ(UserMenu::Open(&app, true), 1);
        EXPECT_EQ(app.mProfiles.Count(), 1);
        EXPECT_EQ(app.mProfiles.Current().Str(), "Bob");
        // Opened again at start-up with a profile: nothing shows.
        EXPECT_EQ(UserMenu::Open(&app, true), 0);
        // A closed screen is only marked as killed; the ticks give the application the chance to
        // remove it.
        app.Tick();
        app.Tick();
        EXPECT_EQ(app.mGadgets.Count(), 0) << "the screen is killed and gone";
    }
    Registry settings;
    settings.Load(String(config));
    EXPECT_EQ(settings.GetString("Profiles").Str(), "Bob");
    settings.Close();
    std::filesystem::current_path(old);
}

}  // namespace

// Checks the order in which keys move the focus, the gadget they start on, and whether going back
// is possible.
TEST_F(UserMenuTest, KeysWalkTheListAndButtonsOrAStartOnTheNameFieldOfANewPlayer) {
    struct Case {
        const char* names;
        bool startUp;
        // Plain function pointers are enough, since the lambdas capture nothing. They get the
        // screen as an argument because its gadgets exist only after Open.
        std::vector<Gadget*> (*order)(UserMenu&);
        Gadget* (*start)(UserMenu&);
    } cases[] = {
        {"", true, [](UserMenu& m) { return std::vector<Gadget*>{&m.mNameField, &m.mCreateNew}; },
         [](UserMenu& m) -> Gadget* { return &m.mNameField; }},
        {"Ann,Bob", false,
         [](UserMenu& m) { return std::vector<Gadget*>{&m.mList, &m.mCreate, &m.mDelete, &m.mSelect, &m.mCancel}; },
         [](UserMenu& m) -> Gadget* { return &m.mSelect; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        Store(c.names, "");
        UserMenu& m = Open(c.startUp);
        std::vector<Gadget*> order;
        m.FocusOrder(order);
        EXPECT_EQ(order, c.order(m));
        // A new player starts on the name field, while an existing list starts on SELECT and not
        // on the list.
        EXPECT_EQ(m.DefaultFocus(), c.start(m));
    }
    // A new player has no way back; with profiles the create panel has one.
    Store("", "");
    // False means that the screen did not handle going back: there is no list to return to.
    EXPECT_FALSE(Open(true).GoBack());
    Store("Ann", "Ann");
    UserMenu& m = Open(false);
    m.Notify(&m.mCreate);
    ASSERT_EQ(m.mMode, UserMenu::Mode::kCreate);
    std::vector<Gadget*> order;
    m.FocusOrder(order);
    // The cancel button joins the order here, unlike the new player's case above, because a
    // profile exists to go back to.
    EXPECT_EQ(order, (std::vector<Gadget*>{&m.mNameField, &m.mCreateNew, &m.mCancelNew}));
    EXPECT_TRUE(m.GoBack());
    EXPECT_EQ(m.mMode, UserMenu::Mode::kSelect);
}
