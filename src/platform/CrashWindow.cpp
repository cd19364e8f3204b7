/*
 * Shows a report in its own SDL window and turns clicks, keys and typing into plain results. Open
 * must succeed first; after that Pump gathers input and moves the scroll position, and Draw paints
 * a view and clamps that position to the text. Both take the button rectangles from the same two
 * functions, so what is painted and what reacts to a click agree. Close stops SDL video only if
 * Open had started it.
 */
#include "platform/CrashWindow.h"

#include <SDL.h>
#include <SDL_test_font.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int kMargin = 10;
constexpr int kChar = FONT_CHARACTER_SIZE;
constexpr int kLine = FONT_LINE_HEIGHT;
constexpr int kBoxX = 15, kBoxY = 110, kBoxH = 260;
constexpr int kButtonY = 385, kButtonH = 30;

SDL_Window* AsWindow(void* p) { return static_cast<SDL_Window*>(p); }
SDL_Renderer* AsRenderer(void* p) { return static_cast<SDL_Renderer*>(p); }

void SetColor(SDL_Renderer* r, uint32_t rgb) {
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                           255);
}

// Splits at line breaks (CR LF, LF or CR) and wraps at word boundaries to
// the given number of characters.
std::vector<std::string> Wrap(const std::string& text, size_t columns) {
    std::vector<std::string> lines;
    std::string line;
    // Cuts the collected line into rows and adds what is left, even when empty, so blank lines in
    // the text keep their row.
    auto flush = [&] {
        while (line.size() > columns) {
            // The search includes index columns itself, so a word that ends exactly at the edge
            // stays whole: "hello world" at 5 columns finds the space at 5 and gives "hello" and
            // "world".
            size_t cut = line.rfind(' ', columns);
            // A word longer than the row, or a space only at the start, is cut hard at the column
            // limit; a cut of 0 would add an empty row.
            if (cut == std::string::npos || cut == 0) cut = columns;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
            while (!line.empty() && line[0] == ' ') line.erase(0, 1);
        }
        lines.push_back(line);
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            flush();
        } else {
            line += c;
        }
    }
    if (!line.empty()) flush();
    return lines;
}

bool Inside(int px, int py, int x, int y, int w, int h) { return px >= x && py >= y && px < x + w && py < y + h; }
}  // namespace

CrashWindow::~CrashWindow() { Close(); }

// Spans x 10 to 245; with CloseButton's 255 to 490 that leaves 10 pixels at both sides and between
// them.
void CrashWindow::SendButton(int& x, int& y, int& w, int& h) {
    x = kMargin;
    y = kButtonY;
    w = kWidth / 2 - 2 * kMargin + kMargin / 2;
    h = kButtonH;
}

void CrashWindow::CloseButton(int& x, int& y, int& w, int& h) {
    x = kWidth / 2 + kMargin / 2;
    y = kButtonY;
    w = kWidth / 2 - 2 * kMargin + kMargin / 2;
    h = kButtonH;
}

bool CrashWindow::Open(const std::string& title, bool allowHidden) {
    Close();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Desktops group windows by class; the report is not the game's window.
        setenv("SDL_VIDEO_X11_WMCLASS", "TarvixCrashWindow", 1);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", "TarvixCrashWindow", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        mStartedVideo = true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver is known only once video runs, so the test comes after the start and Close takes
    // that start back.
    if (!allowHidden && driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        Close();
        return false;
    }
    mWindow = SDL_CreateWindow(title.c_str(), 100, 100, kWidth, kHeight, SDL_WINDOW_SHOWN);
    if (!mWindow) {
        Close();
        return false;
    }
    mRenderer = SDL_CreateRenderer(AsWindow(mWindow), -1, SDL_RENDERER_SOFTWARE);
    if (!mRenderer) {
        Close();
        return false;
    }
    // Without text input switched on, SDL sends no SDL_TEXTINPUT events and typed would stay
    // empty.
    SDL_StartTextInput();
    return true;
}

// Also cleans up a half-finished Open; a second call finds nothing left to do. The font's textures
// belong to the renderer, so they go before it.
void CrashWindow::Close() {
    if (mRenderer) {
        SDLTest_CleanupTextDrawing();
        SDL_DestroyRenderer(AsRenderer(mRenderer));
    }
    if (mWindow) SDL_DestroyWindow(AsWindow(mWindow));
    mRenderer = mWindow = nullptr;
    if (mStartedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    mStartedVideo = false;
}

CrashWindowInput CrashWindow::Pump(int waitMs) {
    CrashWindowInput input;
    if (!mWindow) {
        // A caller looping until close is set ends at once when there is no window.
        input.close = true;
        return input;
    }
    SDL_Event e;
    // Only the first event is waited for; the rest of the queue is then drained without waiting,
    // so one call can report several actions.
    bool have = SDL_WaitEventTimeout(&e, waitMs) != 0;
    const int visible = kBoxH / kLine - 1;
    while (have) {
        switch (e.type) {
            case SDL_QUIT:
                input.close = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.close = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    int x, y, w, h;
                    SendButton(x, y, w, h);
                    if (Inside(e.button.x, e.button.y, x, y, w, h)) input.send = true;
                    CloseButton(x, y, w, h);
                    if (Inside(e.button.x, e.button.y, x, y, w, h)) input.close = true;
                }
                break;
            case SDL_MOUSEWHEEL:
                // The wheel counts positive away from the user, which moves up the text by three
                // rows a notch. The position may leave its range here; Draw brings it back.
                mScroll -= e.wheel.y * 3;
                break;
            case SDL_TEXTINPUT:
                input.typed += e.text.text;
                break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_BACKSPACE:
                        // Only counted: Pump changes no text itself.
                        ++input.backspaces;
                        break;
                    case SDLK_UP:
                        --mScroll;
                        break;
                    case SDLK_DOWN:
                        ++mScroll;
                        break;
                    case SDLK_PAGEUP:
                        mScroll -= visible;
                        break;
                    case SDLK_PAGEDOWN:
                        mScroll += visible;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        have = SDL_PollEvent(&e) != 0;
    }
    return input;
}

void CrashWindow::Draw(const CrashWindowView& view) {
    if (!mRenderer) return;
    SDL_Renderer* r = AsRenderer(mRenderer);
    SetColor(r, 0xD4D0C8);
    SDL_RenderClear(r);

    // The static text.
    SetColor(r, 0x000000);
    int y = kMargin;
    for (const std::string& line : Wrap(view.staticText, (kWidth - 2 * kMargin) / kChar)) {
        // Rows start at 10, 20 and so on; the one at 80 ends at 88 and is the last, as the next
        // would reach the heading's panel at 89.
        if (y + kChar > 88) break;
        SDLTest_DrawString(r, kMargin, y, line.c_str());
        y += kLine;
    }

    // The heading on its coloured panel.
    SDL_Rect panel{12, 92 - 3, static_cast<int>(view.heading.size()) * kChar + 8, kChar + 6};
    SetColor(r, view.headingColor);
    SDL_RenderFillRect(r, &panel);
    SetColor(r, 0xFFFFFF);
    SDLTest_DrawString(r, 16, 92, view.heading.c_str());

    // The box, scrolled; a new text starts at its top, typing follows the end.
    const int boxW = kWidth - 30;
    SDL_Rect box{kBoxX, kBoxY, boxW, kBoxH};
    SetColor(r, view.boxColor);
    SDL_RenderFillRect(r, &box);
    SetColor(r, 0x808080);
    SDL_RenderDrawRect(r, &box);
    std::string text = view.boxText;
    if (view.caret) text += "_";
    const std::vector<std::string> lines = Wrap(text, static_cast<size_t>((boxW - 8) / kChar));
    // 260 / 10 - 1 = 25 rows. The text starts 5 pixels down, so a 26th row at 365 would end at
    // 373, past the box's edge at 370.
    const int visible = kBoxH / kLine - 1;
    // Compares with the text of the previous Draw, so this must run before mLastBox is replaced.
    // With a caret, each change scrolls to the end. Without one, a text that merely grew ("abc" to
    // "abcdef") keeps the position, while any other change goes back to the top.
    if (text != mLastBox && view.caret) mScroll = static_cast<int>(lines.size()) - visible;
    else if (text != mLastBox && mLastBox.compare(0, std::string::npos, text, 0, mLastBox.size()) != 0) mScroll = 0;
    mLastBox = text;
    mBoxLines = static_cast<int>(lines.size());
    // The upper limit goes first: 10 lines give 10 - 25 = -15, which the next check turns into 0.
    if (mScroll > mBoxLines - visible) mScroll = mBoxLines - visible;
    if (mScroll < 0) mScroll = 0;
    SetColor(r, view.boxLightText ? 0xFFFFFF : 0x000000);
    y = kBoxY + 5;
    for (int i = mScroll; i < mBoxLines && i < mScroll + visible; ++i) {
        SDLTest_DrawString(r, kBoxX + 4, y, lines[static_cast<size_t>(i)].c_str());
        y += kLine;
    }

    // The buttons.
    auto button = [&](int bx, int by, int bw, int bh, const std::string& label, bool enabled) {
        SDL_Rect rect{bx, by, bw, bh};
        SetColor(r, 0xE8E8E8);
        SDL_RenderFillRect(r, &rect);
        SetColor(r, 0x404040);
        SDL_RenderDrawRect(r, &rect);
        // Disabled is only a look: Pump reports send for a click on the button either way, so the
        // caller has to check.
        SetColor(r, enabled ? 0x000000 : 0xA0A0A0);
        const int tx = bx + (bw - static_cast<int>(label.size()) * kChar) / 2;
        SDLTest_DrawString(r, tx, by + (bh - kChar) / 2, label.c_str());
    };
    int bx, by, bw, bh;
    SendButton(bx, by, bw, bh);
    button(bx, by, bw, bh, view.sendLabel, view.sendEnabled);
    CloseButton(bx, by, bw, bh);
    button(bx, by, bw, bh, view.closeLabel, true);
    SDL_RenderPresent(r);
}

void CrashWindow::PushClick(int x, int y) {
    if (!mWindow) return;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(AsWindow(mWindow));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void CrashWindow::PushText(const std::string& text) {
    if (!mWindow) return;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(AsWindow(mWindow));
    SDL_strlcpy(e.text.text, text.c_str(), sizeof e.text.text);
    SDL_PushEvent(&e);
}

uint32_t CrashWindow::PixelAt(int x, int y) {
    if (!mRenderer) return 0;
    SDL_Rect rect{x, y, 1, 1};
    Uint32 pixel = 0;
    if (SDL_RenderReadPixels(AsRenderer(mRenderer), &rect, SDL_PIXELFORMAT_RGB888, &pixel, 4) != 0) return 0;
    // The format leaves the top byte unused, so it is masked off. A result of 0 also stands for a
    // failed read and cannot be told from black.
    return pixel & 0xFFFFFF;
}
