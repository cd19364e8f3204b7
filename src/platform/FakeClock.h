#pragma once

#include "platform/IClock.h"

// A clock for tests: time moves only when someone sleeps or calls Advance.
class FakeClock : public IClock {
public:
    explicit FakeClock(uint32_t start = 1000) : mNow(start) {}
    uint32_t NowMs() override { return mNow; }
    void SleepMs(uint32_t ms) override {
        mSlept += ms;
        mNow += ms;
    }
    void Advance(uint32_t ms) { mNow += ms; }
    uint32_t mNow;
    uint64_t mSlept = 0;
};
