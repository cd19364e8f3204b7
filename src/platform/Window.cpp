/*
 * Wraps one SDL window whose handle is null while none is open; the size, place and state calls
 * then do nothing or report zero or false. Create and both forms of Recreate end in Adopt, which
 * stores the new handle and id and applies the icon again, because a new SDL window starts without
 * it. The icon's pixels are kept here, so they outlast each window. Recreate destroys the old
 * window, so ids and native pointers taken earlier must be fetched again.
 */
#include "platform/Window.h"

#include <SDL.h>

#include <vector>

#include "platform/Diagnostics.h"
#include "platform/WindowManager.h"

namespace {
SDL_Window* W(void* h) { return static_cast<SDL_Window*>(h); }

// A small generated icon: a coloured ball on a transparent background.
void SetGeneratedIcon(SDL_Window* window) {
    const int size = 32;
    std::vector<uint32_t> pixels(size * size, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The pixels run from 0 to 31, so the middle is 15.5. The corner (0, 0) has d2 =
            // 480.5, above 225, and stays transparent.
            float dx = x - 15.5f, dy = y - 15.5f;
            float d2 = dx * dx + dy * dy;
            if (d2 > 15.0f * 15.0f) continue;
            // Brightest at (11, 10), up and left of the middle, where the colour is (250, 160,
            // 200). The floor of 0.25 keeps the far rim at (107, 70, 50) instead of going darker.
            float shine = 1.0f - ((x - 11.0f) * (x - 11.0f) + (y - 10.0f) * (y - 10.0f)) / 500.0f;
            if (shine < 0.25f) shine = 0.25f;
            uint32_t r = static_cast<uint32_t>(60 + 190 * shine);
            uint32_t g = static_cast<uint32_t>(40 + 120 * shine);
            uint32_t b = static_cast<uint32_t>(200 * shine);
            pixels[y * size + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    // The surface uses the memory of pixels without copying it, so the vector must outlive the
    // surface. SDL_SetWindowIcon takes its own copy, and both can go afterwards.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
}  // namespace

Window::~Window() { Destroy(); }

bool Window::Create(const std::string& caption, bool fullscreen) {
    // A second Create replaces the window instead of leaking the first.
    Destroy();
    // The window starts without an OpenGL visual, so safe mode never loads an
    // OpenGL driver; the OpenGL device makes the window again with one. These
    // attributes are what that window asks for.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    // No profile is asked for, since profiles exist only from OpenGL 3.2 on.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    int x = 64, y = 64;
    // Recreate reads these two styles back from the window and carries them over, so the choice
    // made here outlasts the first window.
    if (fullscreen) {
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
        x = y = 1;
    }
    return Adopt(SDL_CreateWindow(caption.c_str(), x, y, 256, 256, flags));
}

bool Window::Recreate(int width, int height) { return Recreate(width, height, IsOpenGL()); }

bool Window::IsOpenGL() const { return mHandle && (SDL_GetWindowFlags(W(mHandle)) & SDL_WINDOW_OPENGL); }

bool Window::Recreate(int width, int height, bool opengl) {
    if (!mHandle) return false;
    SDL_Window* old = W(mHandle);
    int x = 0, y = 0;
    SDL_GetWindowPosition(old, &x, &y);
    // Copied into a string because SDL's pointer belongs to the window destroyed below.
    std::string caption = SDL_GetWindowTitle(old);
    // Made hidden; the drawing interface shows it once it is placed.
    Uint32 flags = (SDL_GetWindowFlags(old) & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP)) | SDL_WINDOW_HIDDEN |
                   (opengl ? SDL_WINDOW_OPENGL : 0);
    // The old window goes before the new one is made. If that fails, no window is open and IsOpen
    // gives false.
    Destroy();
    return Adopt(SDL_CreateWindow(caption.c_str(), x, y, width, height, flags));
}

// Takes the result of SDL_CreateWindow as it is, null included. Both callers run Destroy first, so
// a failure leaves handle and id cleared.
bool Window::Adopt(void* handle) {
    SDL_Window* window = W(handle);
    if (!window) {
        Diagnostics::Write("CreateWindow failed: %s", SDL_GetError());
        return false;
    }
    mHandle = window;
    mId = SDL_GetWindowID(window);
    if (mIcon.empty()) SetGeneratedIcon(window);
    else SetIcon(mIcon.data(), mIconWidth, mIconHeight);
    return true;
}

void Window::SetIcon(const uint32_t* argb, int width, int height) {
    // A null picture or a side outside 1 to 1024 is ignored, and the icon set before stays.
    if (argb == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) return;
    // Adopt passes the stored pixels themselves, and a vector must not be assigned from its own
    // contents, so the copy is skipped then.
    if (argb != mIcon.data()) {
        mIcon.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
        mIconWidth = width;
        mIconHeight = height;
    }
    // Without a window the picture is only stored; Adopt puts it on the next one.
    if (!mHandle) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(mIcon.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(W(mHandle), icon);
    SDL_FreeSurface(icon);
}

// Can be called repeatedly. The stored icon is kept on purpose, for the next window.
void Window::Destroy() {
    if (!mHandle) return;
    SDL_DestroyWindow(W(mHandle));
    mHandle = nullptr;
    mId = 0;
}

void Window::SetCaption(const std::string& caption) {
    if (mHandle) SDL_SetWindowTitle(W(mHandle), caption.c_str());
}
void Window::SetSize(int width, int height) {
    if (mHandle) SDL_SetWindowSize(W(mHandle), width, height);
}
void Window::GetSize(int& width, int& height) const {
    // Set first, so the caller gets zeros and not stale values when there is no window.
    width = height = 0;
    if (mHandle) SDL_GetWindowSize(W(mHandle), &width, &height);
}
void Window::GetDrawableSize(int& width, int& height) const {
    width = height = 0;
    // Counted in pixels, which can be more than GetSize reports on a high-density display.
    if (mHandle) SDL_GL_GetDrawableSize(W(mHandle), &width, &height);
}
void Window::SetPosition(int x, int y) {
    if (mHandle) SDL_SetWindowPosition(W(mHandle), x, y);
}
void Window::GetPosition(int& x, int& y) const {
    x = y = 0;
    if (mHandle) SDL_GetWindowPosition(W(mHandle), &x, &y);
}
void Window::SetBordered(bool bordered) {
    if (mHandle) SDL_SetWindowBordered(W(mHandle), bordered ? SDL_TRUE : SDL_FALSE);
}
bool Window::SetFullscreenDesktop(bool on) {
    if (!mHandle) return false;
    SDL_Window* window = W(mHandle);
    if (!on) {
        // The borderless cover made further down doesn't set this flag, so leaving it also gives
        // false and the caller does all the restoring.
        if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return false;
        SDL_SetWindowFullscreen(window, 0);
        return true;
    }
    if (WindowManager::TakesFullscreen(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return true;
    }
    // Nobody to ask: the window itself covers its display, borderless.
    int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    // An unknown display gives a negative index, and the first display is used instead.
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0) return false;
    // The border goes first, so that the client area alone fills the display. The position matters
    // as well: a display to the right of one 1920 wide can start at x = 1920.
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_RaiseWindow(window);
    return false;
}
void Window::Show() {
    if (mHandle) SDL_ShowWindow(W(mHandle));
}
void Window::Hide() {
    if (mHandle) SDL_HideWindow(W(mHandle));
}
void Window::Raise() {
    if (mHandle) SDL_RaiseWindow(W(mHandle));
}
void Window::Restore() {
    if (mHandle) SDL_RestoreWindow(W(mHandle));
}
void Window::Minimize() {
    if (mHandle) SDL_MinimizeWindow(W(mHandle));
}
bool Window::IsMinimized() const { return mHandle && (SDL_GetWindowFlags(W(mHandle)) & SDL_WINDOW_MINIMIZED); }
bool Window::IsHidden() const { return mHandle && (SDL_GetWindowFlags(W(mHandle)) & SDL_WINDOW_HIDDEN); }
bool Window::HasInputFocus() const { return mHandle && (SDL_GetWindowFlags(W(mHandle)) & SDL_WINDOW_INPUT_FOCUS); }
int Window::CaptionHeight() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    // SDL can't tell the border sizes on every system; its error then counts as no caption.
    if (!mHandle || SDL_GetWindowBordersSize(W(mHandle), &top, &left, &bottom, &right) != 0) return 0;
    return top;
}

void Window::CaptureMouse(bool on) {
    if (mHandle) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool Window::PointerPosition(int& x, int& y) const {
    x = y = 0;
    if (!mHandle) return false;
    // With the mouse captured the pointer may be outside the window, so the place is worked out
    // from desktop coordinates and can be negative: pointer at 90, window at 100 gives -10.
    if (SDL_GetWindowFlags(W(mHandle)) & SDL_WINDOW_MOUSE_CAPTURE) {
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(W(mHandle), &wx, &wy);
        x = gx - wx;
        y = gy - wy;
        return true;
    }
    // SDL_GetMouseState is relative to the window that has the mouse focus, so its numbers mean
    // something here only when that is this window.
    if (SDL_GetMouseFocus() != W(mHandle)) return false;
    SDL_GetMouseState(&x, &y);
    return true;
}

// Text input is one switch for the whole of SDL 2, so neither call needs a window handle.
void Window::StartTextInput() { SDL_StartTextInput(); }
void Window::StopTextInput() { SDL_StopTextInput(); }
