#pragma once
// An application driven by window event records on a fake clock, and a
// gadget that writes down what reaches it.

#include <filesystem>
#include <string>
#include <vector>

#include "app/GlorbBurstersApp.h"
#include "gadgets/Gadget.h"
#include "platform/DataPath.h"
#include "platform/EventRecord.h"
#include "platform/FakeClock.h"
#include "platform/WindowMessages.h"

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

class Probe : public Gadget {
 public:
  Probe(std::vector<std::string>& log, std::string label) : mLog(log), mLabel(std::move(label)) {}
  void OnMouseDown(int x, int y, int b) override { Note("down", x, y, b); }
  void OnMouseUp(int x, int y, int b) override { Note("up", x, y, b); }
  void OnDoubleClick(int x, int y, int b) override { Note("dbl", x, y, b); }
  void OnDragStart(int x, int y) override { Note("dragstart", x, y); }
  void OnDrag(int x, int y) override { Note("drag", x, y); }
  void OnDragEnd(int x, int y) override { Note("dragend", x, y); }
  void OnEnter() override { mLog.push_back(mLabel + " enter"); }
  void OnLeave() override { mLog.push_back(mLabel + " leave"); }
  void OnKeyDown(uint32_t k) override { mLog.push_back(mLabel + " key " + std::to_string(k)); }
  void Note(const char* what, int x, int y, int b = 99) {
    std::string line = mLabel + " " + what + " " + std::to_string(x) + "," + std::to_string(y);
    if (b != 99) line += " " + std::to_string(b);
    mLog.push_back(line);
  }
  std::vector<std::string>& mLog;
  std::string mLabel;
};

// The generated game data, for tests that load the real pictures and fonts.
inline bool EnterGameFolder() {
  std::error_code error;
  std::filesystem::current_path(GLORB_GAME_DIR, error);
  DataPath::Shared().ClearCache();
  return !error && std::filesystem::exists("Graphics");
}
