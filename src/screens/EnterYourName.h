#pragma once

#include <string>

#include "gadgets/EditBox.h"
#include "gadgets/Gadget.h"

// The modal dialog that asks for a name for the high-score table. It is run
// with ShowModal; once a name with at least one non-blank character is
// accepted with Return, the loop ends and the caller reads mAcceptedName and
// kills the dialog.
class EnterYourName : public Gadget {
public:
    EnterYourName();
    ~EnterYourName() override;

    void Init() override;
    void Draw() override;
    void Notify(Object* sender) override;
    // Keys and pads: the focus order and where it starts.
    void FocusOrder(std::vector<Gadget*>& out) override;
    Gadget* DefaultFocus() override;

    EditBox mField;
    std::string mAcceptedName;
};
