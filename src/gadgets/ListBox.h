#pragma once

#include <string>
#include <vector>

#include "gadgets/ScrollerGadget.h"

class Font;

// A scrolling list of text lines, one of them selected (drawn on red). A
// press selects the line nearest to the pointer; the owner reads the
// selection when it needs it (no notification).
class ListBox : public ScrollerGadget {
public:
    ListBox();
    ~ListBox() override;

    void Draw() override;
    void OnMouseDown(int x, int y, int button) override;
    // With the key focus, left and right select the line above or below
    // (kept inside the list).
    bool Nudge(int dir) override;

    // Appends a line, selects it and scrolls to the bottom.
    void AddItem(const std::string& text);
    // Ignored outside the list; scrolls to the top and keeps the selection
    // inside the list.
    void RemoveItem(int index);
    void Clear();
    int Count() const { return static_cast<int>(mItems.size()); }
    const std::string& Item(int index) const { return mItems.at(static_cast<size_t>(index)); }
    int Selected() const { return mSelected; }
    void Select(int index);
    // Scrolls as little as needed for the whole line to be in view (with
    // the list's rectangle already set); ignored outside the list.
    void ScrollIntoView(int index);
    // Changes the lines' font (and so the list's height).
    void SetFont(Font* font);
    // Height of one line: the font's plus the spacing.
    float LinePitch() const;

    std::vector<std::string> mItems;
    Font* mFont = nullptr;
    float mTextX = 0;
    float mFirstLineY = 0;
    float mLineSpacing = 0;
    int mSelected = 0;

private:
    float FontHeight() const;
    void UpdateContentSize();
};
