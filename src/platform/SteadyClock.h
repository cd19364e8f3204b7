#pragma once
#include "platform/IClock.h"

// Real time from the monotonic clock; sleeps with nanosleep.
class SteadyClock : public IClock {
public:
    uint32_t NowMs() override;
    void SleepMs(uint32_t ms) override;
    static SteadyClock& Instance();
};
