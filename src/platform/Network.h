#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// What the web client asks of the network: an IPv4 stream socket that never
// blocks, and a host lookup that runs beside the caller. The POSIX ones are
// the default; tests count or fake them.
class ISocket {
public:
    virtual ~ISocket() = default;
    // Starts connecting to an IPv4 address (host byte order); false when that
    // failed at once.
    virtual bool Connect(uint32_t address, uint16_t port) = 0;
    // 1 connected, 0 still connecting, -1 failed.
    virtual int ConnectResult() = 0;
    // Bytes sent (0 when it would block), or -1 on an error.
    virtual long Send(const char* data, size_t size) = 0;
    // Bytes received (0 for an orderly close), -2 when nothing is there yet,
    // -1 on an error.
    virtual long Receive(char* data, size_t size) = 0;
    // Waits up to ms milliseconds for the socket to become writable (forWrite)
    // or readable.
    virtual void Wait(bool forWrite, int ms) = 0;
};

class IResolver {
public:
    virtual ~IResolver() = default;
    // Starts looking the host up; false when the lookup could not start.
    virtual bool Start(const std::string& host) = 0;
    // 1 found (address in host byte order), 0 still looking, -1 not found.
    virtual int Result(uint32_t& address) = 0;
    // Waits up to ms milliseconds for the answer.
    virtual void Wait(int ms) = 0;
};

class INetwork {
public:
    virtual ~INetwork() = default;
    // nullptr when no socket can be made.
    virtual std::unique_ptr<ISocket> MakeSocket() = 0;
    virtual std::unique_ptr<IResolver> MakeResolver() = 0;
};

// Non-blocking POSIX sockets and a lookup on a thread of its own (numeric
// addresses are taken as they are and never reach a name service).
INetwork& PosixNetwork();
