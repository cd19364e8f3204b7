#include "platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// A window named by a stale property may be gone: the error it raises is
// counted here instead of ending the program.
int gErrors = 0;
int CountError(Display*, XErrorEvent*) {
    ++gErrors;
    return 0;
}

bool TakesFullscreenOn(Display* display);
}  // namespace

namespace WindowManager {
bool TakesFullscreen(void* sdlWindow) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    XSync(display, False);
    gErrors = 0;
    auto previous = XSetErrorHandler(CountError);
    const bool takes = TakesFullscreenOn(display);
    XSync(display, False);
    XSetErrorHandler(previous);
    return takes && gErrors == 0;
}
}  // namespace WindowManager

namespace {
bool TakesFullscreenOn(Display* display) {
    const ::Window root = DefaultRootWindow(display);
    auto windowProperty = [&](::Window on, Atom name, ::Window& value) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool ok = XGetWindowProperty(display, on, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                     &data) == Success &&
                  type == XA_WINDOW && format == 32 && count == 1 && data;
        if (ok) value = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return ok;
    };
    // A running manager names its check window on the root, and the check
    // window names itself (a manager that has gone leaves only the first).
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    ::Window manager = 0, self = 0;
    if (check == None || !windowProperty(root, check, manager) || !windowProperty(manager, check, self) ||
        self != manager)
        return false;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullscreen == None) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && data) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullscreen;
    }
    if (data) XFree(data);
    return found;
}
}  // namespace
