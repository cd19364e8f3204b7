/*
 * Keeps one replaceable beep callback behind a mutex and counts each request, played or merely
 * logged.
 */
#include "platform/Beep.h"

#include <atomic>
#include <mutex>

#include "platform/Diagnostics.h"

namespace Beep {
namespace {
std::mutex gMutex;
std::function<void()> gPlayer;
std::atomic<int> gCount{0};
}  // namespace

void SetPlayer(std::function<void()> player) {
    std::lock_guard<std::mutex> lock(gMutex);
    gPlayer = std::move(player);
}

void Play() {
    ++gCount;
    // Copied out so the player runs unlocked and may itself call SetPlayer.
    std::function<void()> player;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        player = gPlayer;
    }
    if (player) player();
    else Diagnostics::Write("Beep");
}

int Count() { return gCount; }
}  // namespace Beep
