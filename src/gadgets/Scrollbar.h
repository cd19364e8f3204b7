#pragma once

#include "gadgets/Button.h"
#include "gadgets/Gadget.h"

// A grey scroll bar: two arrow buttons, the page areas before and after the
// thumb, and the thumb, which is dragged. Its position runs from 0 to 1. A bar
// taller than wide is vertical, one wider than tall horizontal; a square bar
// is neither and its thumb never moves.
class Scrollbar : public Gadget {
public:
    // Updates a held arrow or page area waits after its first step before it
    // steps again in every update.
    static constexpr int kRepeatDelay = 50;

    Scrollbar();
    ~Scrollbar() override;

    void SetRect(const Rect& rect) override;
    void Update() override;
    void Draw() override;
    void Notify(Object* sender) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnDragStart(int x, int y) override;
    void OnDrag(int x, int y) override;
    void OnDragEnd(int x, int y) override;

    virtual void DrawTrack();
    virtual void DrawPart(const Button& part);
    virtual void DrawThumb();

    // Limited to 0..1; lays the page areas out around the thumb.
    void SetPosition(float position);
    float Position() const { return mPosition; }
    // Corner of the thumb along the bar.
    float ThumbStart() const;
    float BackArrowLength() const;
    float ForwardArrowLength() const;

    Button mBackArrow, mForwardArrow, mBackPage, mForwardPage;
    bool mHorizontal = false;
    bool mVertical = false;
    float mPosition = 0;
    float mThumbLength = 100;
    float mTrackLength = 0;
    float mArrowStep = 0;
    float mPageStep = 0;
    int mRepeatCountdown = 0;
    float mDragOffsetX = 0, mDragOffsetY = 0;
    bool mThumbPressed = false;

private:
    // Raised or pressed bevelled box.
    static void DrawBox(float x, float y, float w, float h, bool pressed);
    void Step(const Button* part);
};
