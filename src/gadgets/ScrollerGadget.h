#pragma once

#include "gadgets/Button.h"
#include "gadgets/Gadget.h"
#include "gadgets/GadgetManager.h"
#include "gadgets/Scrollbar.h"

// A viewport onto content larger than itself: a vertical and a horizontal
// scroll bar appear when the content does not fit, and the gadget's own
// drawing, its children and the pointer positions its hooks get are shifted
// by the scroll offset (content coordinates).
class ScrollerGadget : public Gadget {
public:
    ScrollerGadget();
    ~ScrollerGadget() override;

    void SetRect(const Rect& rect) override;
    void UpdateAll() override;
    void UpdateAllFraction(float f) override;
    void DrawAll() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseDoubleClick(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseDrag(int x, int y) override;
    // Fills the square where the two bars meet.
    virtual void DrawCorner();

    void SetContentSize(float width, float height);
    // How far the content is scrolled, from the bars' positions.
    float ScrollX() const;
    float ScrollY() const;
    bool VerticalShown() const { return mVerticalBar.mRect.width > 0; }
    bool HorizontalShown() const { return mHorizontalBar.mRect.height > 0; }

    float mContentWidth = 0, mContentHeight = 0;
    float mBarSize = 25;
    // Declared before the bars it lists, so it outlives them.
    GadgetManager mBars;
    Scrollbar mVerticalBar;
    Scrollbar mHorizontalBar;
    Button mCorner;

private:
    void Layout();
};
