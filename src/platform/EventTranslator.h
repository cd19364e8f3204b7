#pragma once
#include <cstdint>
#include <vector>

#include "platform/EventRecord.h"

union SDL_Event;
class GamePads;

// Turns SDL events into the window event records the application's window
// procedure handles (pointer positions in back-buffer pixels, key codes in the
// virtual-key numbering, typed characters as single bytes).
class EventTranslator {
public:
    // Events for other windows are ignored once the main window's id is known.
    void SetWindowId(uint32_t id) { mWindowId = id; }
    uint32_t WindowId() const { return mWindowId; }
    // Window coordinates become back-buffer pixels: (x - offsetX) * bufferWidth / viewWidth.
    void SetPointerMapping(int offsetX, int offsetY, int viewWidth, int viewHeight, int bufferWidth, int bufferHeight);
    // Controller events go to these pads (they open and close devices as they
    // come and go); null leaves them untranslated. The pads outlive the translator's use.
    void SetPads(GamePads* pads) { mPads = pads; }
    // Appends the records of one event to out and answers how many were added.
    int Translate(const SDL_Event& event, std::vector<EventRecord>& out);

    // Modifier state seen with the last key event.
    bool CtrlHeld() const;
    bool LeftAltHeld() const;
    // The last pointer position, in back-buffer pixels.
    int LastX() const { return mLastX; }
    int LastY() const { return mLastY; }
    // Decodes UTF-8 text into the bytes the fonts know: ASCII and Latin-1 letters;
    // everything else is dropped.
    static std::vector<uint8_t> TextToBytes(const char* utf8);
    // A window position in back-buffer pixels.
    void MapPoint(int x, int y, int& bx, int& by) const;

private:
    void Push(std::vector<EventRecord>& out, uint32_t message, uint32_t p1, uint32_t p2) const;

    uint32_t mWindowId = 0;
    GamePads* mPads = nullptr;
    int mOffsetX = 0, mOffsetY = 0;
    int mViewWidth = 0, mViewHeight = 0;
    int mBufferWidth = 0, mBufferHeight = 0;
    uint16_t mLastMod = 0;
    int mLastX = 0, mLastY = 0;
};
