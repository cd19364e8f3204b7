#include "platform/ImageClipboard.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::mutex gLock;
std::vector<pid_t> gChildren;

bool OnPath(const char* program)
{
    const char* path = getenv("PATH");
    if (!path) return false;
    std::string all(path);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            struct stat st;
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

void ImageClipboard::Reap()
{
    std::lock_guard<std::mutex> hold(gLock);
    for (size_t i = 0; i < gChildren.size();) {
        int status = 0;
        pid_t r = waitpid(gChildren[i], &status, WNOHANG);
        if (r == gChildren[i] || (r < 0 && errno == ECHILD)) gChildren.erase(gChildren.begin() + (long)i);
        else ++i;
    }
}

bool ImageClipboard::SetPng(const std::vector<uint8_t>& png)
{
    Reap();
    if (png.empty() || !getenv("WAYLAND_DISPLAY") || !OnPath("wl-copy")) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    char arg0[] = "wl-copy", arg1[] = "--type", arg2[] = "image/png";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "wl-copy", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        return false;
    }
    // A helper that dies early must not take the game down with SIGPIPE.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    size_t done = 0;
    while (done < png.size()) {
        ssize_t n = write(fds[1], png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    sigaction(SIGPIPE, &old, nullptr);
    close(fds[1]);
    std::lock_guard<std::mutex> hold(gLock);
    gChildren.push_back(pid);
    return done == png.size();
}
