#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gadgets/Gadget.h"
#include "graphics/Color.h"

class Font;

// A single-line text entry: a blinking caret, a selection made with Shift and
// the caret keys, clipboard paste, a set of refused characters and limits on
// length or width. Return accepts the text: the box gives up the focus and
// tells its listener.
class EditBox : public Gadget {
public:
    // Virtual-key codes the box reacts to.
    enum Key : uint32_t {
        kTab = 0x09,
        kEnd = 0x23,
        kHome = 0x24,
        kLeft = 0x25,
        kRight = 0x27,
        kInsert = 0x2D,
        kDelete = 0x2E,
        kV = 0x56,
        kA = 0x41,
    };
    // Bytes of the clipboard text looked at by one paste.
    static constexpr size_t kPasteLimit = 1024;
    // Updates the caret stays on, and off.
    static constexpr int kBlinkPeriod = 25;

    EditBox();
    ~EditBox() override;

    void Update() override;
    void Draw() override;
    void OnMouseDown(int x, int y, int button) override;
    void OnDoubleClick(int x, int y, int button) override;
    void OnKeyDown(uint32_t key) override;
    // Accept on a focused name field: typing goes to it.
    bool Activate() override;
    void OnChar(uint32_t ch) override;
    // Entry without keys (a pad): the letter before the caret turns through
    // A-Z, 0-9 and space (the first one starts at A); NextLetter adds an A
    // after it (in its case). Both go through typing's rules and limits.
    void TurnLetter(int dir);
    void NextLetter();
    bool TakesText() const override { return !mReadOnly && mFont != nullptr; }

    // The caret goes to the end; no selection.
    void SetText(const std::string& text);
    const std::string& Text() const { return mText; }
    // Inserts the clipboard's text as if typed: the first kPasteLimit bytes,
    // keeping only codes 32 to 127.
    void Paste();
    // The selected part as [start, end); empty when start == end.
    int SelectionStart() const;
    int SelectionEnd() const;
    bool HasSelection() const { return SelectionStart() != SelectionEnd(); }
    void SelectAll();
    // Left edge of the text in the box's own coordinates.
    float TextLeft() const;
    bool CaretVisible() const { return mBlinkOn; }

    // Where pastes read the clipboard; tests put their own text there.
    static std::function<std::string()> sClipboardReader;

    std::string mText;
    int mCaret = 0;
    // The other end of the selection; equal to the caret when nothing is selected.
    int mAnchor = 0;
    Color mBackground{1, 1, 1, 1};
    Color mTextColor{0, 0, 0, 1};
    Font* mFont = nullptr;
    int mCaretX = 0;
    int mScroll = 0;
    float mCaretWidth = 4;
    float mCaretHeight = 600;
    int mBorder = 2;
    float mTextOffsetX = 0, mTextOffsetY = 0;
    Gadget* mListener = nullptr;
    bool mLimitWidth = false;
    bool mLimitLength = false;
    float mMaxWidth = 0;
    int mMaxLength = 0;
    bool mCentred = false;
    std::string mRefused;
    Gadget* mNextFocus = nullptr;
    bool mAllCapitals = false;
    bool mCapitaliseFirst = true;
    bool mAcceptEmpty = false;
    bool mReadOnly = false;

private:
    bool HasGlyph(unsigned char c) const;
    int WidthOf(const std::string& text) const;
    // Removes the selected characters; the caret goes to where they were.
    void DeleteSelection();
    void MoveCaret(int to, bool extend);
    void RestartBlink();
    void RecomputeCaretX();
    bool ShiftHeld() const;
    bool ControlHeld() const;

    int mBlinkCounter = 0;
    bool mBlinkOn = true;
};
