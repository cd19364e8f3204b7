/*
 * Checks a text as a web address and passes it to a replaceable opener or, when none is set, to
 * SDL. The opener is shared state behind a mutex; the address check runs before either route.
 */
#include "platform/Shell.h"

#include <SDL.h>

#include <strings.h>
#include <mutex>

namespace Shell {
namespace {
std::mutex gMutex;
std::function<bool(const std::string&)> gOpener;
}  // namespace

bool IsWebAddress(const std::string& text) {
    if (text.empty() || text.size() > 2048) return false;
    // Unsigned, so that UTF-8 bytes above 0x7F do not turn negative and count as control
    // characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F) return false;
    auto startsWith = [&](const char* prefix, size_t n) {
        return text.size() > n && strncasecmp(text.c_str(), prefix, n) == 0;
    };
    return startsWith("http://", 7) || startsWith("https://", 8);
}

bool OpenURL(const std::string& text) {
    if (!IsWebAddress(text)) return false;
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Copied so the call happens without the lock; an opener that calls SetOpener would
        // otherwise deadlock.
        opener = gOpener;
    }
    if (opener) return opener(text);
    return SDL_OpenURL(text.c_str()) == 0;
}

void SetOpener(std::function<bool(const std::string&)> opener) {
    std::lock_guard<std::mutex> lock(gMutex);
    gOpener = std::move(opener);
}
}  // namespace Shell
