#pragma once
// A private X server for tests that need a real one (Xvfb), and the small
// client requests they make of it: finding the game's window, asking it to
// close as a window manager's close box does, reading its place, and grabbing
// the root window's pixels as a screen grab (xwd) does.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// True when the program can be run from PATH.
inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        if (access((all.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A private X server on a free display number, stopped on destruction.
class XServer {
public:
    explicit XServer(const std::string& screen = "1024x768x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        mPid = fork();
        if (mPid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // No reset when the last client leaves: a reset writes the display number again.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[16] = {};
        ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        mPipe = fds[0];
        if (n > 0) mDisplay = ":" + std::string(buffer, buffer + n - (buffer[n - 1] == '\n' ? 1 : 0));
    }
    ~XServer() {
        if (mPipe >= 0) close(mPipe);
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& Display() const { return mDisplay; }

private:
    pid_t mPid = -1;
    int mPipe = -1;
    std::string mDisplay;
};

// One client connection to the server.
class XClient {
public:
    explicit XClient(const std::string& display) : mDisplay(XOpenDisplay(display.c_str())) {
        // Windows come and go while they are looked at: such errors are expected.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    }
    ~XClient() {
        if (mDisplay) XCloseDisplay(mDisplay);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;
    bool IsOpen() const { return mDisplay != nullptr; }
    ::Display* Native() const { return mDisplay; }

    // The mapped window (at any depth) whose name starts with `prefix`; 0 when none.
    ::Window FindMapped(const std::string& prefix) { return mDisplay ? Find(DefaultRootWindow(mDisplay), prefix) : 0; }

    // What a window manager sends for the close box: WM_PROTOCOLS / WM_DELETE_WINDOW.
    void SendClose(::Window window) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(mDisplay, window, False, NoEventMask, &e);
        XFlush(mDisplay);
    }

    // The window's place and size on the root window; false when it is gone.
    bool Geometry(::Window window, int& x, int& y, int& width, int& height) {
        XWindowAttributes a;
        if (!mDisplay || !XGetWindowAttributes(mDisplay, window, &a)) return false;
        ::Window child = 0;
        XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child);
        width = a.width;
        height = a.height;
        return true;
    }

    // True once a window manager runs and takes charge of new windows: a probe
    // window of ours gets reparented into its frame. The desktop-conventions
    // property alone is not enough: a window manager sets it early in its
    // start-up, and a window mapped before the start-up ends may never be
    // managed, so its owner waits for the map forever.
    bool WindowManagerManagesWindows() {
        if (!mDisplay) return false;
        const Atom check = XInternAtom(mDisplay, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) return false;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(mDisplay, DefaultRootWindow(mDisplay), check, 0, 1, False, XA_WINDOW,
                                              &type, &format, &count, &after, &data) == Success &&
                           count == 1;
        if (data) XFree(data);
        if (!found) return false;
        const ::Window root = DefaultRootWindow(mDisplay);
        const ::Window probe = XCreateSimpleWindow(mDisplay, root, 0, 0, 16, 16, 0, 0, 0);
        XStoreName(mDisplay, probe, "window manager probe");
        XMapWindow(mDisplay, probe);
        XSync(mDisplay, False);
        bool managed = false;
        for (int i = 0; i < 40 && !managed; ++i) {
            usleep(25 * 1000);
            ::Window at = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            if (XQueryTree(mDisplay, probe, &at, &parent, &children, &n)) managed = parent != root;
            if (children) XFree(children);
        }
        XDestroyWindow(mDisplay, probe);
        XSync(mDisplay, False);
        return managed;
    }

    // The whole screen as 0xRRGGBB pixels, row by row from the top.
    std::vector<uint32_t> GrabRoot(int& width, int& height) {
        std::vector<uint32_t> pixels;
        width = height = 0;
        if (!mDisplay) return pixels;
        const ::Window root = DefaultRootWindow(mDisplay);
        XWindowAttributes a;
        XGetWindowAttributes(mDisplay, root, &a);
        XImage* image = XGetImage(mDisplay, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image) return pixels;
        width = a.width;
        height = a.height;
        pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixels;
    }

private:
    ::Window Find(::Window at, const std::string& prefix) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(mDisplay, at, &root, &parent, &children, &count)) return 0;
        ::Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            char* name = nullptr;
            if (XGetWindowAttributes(mDisplay, children[i], &a) && a.map_state == IsViewable &&
                XFetchName(mDisplay, children[i], &name) && name) {
                if (std::string(name).rfind(prefix, 0) == 0) found = children[i];
            }
            if (name) XFree(name);
            if (!found) found = Find(children[i], prefix);
        }
        if (children) XFree(children);
        return found;
    }

    ::Display* mDisplay = nullptr;
};
