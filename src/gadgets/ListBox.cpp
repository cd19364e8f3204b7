/*
 * Keeps lines of text with one selected index, and scrolls by setting the vertical bar to a
 * position from 0 to 1. Changes to the lines or font go through UpdateContentSize so the scroller
 * knows the new height. Drawing, hit tests and ScrollIntoView all place line i at mFirstLineY plus
 * i times LinePitch, so they have to change together.
 */
#include "gadgets/ListBox.h"

#include <algorithm>
#include <cmath>

#include "gadgets/ResourceCatalog.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

ListBox::ListBox() { mFont = ResourceCatalog::Shared().GetFont("Fonts\\ArialBlack16Bold"); }

ListBox::~ListBox() = default;

float ListBox::FontHeight() const { return mFont ? mFont->LineHeight() : 0.0f; }

float ListBox::LinePitch() const { return FontHeight() + mLineSpacing; }

void ListBox::UpdateContentSize() {
    // The last line has no spacing below it: three lines of 20 with spacing 4 give 3 * 24 - 4 =
    // 68.
    const float height = mItems.empty() ? 0.0f : LinePitch() * static_cast<float>(mItems.size()) - mLineSpacing;
    SetContentSize(0, height);
}

void ListBox::SetFont(Font* font) {
    mFont = font;
    UpdateContentSize();
}

void ListBox::AddItem(const std::string& text) {
    mVerticalBar.SetPosition(1);
    mItems.push_back(text);
    UpdateContentSize();
    mSelected = Count() - 1;
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= Count()) return;
    mItems.erase(mItems.begin() + index);
    mVerticalBar.SetPosition(0);
    UpdateContentSize();
    // The index stays put unless it fell off the end; an empty list goes back to 0.
    if (mSelected >= Count()) mSelected = Count() > 0 ? Count() - 1 : 0;
}

void ListBox::Clear() {
    mItems.clear();
    mVerticalBar.SetPosition(0);
    UpdateContentSize();
    mSelected = 0;
}

void ListBox::Select(int index) {
    if (index >= 0 && index < Count()) mSelected = index;
}

bool ListBox::Nudge(int dir) {
    // An empty list has to leave here, because clamp needs its upper bound to be no less than 0.
    if (Count() == 0) return false;
    Select(std::clamp(mSelected + dir, 0, Count() - 1));
    // A selection walked with keys must stay where the player can see it.
    ScrollIntoView(mSelected);
    MarkDirty();
    return true;
}

void ListBox::ScrollIntoView(int index) {
    if (index < 0 || index >= Count()) return;
    const float view = mRect.height - mHorizontalBar.mRect.height;
    const float range = mContentHeight - view;
    // Everything fits, so there is nothing to scroll, and the division by range below would be
    // invalid.
    if (range <= 0.0f) return;
    const float top = mFirstLineY + static_cast<float>(index) * LinePitch();
    const float bottom = top + FontHeight();
    float scroll = ScrollY();
    if (top < scroll) scroll = top;
    else if (bottom > scroll + view) scroll = bottom - view;
    mVerticalBar.SetPosition(std::clamp(scroll / range, 0.0f, 1.0f));
}

void ListBox::Draw() {
    for (int i = 0; i < Count(); ++i) {
        const float top = mFirstLineY + static_cast<float>(i) * LinePitch();
        if (i == mSelected) {
            gGraphics.SetColor(1, 0, 0, 1);
            gGraphics.FillRect(mTextX, top, mRect.width, FontHeight());
        }
        gGraphics.SetColor(1, 1, 1, 1);
        if (mFont) mFont->DrawText(mItems[static_cast<size_t>(i)], mTextX, top);
    }
}

void ListBox::OnMouseDown(int, int y, int) {
    // The line whose middle is nearest to the pointer; the upper one on a tie.
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < Count(); ++i) {
        const float middle = mFirstLineY + static_cast<float>(i) * LinePitch() + FontHeight() / 2;
        const float distance = std::fabs(middle - static_cast<float>(y));
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    // best is still -1 when the list is empty, and the selection is then left alone.
    if (best >= 0) mSelected = best;
}
