#pragma once
#include <cstdint>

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
    // Colour cursors cut from a picture of `frames` frames side by side
    // (packed ARGB pixels, rows top first), one for each kind from Arrow on;
    // the hot spot is the frame's centre less `drop` rows, so the picture
    // shows that much below the pointer. False when the driver makes none.
    bool SetCustom(const uint32_t* argb, int width, int height, int frames, int drop);
    // While on, the kinds that have a custom cursor show it.
    void UseCustom(bool on) { mUseCustom = on; }
    bool HasCustom() const { return mCustom[Arrow] != nullptr; }
    // Makes the cursor of that kind the window's; out-of-range kinds show the
    // arrow. Without any cursor (a driver with no cursor support) the current
    // one stays.
    void Show(int kind);

private:
    void NoteMissing();

    void* mCursors[Count] = {};
    void* mCustom[Count] = {};
    bool mUseCustom = false;
    bool mMissingLogged = false;
    void* mShown = nullptr;
};
