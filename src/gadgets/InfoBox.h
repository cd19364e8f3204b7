#pragma once

#include <string>

#include "gadgets/Button.h"
#include "gadgets/Gadget.h"

// The full-screen modal message box: a veil over the whole screen, the panel,
// the message, and an OK button or a YES and a NO button. Shown with
// ShowModal, which answers 1 for OK or YES and 0 for NO; the caller then
// kills it.
class InfoBox : public Gadget {
public:
    explicit InfoBox(bool yesNo);
    ~InfoBox() override;

    void Draw() override;
    void Notify(Object* sender) override;
    // Keys and pads: the focus order, where it starts, the way back.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;
    bool GoBack() override;

    // Breaks the text into lines no wider than the panel's text column.
    void SetText(const std::string& text);

    bool mYesNo = false;
    std::string mText;
    Button mFirst;
    Button mSecond;
};
