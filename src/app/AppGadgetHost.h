#pragma once

#include "gadgets/GadgetHost.h"

class App;

// The application as its gadgets see it: pointer capture, focus, wheel and
// hover targets, the cursor, modal loop steps, the object list and the
// browser. Installed by App for its lifetime.
class AppGadgetHost : public GadgetHost {
public:
    explicit AppGadgetHost(App& app) : mApp(app) {}

    float PointerX() const override;
    float PointerY() const override;
    bool PointerInside() const override;
    void ResendPointer() override;
    Gadget* Capture() const override;
    void SetCapture(Gadget* gadget) override;
    void SetDragging(bool dragging) override;
    void SetHover(Gadget* gadget) override;
    void ClearHover(Gadget* gadget) override;
    void GadgetDied(Gadget* gadget) override;
    void CancelPointer() override;
    void PostCancelPointer() override;
    bool InCancel() const override;
    void ReleaseButton(int x, int y, int button) override;
    void SetCursor(int cursor) override;
    void UpdateCursor() override;
    Gadget* Focus() const override;
    void SetFocus(Gadget* gadget) override;
    Gadget* WheelTarget() const override;
    void SetWheelTarget(Gadget* gadget) override;
    void ShowOnTop(Gadget* gadget) override;
    void Step() override;
    bool QuitRequested() const override;
    uint32_t UpdateCount() const override;
    void AddObject(Object* object) override;
    void RemoveObject(Object* object) override;
    bool OpenURL(const std::string& address) override;
    void PictureChanged() override;
    void DrawBeforeNextUpdate() override;

private:
    App& mApp;
};
