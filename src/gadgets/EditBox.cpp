/*
 * Edits one line of text held in mText, with mCaret and mAnchor as the two ends of the selection.
 * Typed characters, pasted bytes and the pad's letters all pass through OnChar, which applies the
 * limits and refusals in one place. Whatever changes the text or the caret must end with
 * RecomputeCaretX, since Draw places the caret and the scroll from mCaretX. Update does nothing
 * but blink the caret.
 */
#include "gadgets/EditBox.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "gadgets/GadgetHost.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "input/Keyboard.h"
#include "platform/Beep.h"
#include "platform/Clipboard.h"

namespace {
constexpr int kLeftButton = -1;
constexpr int kRightButton = 1;
// Keyboard-state indices of the modifier keys, left and right.
constexpr int kLeftShift = 0x2A, kRightShift = 0x36, kLeftControl = 0x1D, kRightControl = 0x9D;
constexpr uint32_t kBackspace = 8, kReturn = 13;

// Changes only a to z; bytes above 127 pass through as they are.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::function<std::string()> EditBox::sClipboardReader = [] { return Clipboard::GetText(); };

EditBox::EditBox() {
    mName = "editbox";
    UseTextCursor();
}

EditBox::~EditBox() = default;

void EditBox::Update() {
    // The caret flips on every 25th update, so a full on and off cycle takes 50.
    if (++mBlinkCounter >= kBlinkPeriod) {
        mBlinkCounter = 0;
        mBlinkOn = !mBlinkOn;
    }
}

// Called on input, so the caret shows at once and stays on for a whole period while the user is
// busy.
void EditBox::RestartBlink() {
    mBlinkOn = true;
    mBlinkCounter = 0;
}

// Sets the text as given: the refused characters, the limits and the capitals of typing are not
// applied here.
void EditBox::SetText(const std::string& text) {
    mText = text;
    mCaret = mAnchor = static_cast<int>(mText.size());
    RecomputeCaretX();
}

// The fields are public and may be stale after an outside change to mText. Clamping keeps the
// result valid for erase and substr, which throw when the start lies past the end.
int EditBox::SelectionStart() const { return std::clamp(std::min(mCaret, mAnchor), 0, static_cast<int>(mText.size())); }
int EditBox::SelectionEnd() const { return std::clamp(std::max(mCaret, mAnchor), 0, static_cast<int>(mText.size())); }

void EditBox::SelectAll() {
    mAnchor = 0;
    mCaret = static_cast<int>(mText.size());
    RecomputeCaretX();
}

bool EditBox::HasGlyph(unsigned char c) const {
    if (!mFont) return false;
    // A space counts as showable even if the font defines no glyph for it.
    return c == ' ' || mFont->GetGlyph(c).defined;
}

int EditBox::WidthOf(const std::string& text) const { return mFont ? mFont->MeasureWidth(text) : 0; }

void EditBox::RecomputeCaretX() {
    mCaret = std::clamp(mCaret, 0, static_cast<int>(mText.size()));
    mAnchor = std::clamp(mAnchor, 0, static_cast<int>(mText.size()));
    mCaretX = WidthOf(mText.substr(0, static_cast<size_t>(mCaret)));
}

// Works in either direction: caret 2 and anchor 5 in "ABCDEFG" leave "ABFG" with both at 2.
// mCaretX is left to the caller.
void EditBox::DeleteSelection() {
    const int start = SelectionStart(), end = SelectionEnd();
    mText.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    mCaret = mAnchor = start;
}

// With extend the anchor stays behind, and the span between it and the caret becomes the
// selection.
void EditBox::MoveCaret(int to, bool extend) {
    mCaret = std::clamp(to, 0, static_cast<int>(mText.size()));
    if (!extend) mAnchor = mCaret;
}

bool EditBox::ShiftHeld() const { return gKeyboard.IsKeyDown(kLeftShift) || gKeyboard.IsKeyDown(kRightShift); }
bool EditBox::ControlHeld() const { return gKeyboard.IsKeyDown(kLeftControl) || gKeyboard.IsKeyDown(kRightControl); }

void EditBox::OnChar(uint32_t ch) {
    if (mReadOnly || !mFont) return;
    RestartBlink();
    if (ch == kBackspace) {
        if (HasSelection()) {
            DeleteSelection();
        } else if (mCaret > 0) {
            mText.erase(static_cast<size_t>(mCaret - 1), 1);
            MoveCaret(mCaret - 1, false);
        }
        RecomputeCaretX();
        return;
    }
    if (ch == kReturn) {
        if (mAcceptEmpty || !mText.empty()) {
            // The focus is given up before the listener hears of it, so a listener that moves the
            // focus elsewhere has the last word.
            ReleaseFocus();
            if (mListener) mListener->SendNotify(this);
        }
        return;
    }
    // Other control characters (Tab, Escape, Control with a letter) and codes
    // beyond one byte never become text.
    if (ch < 32 || ch > 255) return;

    // The text as it would be with the selection replaced.
    std::string rest = mText;
    // Work on a copy until every check has passed, so that a refused key leaves both the text and
    // the selection as they were.
    const int start = SelectionStart();
    rest.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start));
    char c = static_cast<char>(ch);
    // The first letter is raised only if the font has the capital; mAllCapitals raises regardless.
    // The refusals below see the raised letter, so mRefused must list it in that form.
    if (mAllCapitals || (mCapitaliseFirst && rest.empty() && HasGlyph(static_cast<unsigned char>(Upper(c)))))
        c = Upper(c);

    // Room for the caret is kept free: with mMaxWidth 100 and a caret of 4, text up to 96 wide is
    // accepted and 97 is refused. A space is refused at the very start of the text.
    const bool refused = mRefused.find(c) != std::string::npos || (c == ' ' && start == 0) ||
                         (mLimitLength && static_cast<int>(rest.size()) >= mMaxLength) ||
                         (mLimitWidth && mMaxWidth - mCaretWidth < WidthOf(rest) + WidthOf(std::string(1, c)));
    if (refused) {
        Beep::Play();
        return;
    }
    // A character the font cannot show is dropped without a word.
    if (!HasGlyph(static_cast<unsigned char>(c))) return;
    mText = rest;
    mText.insert(static_cast<size_t>(start), 1, c);
    mCaret = mAnchor = start + 1;
    RecomputeCaretX();
}

// Replaces the letter before the caret by sending a backspace and then the new letter through
// OnChar.
void EditBox::TurnLetter(int dir) {
    static const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    if (mCaret <= 0 || mText.empty()) {
        OnChar('A');
        return;
    }
    const unsigned char was = static_cast<unsigned char>(mText[static_cast<size_t>(mCaret - 1)]);
    const bool lower = std::islower(was) != 0;
    size_t at = kLetters.find(static_cast<char>(std::toupper(was)));
    // A character outside the list is treated as A.
    if (at == std::string::npos) at = 0;
    const int n = static_cast<int>(kLetters.size());
    // Adding n before the second remainder keeps the index positive. With 37 entries, A turned by
    // -1 gives (-1 + 37) % 37 = 36, the space.
    char next = kLetters[static_cast<size_t>(((static_cast<int>(at) + dir) % n + n) % n)];
    if (lower) next = static_cast<char>(std::tolower(static_cast<unsigned char>(next)));
    // The length tells whether the new letter went in, since the backspace takes one character and
    // a success adds one.
    const std::string before = mText;
    OnChar(kBackspace);
    OnChar(static_cast<unsigned char>(next));
    // A letter the field refuses leaves the old one in place.
    if (mText.size() < before.size()) OnChar(was);
    MarkDirty();
}

void EditBox::NextLetter() {
    // The case is copied from the letter before the caret; at the start of the text a capital is
    // sent.
    const bool lower = mCaret > 0 && std::islower(static_cast<unsigned char>(mText[static_cast<size_t>(mCaret - 1)]));
    OnChar(lower ? 'a' : 'A');
    MarkDirty();
}

bool EditBox::Activate() {
    if (mDisabled || mHidden) return false;
    TakeFocus();
    return true;
}

void EditBox::OnKeyDown(uint32_t key) {
    if (mReadOnly) return;
    RestartBlink();
    const bool shift = ShiftHeld();
    const int length = static_cast<int>(mText.size());
    switch (key) {
        case kTab:
            if (mNextFocus) mNextFocus->TakeFocus();
            break;
        case kLeft:
            // Without Shift a selection collapses to its left end first.
            if (!shift && HasSelection()) MoveCaret(SelectionStart(), false);
            else MoveCaret(mCaret - 1, shift);
            break;
        case kRight:
            if (!shift && HasSelection()) MoveCaret(SelectionEnd(), false);
            else MoveCaret(mCaret + 1, shift);
            break;
        case kHome:
            MoveCaret(0, shift);
            break;
        case kEnd:
            MoveCaret(length, shift);
            break;
        case kDelete:
            // Deleting forwards leaves the caret where it is, unlike backspace, which moves it
            // back by one.
            if (HasSelection()) DeleteSelection();
            else if (mCaret < length) mText.erase(static_cast<size_t>(mCaret), 1);
            break;
        case kInsert:
            if (shift) Paste();
            break;
        // V and A act only together with Control; as plain letters they reach the text through
        // OnChar.
        case kV:
            if (ControlHeld()) Paste();
            break;
        case kA:
            if (ControlHeld()) SelectAll();
            break;
        default:
            break;
    }
    RecomputeCaretX();
}

void EditBox::Paste() {
    if (mReadOnly) return;
    std::string text = sClipboardReader ? sClipboardReader() : std::string();
    if (text.size() > kPasteLimit) text.resize(kPasteLimit);
    // The first accepted byte replaces the selection, and a refused one beeps without stopping the
    // rest. Line breaks are below 32 and are skipped, so pasted text can't trigger Return.
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 32 && c <= 127) OnChar(c);
    }
}

float EditBox::TextLeft() const {
    // Centred text ignores the border, offset and scroll. A box 200 wide with text 101 wide gives
    // floor(49.5) = 49.
    if (mCentred) return std::floor(mRect.width / 2 - static_cast<float>(WidthOf(mText)) / 2);
    return static_cast<float>(mBorder) + mTextOffsetX - static_cast<float>(mScroll);
}

void EditBox::OnMouseDown(int x, int, int button) {
    if (mReadOnly || !mFont) return;
    TakeFocus();
    RestartBlink();
    if (button == kLeftButton) {
        // The caret goes to the character boundary nearest to the click.
        float left = TextLeft();
        // With the text starting at 2 and letters 10 wide, a click at 6 is left of the first
        // middle (7) and gives caret 0; a click at 8 gives 1.
        int caret = 0;
        for (size_t i = 0; i < mText.size(); ++i) {
            const float width = static_cast<float>(WidthOf(mText.substr(i, 1)));
            if (static_cast<float>(x) < left + width / 2) break;
            left += width;
            caret = static_cast<int>(i) + 1;
        }
        MoveCaret(caret, ShiftHeld());
    } else if (button == kRightButton) {
        // Pasting goes to the present caret or selection; the click position is not used.
        Paste();
    }
    RecomputeCaretX();
}

void EditBox::OnDoubleClick(int, int, int button) {
    if (mReadOnly || !mFont || button != kLeftButton) return;
    SelectAll();
}

void EditBox::Draw() {
    if (mBackground.a != 0) {
        gGraphics.SetColor(mBackground.r, mBackground.g, mBackground.b, mBackground.a);
        gGraphics.FillRect(0, 0, mRect.width, mRect.height);
    }
    // This return has to stay ahead of PushClipRect, or the clip stack would be left unbalanced.
    if (!mFont) return;
    const float inner = mRect.width - 2.0f * static_cast<float>(mBorder);
    gGraphics.PushClipRect();
    gGraphics.SetClipRect(static_cast<float>(mBorder), static_cast<float>(mBorder), inner,
                          mRect.height - 2.0f * static_cast<float>(mBorder));
    // Keep the caret in view.
    if (static_cast<float>(mCaretX - mScroll) > inner)
        mScroll = static_cast<int>(static_cast<float>(mCaretX) - inner + mCaretWidth);
    if (mCaretX - mScroll < mBorder) mScroll = mCaretX;
    // Read only after the scroll is settled, because TextLeft depends on mScroll.
    const float left = TextLeft();
    const float top = mTextOffsetY + static_cast<float>(mBorder);
    if (HasSelection()) {
        const float from = static_cast<float>(WidthOf(mText.substr(0, static_cast<size_t>(SelectionStart()))));
        const float to = static_cast<float>(WidthOf(mText.substr(0, static_cast<size_t>(SelectionEnd()))));
        gGraphics.SetColor(mTextColor.r, mTextColor.g, mTextColor.b, 0.35f);
        gGraphics.FillRect(left + from, top, to - from, mFont->LineHeight());
    }
    gGraphics.SetColor(mTextColor.r, mTextColor.g, mTextColor.b, mTextColor.a);
    mFont->DrawText(mText, left, top);
    // Only the focused box shows a caret. The default caret height of 600 relies on the clip
    // rectangle to cut it to the box.
    if (GadgetHost* host = CurrentGadgetHost(); host && host->Focus() == this && mBlinkOn)
        gGraphics.FillRect(left + static_cast<float>(mCaretX), static_cast<float>(mBorder), mCaretWidth, mCaretHeight);
    gGraphics.PopClipRect();
}
