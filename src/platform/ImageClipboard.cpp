/*
 * SetImage stores the PNG and BMP bytes and claims the X11 CLIPBOARD; Pump later serves requests
 * from those bytes and drops them once another owner takes over. Without an X11 claim the buffers
 * are emptied and the PNG is piped to wl-copy, whose process id is kept until Reap collects it.
 * gLock guards the buffers, the X connection and the child list.
 */
#include "platform/ImageClipboard.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

// Not recursive: SetImage calls Reap before taking it, and TakeX11Selection and AnswerRequest run
// with it already held.
std::mutex gLock;
std::vector<pid_t> gChildren;

// What we offer while we own the X11 CLIPBOARD selection. The selection is
// owned by a small unmapped window on a connection of our own: SDL answers
// selection requests on its windows itself (for its text clipboard).
Display* gDisplay = nullptr;
::Window gOwner = 0;
std::vector<uint8_t> gPng;
std::vector<uint8_t> gBmp;

bool TakeX11Selection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    if (!gDisplay) {
        gDisplay = XOpenDisplay(nullptr);
        if (!gDisplay) return false;
        gOwner = XCreateSimpleWindow(gDisplay, DefaultRootWindow(gDisplay), 0, 0, 1, 1, 0, 0, 0);
    }
    Atom clipboard = XInternAtom(gDisplay, "CLIPBOARD", False);
    XSetSelectionOwner(gDisplay, clipboard, gOwner, CurrentTime);
    XFlush(gDisplay);
    // XSetSelectionOwner reports no outcome, so the claim counts only if the server names our
    // window as owner.
    return XGetSelectionOwner(gDisplay, clipboard) == gOwner;
}

void AnswerRequest(const XSelectionRequestEvent& request) {
    Display* display = request.display;
    Atom targets = XInternAtom(display, "TARGETS", False);
    Atom png = XInternAtom(display, "image/png", False);
    Atom bmp = XInternAtom(display, "image/bmp", False);
    // Old clients send None as the property; the convention is then to store the data under the
    // target's own atom.
    Atom property = request.property != None ? request.property : request.target;

    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None tells the requestor it was refused; it is replaced only after the data has been stored
    // on its window.
    reply.property = None;

    // One request must carry the whole picture; larger than the server takes is refused.
    long maxBytes = XExtendedMaxRequestSize(display);
    // The extended size is 0 when the server has no big requests. Both sizes count 4-byte units:
    // 65535 gives 262140 - 1024 = 261116 bytes, the 1024 leaving room for the request's header.
    if (maxBytes == 0) maxBytes = XMaxRequestSize(display);
    maxBytes = maxBytes * 4 - 1024;

    if (request.target == targets) {
        Atom offered[] = {targets, png, bmp};
        // Xlib takes format 32 data as an array of longs, even where a long has 64 bits, so Atoms
        // can be passed as they are.
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 3);
        reply.property = property;
    } else if (request.target == png || request.target == bmp) {
        const std::vector<uint8_t>& data = request.target == png ? gPng : gBmp;
        if (!data.empty() && (long)data.size() <= maxBytes) {
            XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace, data.data(),
                            (int)data.size());
            reply.property = property;
        }
    }
    // Sent for a refusal too, otherwise the requestor would wait for an answer until it times out.
    XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

bool OnPath(const char* program) {
    const char* path = getenv("PATH");
    if (!path) return false;
    std::string all(path);
    size_t start = 0;
    // "/bin:/usr/bin" has 13 characters: end is 4, then 13, and start becomes 5, then 14, which
    // stops the loop. Empty entries are skipped, though a shell would take them as the current
    // folder.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            struct stat st;
            // Folders usually carry the execute bit as well, so the regular file test is needed
            // beside access.
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

void ImageClipboard::Reap() {
    std::lock_guard<std::mutex> hold(gLock);
    for (size_t i = 0; i < gChildren.size();) {
        int status = 0;
        pid_t r = waitpid(gChildren[i], &status, WNOHANG);
        // ECHILD means the process was already collected elsewhere, so its id is dropped too. The
        // index stays put after an erase because the next id has moved into its place.
        if (r == gChildren[i] || (r < 0 && errno == ECHILD)) gChildren.erase(gChildren.begin() + (long)i);
        else ++i;
    }
}

std::vector<uint8_t> ImageClipboard::Offered(const char* mimeType) {
    std::lock_guard<std::mutex> hold(gLock);
    if (std::strcmp(mimeType, "image/png") == 0) return gPng;
    if (std::strcmp(mimeType, "image/bmp") == 0) return gBmp;
    return {};
}

void ImageClipboard::Pump() {
    std::lock_guard<std::mutex> hold(gLock);
    if (!gDisplay) return;
    while (XPending(gDisplay) > 0) {
        XEvent event;
        XNextEvent(gDisplay, &event);
        if (event.type == SelectionRequest) {
            AnswerRequest(event.xselectionrequest);
        } else if (event.type == SelectionClear) {
            // Another program took the clipboard: nothing of ours is offered any more.
            gPng.clear();
            gBmp.clear();
        }
    }
}

bool ImageClipboard::SetImage(const std::vector<uint8_t>& png, const std::vector<uint8_t>& bmp) {
    Reap();
    // Turned away before the buffers change, so a picture offered earlier stays on offer.
    if (png.empty()) return false;
    {
        std::lock_guard<std::mutex> hold(gLock);
        gPng = png;
        gBmp = bmp;
        if (TakeX11Selection()) return true;
        gPng.clear();
        gBmp.clear();
    }
    if (!getenv("WAYLAND_DISPLAY") || !OnPath("wl-copy")) return false;
    int fds[2];
    // Close-on-exec leaves the helper only the copy that dup2 makes as its standard input. If it
    // inherited the write end, it would never see the end of the data.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    char arg0[] = "wl-copy", arg1[] = "--type", arg2[] = "image/png";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "wl-copy", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the read end gone, writing to a dead helper fails with EPIPE instead of
    // blocking on a full pipe.
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        return false;
    }
    // A helper that dies early must not take the game down with SIGPIPE.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    size_t done = 0;
    while (done < png.size()) {
        ssize_t n = write(fds[1], png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A failed write ends the loop short, which the final size comparison turns into false.
        if (n <= 0) break;
        done += (size_t)n;
    }
    sigaction(SIGPIPE, &old, nullptr);
    // This end of file tells wl-copy that the picture is complete.
    close(fds[1]);
    std::lock_guard<std::mutex> hold(gLock);
    // Recorded even after a short write, so that Reap can still collect the process.
    gChildren.push_back(pid);
    return done == png.size();
}
