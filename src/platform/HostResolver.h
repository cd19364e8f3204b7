#pragma once
#include <memory>

#include "platform/Network.h"

// Looks a host up with getaddrinfo (IPv4, stream) on a thread of its own, so
// the caller never waits for a name service. A lookup cannot be stopped: a
// resolver destroyed early leaves its thread to finish and drop the answer.
// A numeric address is answered at once without any lookup.
class HostResolver : public IResolver {
public:
    HostResolver() = default;
    ~HostResolver() override;
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    bool Start(const std::string& host) override;
    int Result(uint32_t& address) override;
    void Wait(int ms) override;

private:
    struct State;
    std::shared_ptr<State> mState;
};
