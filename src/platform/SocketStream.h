#pragma once
#include "platform/Network.h"

// An IPv4 TCP socket made non-blocking and close-on-exec from the start;
// sends never raise SIGPIPE.
class SocketStream : public ISocket {
public:
    SocketStream();
    ~SocketStream() override;
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    bool IsOpen() const { return mFd >= 0; }
    bool Connect(uint32_t address, uint16_t port) override;
    int ConnectResult() override;
    long Send(const char* data, size_t size) override;
    long Receive(char* data, size_t size) override;
    void Wait(bool forWrite, int ms) override;

private:
    int mFd = -1;
    bool mConnected = false;
};
