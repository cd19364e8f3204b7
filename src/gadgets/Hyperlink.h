#pragma once

#include <string>

#include "gadgets/Gadget.h"
#include "graphics/Color.h"

class Font;

// A line of text that underlines itself under the pointer; a left click
// notifies the listener or, without one, opens the address through the
// application (which accepts only web addresses).
class Hyperlink : public Gadget {
public:
    Hyperlink();
    ~Hyperlink() override;

    void Draw() override;
    void OnMouseDown(int x, int y, int button) override;

    // The rectangle becomes the text's size at the anchor, moved left by half
    // its width when centred.
    void Layout(bool centred);

    std::string mText;
    std::string mAddress;
    float mAnchorX = 0, mAnchorY = 0;
    Font* mFont = nullptr;
    Color mColor{1, 1, 1, 1};
    Color mHoverColor{1, 1, 0, 1};
    Gadget* mListener = nullptr;
    int mUnderlineThickness = 3;
    int mUnderlineOffset = 0;
};
