#pragma once
// A tiny HTTP server on 127.0.0.1 with an ephemeral port, for the web
// client's tests. It serves connections one after another on a thread of its
// own; every wait is bounded, so a broken client cannot hang a test.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    // How one connection is answered: the pieces are sent one by one with a
    // pause before each; hang keeps the connection open without answering
    // until the server stops.
    struct Answer {
        std::vector<std::string> pieces;
        int pauseMs = 0;
        bool hang = false;
    };
    using Script = std::function<Answer(int connection, const std::string& request)>;

    explicit LoopbackServer(Script script) : mScript(std::move(script)) {
        mListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(mListen, 8);
        socklen_t size = sizeof address;
        getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer() {
        mStop = true;
        mThread.join();
        close(mListen);
    }

    uint16_t Port() const { return mPort; }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }

    // A port on 127.0.0.1 where nobody listens (bound, then closed).
    static uint16_t ClosedPort() {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        close(fd);
        return ntohs(address.sin_port);
    }

private:
    bool WaitFor(int fd, short events, int ms) {
        pollfd p{fd, events, 0};
        return poll(&p, 1, ms) > 0;
    }

    void Serve() {
        int connection = 0;
        while (!mStop) {
            if (!WaitFor(mListen, POLLIN, 20)) continue;
            int fd = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // The request ends with an empty line; read it for at most 2 seconds.
            std::string request;
            for (int i = 0; i < 200 && request.find("\r\n\r\n") == std::string::npos && !mStop; ++i) {
                if (!WaitFor(fd, POLLIN, 10)) continue;
                char buffer[4096];
                ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mRequests.push_back(request);
            }
            Answer answer = mScript(connection++, request);
            if (answer.hang) {
                while (!mStop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (const std::string& piece : answer.pieces) {
                if (answer.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.pauseMs));
                send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
            }
            close(fd);
        }
    }

    Script mScript;
    int mListen = -1;
    uint16_t mPort = 0;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::thread mThread;
};
