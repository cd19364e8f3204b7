/*
 * Offers a TCP connection whose connect, send and receive calls return without waiting. A caller
 * starts with Connect, asks ConnectResult until it is nonzero, then uses Send and Receive; Wait is
 * the one place that sleeps for readiness. The descriptor lives from constructor to destructor,
 * and if it could not be made the calls report failure.
 */
#include "platform/SocketStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

SocketStream::SocketStream() { mFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

SocketStream::~SocketStream() {
    if (mFd >= 0) close(mFd);
}

bool SocketStream::Connect(uint32_t address, uint16_t port) {
    if (mFd < 0) return false;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    int result;
    do {
        result = connect(mFd, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        mConnected = true;
        return true;
    }
    // True here means the connection is still being made; ConnectResult gives the outcome.
    return errno == EINPROGRESS;
}

int SocketStream::ConnectResult() {
    if (mFd < 0) return -1;
    if (mConnected) return 1;
    pollfd p{mFd, POLLOUT, 0};
    if (poll(&p, 1, 0) <= 0) return 0;
    int error = 0;
    socklen_t size = sizeof error;
    // A failed connection also makes the socket ready, so SO_ERROR tells success from failure.
    if (getsockopt(mFd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return -1;
    mConnected = true;
    return 1;
}

long SocketStream::Send(const char* data, size_t size) {
    if (mFd < 0) return -1;
    ssize_t n;
    do {
        n = send(mFd, data, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n >= 0) return static_cast<long>(n);
    // 0 means the send buffer is full and the same data should be offered again later.
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

long SocketStream::Receive(char* data, size_t size) {
    if (mFd < 0) return -1;
    ssize_t n;
    do {
        n = recv(mFd, data, size, 0);
    } while (n < 0 && errno == EINTR);
    if (n >= 0) return static_cast<long>(n);
    // Nothing to read yet is -2, because 0 from recv already means the peer closed its side.
    return errno == EAGAIN || errno == EWOULDBLOCK ? -2 : -1;
}

void SocketStream::Wait(bool forWrite, int ms) {
    if (mFd < 0 || ms <= 0) return;
    pollfd p{mFd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
    poll(&p, 1, ms);
}
