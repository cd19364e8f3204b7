#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The main window. It is made hidden and without an OpenGL visual (safe mode
// needs none), and is made again, sized, styled and shown by the drawing
// interface afterwards.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Create(const std::string& caption, bool fullscreen);
    void Destroy();
    // Makes the window again at a new size, keeping caption, place and kind.
    // Some drivers (offscreen) fix the OpenGL surface size when the window is
    // made, so the drawing interface does this before it makes its context.
    bool Recreate(int width, int height);
    // The same, choosing the kind: the window surface of safe mode cannot be used on
    // an OpenGL window, and a window cannot gain an OpenGL visual later.
    bool Recreate(int width, int height, bool opengl);
    bool IsOpenGL() const;
    bool IsOpen() const { return mHandle != nullptr; }
    uint32_t Id() const { return mId; }
    void* Native() const { return mHandle; }

    void SetCaption(const std::string& caption);
    // The picture the desktop shows for the window (32-bit ARGB, rows top
    // down); kept for windows made again later. Until one is given, or when
    // it is empty, a plain ball drawn here stands in.
    void SetIcon(const uint32_t* argb, int width, int height);
    void SetSize(int width, int height);
    void GetSize(int& width, int& height) const;
    void GetDrawableSize(int& width, int& height) const;
    void SetPosition(int x, int y);
    void GetPosition(int& x, int& y) const;
    void SetBordered(bool bordered);
    // Full screen at the desktop's own mode: through the window manager where
    // one takes such requests, otherwise by making the window borderless and as
    // large as its display. Off only leaves the manager's full-screen state; the
    // caller gives the window its border and size back, and its place unless the
    // manager puts it back itself. True when the window manager does the switch.
    bool SetFullscreenDesktop(bool on);
    void Show();
    void Hide();
    void Raise();
    void Restore();
    void Minimize();
    bool IsMinimized() const;
    // Not shown (made hidden, or hidden again); a minimised window is not hidden.
    bool IsHidden() const;
    bool HasInputFocus() const;
    // Height of the decoration above the client area; 0 when the system does not say.
    int CaptionHeight() const;

    void CaptureMouse(bool on);
    // The pointer position relative to the client area; false when the window
    // does not have the pointer and no capture lets us see it.
    bool PointerPosition(int& x, int& y) const;
    void StartTextInput();
    void StopTextInput();

private:
    bool Adopt(void* handle);

    void* mHandle = nullptr;
    uint32_t mId = 0;
    std::vector<uint32_t> mIcon;
    int mIconWidth = 0, mIconHeight = 0;
};
