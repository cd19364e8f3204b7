#pragma once
#include <cstdint>
#include <string>

// What the report window shows; colours as 0xRRGGBB.
struct CrashWindowView {
    std::string staticText;
    std::string heading;
    uint32_t headingColor = 0;
    std::string boxText;
    uint32_t boxColor = 0;
    bool boxLightText = true;  // light text on a dark box
    bool caret = false;        // the box takes typing
    std::string sendLabel;
    bool sendEnabled = false;
    std::string closeLabel;
};

// What the user did since the last pump.
struct CrashWindowInput {
    bool send = false;
    bool close = false;
    std::string typed;  // UTF-8
    int backspaces = 0;
};

// The crash report's window: a plain SDL window drawn by SDL's software
// renderer with its built-in 8 x 8 font. It uses none of the game's data,
// fonts or controls, which may be what crashed. 500 x 460 at 100, 100: a
// static text at the top, a coloured heading at 12, 92, one box at 15, 110
// (client width - 30 by 260, scrolled with the wheel or the arrow and page
// keys) and two buttons at y 385.
class CrashWindow {
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 460;

    CrashWindow() = default;
    ~CrashWindow();
    CrashWindow(const CrashWindow&) = delete;
    CrashWindow& operator=(const CrashWindow&) = delete;

    // False when there is no display to show it on: video cannot start, or
    // the driver is one nobody sees (dummy, offscreen) and allowHidden is off.
    bool Open(const std::string& title, bool allowHidden = false);
    void Close();
    // Waits up to waitMs for events and answers what they asked for.
    CrashWindowInput Pump(int waitMs);
    void Draw(const CrashWindowView& view);
    // The colour of a drawn pixel as 0xRRGGBB (tests).
    uint32_t PixelAt(int x, int y);
    // Queues a left click or typed text as if the user had done it (tests).
    void PushClick(int x, int y);
    void PushText(const std::string& text);
    // Where the buttons are (tests click them).
    static void SendButton(int& x, int& y, int& w, int& h);
    static void CloseButton(int& x, int& y, int& w, int& h);

private:
    void* mWindow = nullptr;
    void* mRenderer = nullptr;
    bool mStartedVideo = false;
    int mScroll = 0;
    int mBoxLines = 0;
    std::string mLastBox;
};
