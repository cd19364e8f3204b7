#pragma once
#include <cstdint>

// The millisecond clock and sleep of the main loop. Differences are taken in
// unsigned arithmetic, so the wrap after 49 days is harmless.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};
