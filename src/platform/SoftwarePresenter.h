#pragma once

#include <cstdint>

class Window;

// Shows the software renderer's pixels through the window surface: 1:1 in a
// window, scaled with black bars in full screen. Never uses OpenGL, so the
// window must have been made without an OpenGL visual.
class SoftwarePresenter {
public:
    enum Format { ARGB8888 = 1, RGB565 = 2, RGB555 = 3 };

    SoftwarePresenter() = default;
    ~SoftwarePresenter();
    SoftwarePresenter(const SoftwarePresenter&) = delete;
    SoftwarePresenter& operator=(const SoftwarePresenter&) = delete;

    // Wraps the pixel buffer (kept alive by the caller) once.
    bool Init(uint8_t* pixels, int width, int height, int pitch, Format format);
    void Release();
    // Copies the pixels onto the window. False when the window has no surface.
    bool Present(Window& window, bool fullscreen);

private:
    void* mSource = nullptr;   // SDL_Surface over the caller's pixels
    void* mStaging = nullptr;  // the pixels in the window's format, for the scaled blit
    int mWidth = 0, mHeight = 0;
};
