#include "platform/Platform.h"

#include <SDL.h>
#include <dirent.h>
#include <limits.h>
#include <malloc.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/Diagnostics.h"

namespace Platform {
namespace {
std::thread::id gMainThread;
std::string gStartupError;

// True when the folder holds a real folder named "data" (any case); a file or
// a link of that name does not make a game folder.
bool HasDataFolder(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, "data") != 0) continue;
        struct stat st {};
        const std::string path = folder + "/" + entry->d_name;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}
}  // namespace

bool Startup(const char* appName) {
    // Double clicks need the same spot and timing the game was tuned with.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500");
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, appName);
    // Safe mode shows its frames through the window surface, which must stay a
    // plain framebuffer: with acceleration SDL draws it through OpenGL (what safe
    // mode is there to avoid) and, to get an OpenGL visual, silently replaces the
    // shown window by a new one at the first frame, losing any close request or
    // other event sent to the old one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Controller events keep coming while the window is in the background;
    // the application decides what they do then (a pad pulled out still pauses).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    setenv("SDL_VIDEO_X11_WMCLASS", "TarvixAppWindow", 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "TarvixAppWindow", 1);
    MarkMainThread();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        gStartupError = SDL_GetError();
        Diagnostics::Write("SDL_Init failed: %s", gStartupError.c_str());
        SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return false;
    }
    return true;
}

void Shutdown() { SDL_Quit(); }

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

std::string StartupError() { return gStartupError; }

std::string LastError() { return SDL_GetError(); }

std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = 0;
    std::string folder(path);
    size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash == 0 ? 1 : slash);
}

std::string DataRoot() {
    const std::string exe = ExecutableFolder();
    if (exe.empty()) return {};
    if (HasDataFolder(exe)) return exe;
    // An installed game keeps its data apart from the executable.
    const std::string installed = exe + "/../share/glorb-bursters";
    char real[PATH_MAX];
    if (HasDataFolder(installed) && realpath(installed.c_str(), real)) return real;
    return exe;
}

bool Installed() {
    const std::string exe = ExecutableFolder();
    return !exe.empty() && !HasDataFolder(exe) && HasDataFolder(exe + "/../share/glorb-bursters");
}

bool GameFolderWritable() { return !Installed() && access(".", W_OK) == 0; }

std::string FixWorkingFolder() {
    // Whatever the current folder holds, it is the user's: the game writes its
    // log and empties its cache in the working folder, so it must be the
    // game's own.
    const std::string root = DataRoot();
    if (root.empty() || chdir(root.c_str()) != 0) return {};
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

bool IsMainThread() { return std::this_thread::get_id() == gMainThread; }
void MarkMainThread() { gMainThread = std::this_thread::get_id(); }
void ReleaseFreeMemory() {
    malloc_trim(0);
    // From now on large buffers (a picture decoded and scaled on first use)
    // get pages of their own that go back to the system when freed. By
    // default the threshold rises after the first such buffer is freed and
    // later ones are carved from the heap, where they stay resident long after
    // they were freed. Not while loading: fresh pages for every decoded
    // picture would cost more time than the heap's reused ones.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

void* AllocateZeroedPages(size_t bytes) {
    if (bytes == 0) return nullptr;
    // A fresh mapping: unlike calloc on a reused heap, nothing is written
    // until the caller writes, so the untouched parts of a large buffer cost nothing.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void FreePages(void* pages, size_t bytes) {
    if (pages) munmap(pages, bytes);
}
}  // namespace Platform
