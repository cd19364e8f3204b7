// The edit box: typing, the caret and selection keys, refusals and limits,
// paste filtering, Return, and caret placement by the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GadgetTestSupport.h"
#include "TestFont.h"
#include "gadgets/EditBox.h"
#include "input/Keyboard.h"
#include "platform/Beep.h"

namespace {

constexpr int kShift = 0x2A, kControl = 0x1D;

void Hold(int key, bool down) { gKeyboard.mState[gKeyboard.mCurrent][key] = down ? 0x80 : 0; }

// Plays a line of keys into the box: plain characters are typed; {NAME} is a
// key: BS, DEL, HOME, END, LEFT, RIGHT, RET, PASTE (Ctrl+V), SHIFT-INS, and
// S-HOME, S-END, S-LEFT, S-RIGHT with Shift held.
void Play(EditBox& box, const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != '{') {
            box.KeyChar(static_cast<unsigned char>(keys[i]));
            continue;
        }
        const size_t end = keys.find('}', i);
        std::string name = keys.substr(i + 1, end - i - 1);
        i = end;
        const bool shift = name.rfind("S-", 0) == 0;
        if (shift) name = name.substr(2);
        Hold(kShift, shift);
        if (name == "BS") box.KeyChar(8);
        else if (name == "RET") box.KeyChar(13);
        else if (name == "DEL") box.KeyDown(EditBox::kDelete);
        else if (name == "HOME") box.KeyDown(EditBox::kHome);
        else if (name == "END") box.KeyDown(EditBox::kEnd);
        else if (name == "LEFT") box.KeyDown(EditBox::kLeft);
        else if (name == "RIGHT") box.KeyDown(EditBox::kRight);
        else if (name == "SHIFT-INS") {
            Hold(kShift, true);
            box.KeyDown(EditBox::kInsert);
        } else if (name == "PASTE") {
            Hold(kControl, true);
            box.KeyDown(EditBox::kV);
            box.KeyChar(0x16);  // the control character the same key gives
            Hold(kControl, false);
        } else {
            ADD_FAILURE() << "unknown key " << name;
        }
        Hold(kShift, false);
    }
}

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.Loaded());
        box.mFont = font.Get();
        box.SetRect(Gadget::Rect{0, 0, 300, 20});
        EditBox::sClipboardReader = [this] { return clipboard; };
    }
    void TearDown() override {
        EditBox::sClipboardReader = nullptr;
        Hold(kShift, false);
        Hold(kControl, false);
    }
    TestApp app;
    TestFont font;
    EditBox box;
    std::string clipboard;
};

TEST_F(EditBoxTest, EditingTable) {
    struct Case {
        const char* start;  // the text before, caret at its end
        const char* keys;
        const char* text;
        int caret;
        int beeps;
    };
    const Case cases[] = {
        // Typing, the capital first letter, no leading space.
        {"", "bob", "Bob", 3, 0},
        {"", " x", "X", 1, 1},
        {"", "{HOME}b{HOME} ", "B", 0, 1},
        {"Bob", "{HOME}x", "xBob", 1, 0},
        {"Bob", " x", "Bob x", 5, 0},
        // Backspace and Delete at both ends.
        {"Bob", "{BS}{BS}", "B", 1, 0},
        {"Bob", "{HOME}{BS}", "Bob", 0, 0},
        {"Bob", "{HOME}{DEL}", "ob", 0, 0},
        {"Bob", "{DEL}", "Bob", 3, 0},
        {"Bob", "{LEFT}{BS}", "Bb", 1, 0},
        // The caret stops at both ends.
        {"Bob", "{LEFT}{LEFT}{LEFT}{LEFT}z", "zBob", 1, 0},
        {"Bob", "{HOME}{RIGHT}{RIGHT}{RIGHT}{RIGHT}z", "Bobz", 4, 0},
        {"Bob", "{HOME}{END}z", "Bobz", 4, 0},
        // Selections made with Shift: typed text, Backspace and Delete replace them.
        {"Bobby", "{HOME}{RIGHT}{S-RIGHT}{S-RIGHT}{DEL}", "Bby", 1, 0},
        {"Bobby", "{S-LEFT}{S-LEFT}x", "Bobx", 4, 0},
        {"Bob", "{S-HOME}{BS}", "", 0, 0},
        {"Bob", "{S-HOME}b", "B", 1, 0},
        {"Bobby", "{HOME}{S-END}{DEL}", "", 0, 0},
        // Without Shift a selection collapses to the side of the arrow.
        {"Bobby", "{S-HOME}{RIGHT}x", "Bobbyx", 6, 0},
        {"Bobby", "{S-HOME}{LEFT}x", "xBobby", 1, 0},
        // Characters without a glyph vanish silently; control characters too.
        {"", "a#b!c\t", "Abc", 3, 0},
    };
    for (const Case& c : cases) {
        box.SetText(c.start);
        const int before = Beep::Count();
        Play(box, c.keys);
        EXPECT_EQ(box.Text(), c.text) << c.start << " + " << c.keys;
        EXPECT_EQ(box.mCaret, c.caret) << c.start << " + " << c.keys;
        EXPECT_FALSE(box.HasSelection()) << c.start << " + " << c.keys;
        EXPECT_EQ(Beep::Count() - before, c.beeps) << c.start << " + " << c.keys;
        EXPECT_EQ(box.mCaretX, c.caret * TestFont::kAdvance) << c.start << " + " << c.keys;
    }
}

TEST_F(EditBoxTest, RefusalsAndLimits) {
    struct Case {
        const char* what;
        std::string refused;
        bool limitLength;
        int maxLength;
        bool limitWidth;
        float maxWidth;
        bool allCapitals;
        const char* keys;
        const char* text;
        int beeps;
    };
    // Caret width 4: three 10-pixel characters need a maximum width of 34.
    const Case cases[] = {
        {"refused set", ".,", false, 0, false, 0, false, "a.b,c", "Abc", 2},
        {"length limit", "", true, 3, false, 0, false, "abcde", "Abc", 2},
        {"width limit, room for three", "", false, 0, true, 34, false, "abcd", "Abc", 1},
        {"width limit, one short", "", false, 0, true, 33, false, "abcd", "Ab", 2},
        {"all capitals", "", false, 0, false, 0, true, "a b", "A B", 0},
        {"limit with a selection replaced", "", true, 3, false, 0, false, "abc{S-LEFT}d", "Abd", 0},
    };
    for (const Case& c : cases) {
        EditBox b;
        b.mFont = font.Get();
        b.mRefused = c.refused;
        b.mLimitLength = c.limitLength;
        b.mMaxLength = c.maxLength;
        b.mLimitWidth = c.limitWidth;
        b.mMaxWidth = c.maxWidth;
        b.mAllCapitals = c.allCapitals;
        const int before = Beep::Count();
        Play(b, c.keys);
        EXPECT_EQ(b.Text(), c.text) << c.what;
        EXPECT_EQ(Beep::Count() - before, c.beeps) << c.what;
    }
    // Read only, or without a font: nothing is typed, placed or pasted.
    EditBox readOnly;
    readOnly.mFont = font.Get();
    readOnly.SetText("Fixed");
    readOnly.mReadOnly = true;
    clipboard = "more";
    Play(readOnly, "{HOME}x{BS}{DEL}{PASTE}");
    EXPECT_EQ(readOnly.Text(), "Fixed");
    EXPECT_EQ(readOnly.mCaret, 5);
    EditBox fontless;
    Play(fontless, "abc");
    EXPECT_EQ(fontless.Text(), "");
}

TEST_F(EditBoxTest, PasteKeepsPlainTextAndObeysTheRules) {
    struct Case {
        std::string clipboard;
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        // Line breaks, tabs, bytes above 127 and characters without a glyph go.
        {"bo\r\nb\t\xC3\xA9"
         "by!",
         "{PASTE}", "Bobby"},
        {"ob", "B{SHIFT-INS}", "Bob"},
        {"", "{PASTE}", ""},
        // Pasted over a selection.
        {"XY", "abc{S-LEFT}{S-LEFT}{PASTE}", "AXY"},
    };
    for (const Case& c : cases) {
        box.SetText("");
        clipboard = c.clipboard;
        Play(box, c.keys);
        EXPECT_EQ(box.Text(), c.text) << c.clipboard;
    }
    // Only the first 1024 bytes of a long clipboard are looked at.
    box.SetText("");
    clipboard = std::string(1024, 'a') + "zzzz";
    Play(box, "{PASTE}");
    EXPECT_EQ(box.Text(), "A" + std::string(1023, 'a'));
    // Refused characters beep one by one and the rest goes in.
    box.SetText("");
    box.mRefused = ".";
    clipboard = "a.b.c";
    const int before = Beep::Count();
    Play(box, "{PASTE}");
    EXPECT_EQ(box.Text(), "Abc");
    EXPECT_EQ(Beep::Count() - before, 2);
}

// Counts what the box reports.
class Counter : public Gadget {
public:
    void Notify(Object* sender) override { mFrom.push_back(sender); }
    std::vector<Object*> mFrom;
};

TEST_F(EditBoxTest, ReturnAcceptsOnceAndGivesUpTheFocus) {
    Counter listener;
    box.mListener = &listener;
    box.TakeFocus();
    Play(box, "{RET}");
    EXPECT_TRUE(listener.mFrom.empty()) << "an empty text is not accepted";
    EXPECT_EQ(app.mFocusGadget, &box);
    Play(box, "ann{RET}");
    EXPECT_EQ(listener.mFrom, std::vector<Object*>{&box});
    EXPECT_EQ(app.mFocusGadget, nullptr);
    EXPECT_EQ(box.Text(), "Ann") << "Return inserts nothing";

    listener.mFrom.clear();
    box.SetText("");
    box.mAcceptEmpty = true;
    Play(box, "{RET}");
    EXPECT_EQ(listener.mFrom.size(), 1u);

    // Tab hands the focus on.
    EditBox next;
    box.mNextFocus = &next;
    box.TakeFocus();
    box.KeyDown(EditBox::kTab);
    EXPECT_EQ(app.mFocusGadget, &next);
}

TEST_F(EditBoxTest, PressPlacesTheCaretAtTheNearestBoundary) {
    // Text "Bobby" starts at the border, x 2; boundaries at 2, 12, 22, 32 ...
    struct Case {
        int x;
        int caret;
    };
    const Case cases[] = {{-5, 0}, {2, 0}, {6, 0}, {7, 1}, {26, 2}, {27, 3}, {51, 5}, {280, 5}};
    for (const Case& c : cases) {
        box.SetText("Bobby");
        box.OnMouseDown(c.x, 5, -1);
        EXPECT_EQ(box.mCaret, c.caret) << c.x;
        EXPECT_EQ(app.mFocusGadget, &box);
    }
    // Centred text: "Bob" is 30 wide in a 300-wide box, so it starts at 135.
    box.mCentred = true;
    box.SetText("Bob");
    box.OnMouseDown(146, 5, -1);
    EXPECT_EQ(box.mCaret, 1);
    // The right button pastes at the caret.
    box.mCentred = false;
    clipboard = "x";
    box.SetText("Bob");
    box.OnMouseDown(0, 5, 1);
    EXPECT_EQ(box.Text(), "Bobx");
}

TEST_F(EditBoxTest, KeysArriveThroughTheApplicationAndTextInputFollowsTheFocus) {
    // A screen holding the box, on the application's root manager.
    Counter screen;
    screen.SetFullScreen();
    box.SetRect(Gadget::Rect{100, 100, 300, 20});
    screen.AddChild(&box);
    app.mGadgets.Add(&screen);
    app.Tick();
    EXPECT_FALSE(app.TextInputOn());
    app.Click(110, 105);
    app.Tick();
    EXPECT_EQ(app.mFocusGadget, &box);
    EXPECT_TRUE(app.TextInputOn()) << "text input runs while the box has the focus";
    // Typed characters, and a held key's repeated key-down records.
    for (char c : std::string("anna")) app.Send(Msg::Char, 0, 0, static_cast<unsigned char>(c));
    for (int i = 0; i < 3; ++i) app.Send(Msg::KeyDown, 0, 0, EditBox::kLeft);
    app.Send(Msg::Char, 0, 0, 'x');
    app.Tick();
    EXPECT_EQ(box.Text(), "Axnna");
    app.Send(Msg::Char, 0, 0, 13);
    app.Tick();
    EXPECT_EQ(app.mFocusGadget, nullptr);
    EXPECT_FALSE(app.TextInputOn()) << "and stops once it has gone";
    screen.RemoveChild(&box);
    app.mGadgets.Remove(&screen);
}

TEST_F(EditBoxTest, CaretBlinksEveryTwentyFiveUpdatesAndShowsAgainOnAKey) {
    std::vector<bool> seen;
    for (int i = 0; i < 60; ++i) {
        box.Update();
        seen.push_back(box.CaretVisible());
    }
    EXPECT_TRUE(seen[23]);
    EXPECT_FALSE(seen[24]);
    EXPECT_FALSE(seen[48]);
    EXPECT_TRUE(seen[49]);
    for (int i = 0; i < 30; ++i) box.Update();
    box.KeyChar('a');
    EXPECT_TRUE(box.CaretVisible());
}

}  // namespace
