/*
 * Start answers a dotted IPv4 address on the spot or hands the name to a detached thread; either
 * way the outcome lands in a State held by shared_ptr. Result polls that State and Wait sleeps on
 * its condition variable, both under its mutex. When the thread cannot start, the State is dropped
 * and Result gives -1.
 */
#include "platform/HostResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

struct HostResolver::State {
    std::mutex mutex;
    std::condition_variable done;
    // Stays 0 while the lookup runs, then 1 once address is filled in, or -1 when it failed.
    int result = 0;
    uint32_t address = 0;
};

HostResolver::~HostResolver() = default;

bool HostResolver::Start(const std::string& host) {
    mState = std::make_shared<State>();
    in_addr numeric{};
    if (inet_pton(AF_INET, host.c_str(), &numeric) == 1) {
        mState->result = 1;
        mState->address = ntohl(numeric.s_addr);
        return true;
    }
    // The thread's own reference keeps this State alive if the resolver is destroyed or started
    // again first.
    std::shared_ptr<State> state = mState;
    try {
        std::thread([state, host] {
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            int result = -1;
            uint32_t address = 0;
            if (getaddrinfo(host.c_str(), "80", &hints, &found) == 0 && found) {
                address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
                result = 1;
            }
            if (found) freeaddrinfo(found);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->result = result;
            state->address = address;
            state->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        mState.reset();
        return false;
    }
    return true;
}

int HostResolver::Result(uint32_t& address) {
    if (!mState) return -1;
    std::lock_guard<std::mutex> lock(mState->mutex);
    if (mState->result == 1) address = mState->address;
    return mState->result;
}

void HostResolver::Wait(int ms) {
    if (!mState || ms <= 0) return;
    std::unique_lock<std::mutex> lock(mState->mutex);
    // The predicate returns at once for a result stored before the wait, and sleeps on after a
    // spurious wakeup.
    mState->done.wait_for(lock, std::chrono::milliseconds(ms), [&] { return mState->result != 0; });
}
