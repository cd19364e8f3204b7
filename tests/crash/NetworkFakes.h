#pragma once
// The real network with counts, and a resolver that never finds anything.

#include <memory>
#include <string>

#include "platform/Network.h"

class FailingResolver : public IResolver {
public:
    bool Start(const std::string&) override { return true; }
    int Result(uint32_t&) override { return -1; }
    void Wait(int) override {}
};

class CountingNetwork : public INetwork {
public:
    std::unique_ptr<ISocket> MakeSocket() override {
        ++mSockets;
        return PosixNetwork().MakeSocket();
    }
    std::unique_ptr<IResolver> MakeResolver() override {
        ++mLookups;
        if (mFailLookups) return std::make_unique<FailingResolver>();
        return PosixNetwork().MakeResolver();
    }
    int mSockets = 0;
    int mLookups = 0;
    bool mFailLookups = false;
};

// Drives a request to its end: bounded by a number of waits, never by time.
template <typename Client>
void RunToEnd(Client& client, int maxWaits = 2000) {
    for (int i = 0; i < maxWaits && client.mStatus == 2; ++i) client.Wait(10);
}
