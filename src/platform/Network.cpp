/*
 * MakeSocket hands out a SocketStream only if it opened, else null, and PosixNetwork returns one
 * shared factory without state, built on first use.
 */
#include "platform/Network.h"

#include "platform/HostResolver.h"
#include "platform/SocketStream.h"

namespace {
class PosixNetworkImpl : public INetwork {
public:
    std::unique_ptr<ISocket> MakeSocket() override {
        auto socket = std::make_unique<SocketStream>();
        if (!socket->IsOpen()) return nullptr;
        return socket;
    }
    std::unique_ptr<IResolver> MakeResolver() override { return std::make_unique<HostResolver>(); }
};
}  // namespace

INetwork& PosixNetwork() {
    static PosixNetworkImpl network;
    return network;
}
