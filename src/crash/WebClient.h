#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/IClock.h"
#include "platform/Network.h"

// A minimal HTTP/1.0 GET client over IPv4. Send returns at once; the caller
// drives the request by calling Poll (or Wait, which first blocks until the
// socket or a deadline may have news) and reads mStatus and mResult.
//
// The request is exactly
//   "GET " + url (spaces as %20) + " HTTP/1.0\r\nUser-Agent:" + agent + "\r\n\r\n".
// The whole answer is collected until the server closes the connection or
// receiveSize bytes have arrived. The lookup, the connect and the answer all
// count against one overall time-out.
class WebClient {
public:
    enum Status { Idle = 0, Finished = 1, InProgress = 2, Failed = 3, TimedOut = 4 };

    explicit WebClient(INetwork& network = PosixNetwork(), IClock* clock = nullptr);
    virtual ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Called after every change of mStatus.
    virtual void StateChanged() {}

    void Send(const std::string& url, int timeoutMs, int receiveSize);
    // Stops the lookup, the connection and both timers.
    void Cancel();
    // Advances the request without blocking.
    void Poll();
    // Blocks up to maxWaitMs (never past a deadline) for news, then Poll.
    void Wait(int maxWaitMs);

    int mStatus = Idle;
    std::string mResult;
    std::string mRequest;
    std::string mAgent = "Tarvixware";
    // Always 80 for the game; tests reach an ephemeral loopback port through it.
    uint16_t mPort = 80;

private:
    enum class Step { None, Looking, Connecting, Sending, Receiving };
    void Fail(int status, const std::string& text);
    void Finish();
    uint32_t Now();
    // Milliseconds until the next timer, at least 0.
    int UntilNextTimer();

    INetwork& mNetwork;
    IClock* mClock;
    Step mStep = Step::None;
    std::string mHost;
    std::unique_ptr<IResolver> mResolver;
    std::unique_ptr<ISocket> mSocket;
    size_t mSent = 0;
    std::string mReceived;
    size_t mReceiveSize = 0;
    uint32_t mDeadline = 0;     // timer 1: the overall time-out
    uint32_t mNextReceive = 0;  // timer 2: the next look at the socket
    bool mReceiveTimerArmed = false;
};
