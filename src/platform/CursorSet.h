#pragma once

// The window's mouse cursors: the system arrow, wait, hand and text beam, and
// three of our own (pointer, spare hand, blank), all 32 x 32.
class CursorSet {
 public:
  enum Kind { Arrow = 0, Wait = 1, Hand = 2, TextBeam = 3, Pointer = 4, SpareHand = 5, Blank = 6, Count = 7 };

  CursorSet() = default;
  ~CursorSet();
  CursorSet(const CursorSet&) = delete;
  CursorSet& operator=(const CursorSet&) = delete;

  void Create();
  void Destroy();
  // Makes the cursor of that kind the window's; out-of-range kinds show the arrow.
  void Show(int kind);

 private:
  void* mCursors[Count] = {};
  void* mShown = nullptr;
};
