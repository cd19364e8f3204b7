/*
 * Supplies milliseconds and sleeping to users of IClock through one shared instance.
 */
#include "platform/SteadyClock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

uint32_t SteadyClock::NowMs() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days; compare times by
    // unsigned difference.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::SleepMs(uint32_t ms) {
    // 1500 ms becomes 1 s and 500000000 ns. After a signal the loop sleeps just the time left.
    timespec want{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    timespec left{};
    while (nanosleep(&want, &left) != 0 && errno == EINTR) want = left;
}

SteadyClock& SteadyClock::Instance() {
    static SteadyClock clock;
    return clock;
}
