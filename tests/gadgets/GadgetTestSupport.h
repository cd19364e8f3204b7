#pragma once
// An application driven by window event records on a fake clock, and the
// shared probe gadget that writes down what reaches it.

#include <filesystem>
#include <string>
#include <vector>

#include "app/GlorbBurstersApp.h"
#include "gadgets/Gadget.h"
#include "platform/DataPath.h"
#include "platform/EventRecord.h"
#include "platform/FakeClock.h"
#include "platform/WindowMessages.h"
#include "support/GadgetProbe.h"
#include "support/GameRunFolder.h"

namespace Msg = WindowMessages;

class TestApp : public GlorbBurstersApp {
public:
    TestApp() {
        SetClock(&mFake);
        ResetTimer();
    }
    ~TestApp() override {
        // Gadgets that live on the test's stack are not the manager's to delete.
        mGadgets.Purge();
        while (mGadgets.Count() > 0) mGadgets.Remove(mGadgets.Get(mGadgets.Count() - 1));
    }
    // One record as the window procedure gets it; dispatched at the next update.
    void Send(uint32_t message, int x, int y, uint32_t p1 = 0) { WindowProc(0, message, p1, PackPosition(x, y)); }
    void Move(int x, int y) { Send(Msg::MouseMove, x, y); }
    void Press(int x, int y) { Send(Msg::LButtonDown, x, y, Msg::MouseLeftHeld); }
    void Release(int x, int y) { Send(Msg::LButtonUp, x, y); }
    void Click(int x, int y) {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }
    // Runs loop passes until one more update has run.
    void Tick() {
        const uint32_t before = mUpdateCount;
        while (mUpdateCount == before) {
            mFake.Advance(10);
            Step();
        }
    }
    FakeClock mFake;
};

// The generated game data, for tests that load the real pictures and fonts:
// a private working folder linking to it, kept for the test program's life.
inline bool EnterGameFolder() {
    static GameRunFolder folder;
    std::error_code error;
    std::filesystem::current_path(folder.Folder().Path(), error);
    DataPath::Shared().ClearCache();
    return !error && std::filesystem::exists("Graphics");
}
