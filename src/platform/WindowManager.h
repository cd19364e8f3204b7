#pragma once

// What the desktop's window manager does for us.
namespace WindowManager {
// True when a window manager that follows the desktop conventions runs and
// takes full-screen requests for the SDL window (checked on X11; elsewhere
// SDL's request is trusted). Without one nobody acts on such a request and
// the window would keep its size in a corner of the display.
bool TakesFullscreen(void* sdlWindow);
}  // namespace WindowManager
