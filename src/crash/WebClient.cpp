/*
 * Fetches one http address without blocking, as a chain of steps: look up the host, connect, send,
 * receive. Send sets up the request and Poll moves it on, passing through several steps in one
 * call when each is ready; Wait sleeps until something can happen and then polls. Every ending
 * goes through Finish or Fail, which release the resolver and socket before the new status is
 * announced. One deadline, set in Send, covers the whole request.
 */
#include "crash/WebClient.h"

#include "platform/SteadyClock.h"

namespace {
// The answer is first looked for 1 ms after the request went out, then
// every 250 ms (sooner when the socket wakes a waiting caller).
constexpr uint32_t kFirstReceiveMs = 1;
constexpr uint32_t kReceiveEveryMs = 250;

// The signed difference survives the wrap of the 32-bit clock: now 5 and when 0xFFFFFFF0 differ by
// 21, so the time is reached. It holds for times less than 2^31 ms apart.
bool Reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }
}  // namespace

WebClient::WebClient(INetwork& network, IClock* clock)
    : mNetwork(network), mClock(clock ? clock : &SteadyClock::Instance()) {}

WebClient::~WebClient() { Cancel(); }

uint32_t WebClient::Now() { return mClock->NowMs(); }

// Leaves mStatus and mResult as they were and does not call StateChanged; Step::None makes later
// Poll and Wait calls return at once.
void WebClient::Cancel() {
    mResolver.reset();
    mSocket.reset();
    mStep = Step::None;
    mReceiveTimerArmed = false;
}

void WebClient::Fail(int status, const std::string& text) {
    Cancel();
    mResult = text;
    mStatus = status;
    // Comes last so that StateChanged sees the final result and status, and nothing here
    // overwrites what it does.
    StateChanged();
}

// The result is the answer as received, header lines included; the HTTP status code is not looked
// at here.
void WebClient::Finish() {
    Cancel();
    mResult = mReceived;
    mStatus = Finished;
    StateChanged();
}

void WebClient::Send(const std::string& url, int timeoutMs, int receiveSize) {
    Cancel();
    const size_t scheme = url.find("http://");
    if (scheme == std::string::npos) {
        Fail(Failed, "Invalid URL (no http://)");
        return;
    }
    const size_t hostStart = scheme + 7;
    const size_t slash = url.find('/', hostStart);
    mHost = url.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart);

    std::string target;
    for (char c : url) {
        if (c == ' ') target += "%20";
        else target += c;
    }
    mRequest = "GET " + target + " HTTP/1.0\r\nUser-Agent:" + mAgent + "\r\n\r\n";
    mSent = 0;
    mReceived.clear();
    mReceiveSize = receiveSize > 0 ? static_cast<size_t>(receiveSize) : 0;

    mStatus = InProgress;
    mResult.clear();
    StateChanged();
    // StateChanged may have altered the status; this request is then not started.
    if (mStatus != InProgress) return;

    // A time-out of zero or less puts the deadline at the present moment, so the first Poll ends a
    // request that has not finished by then.
    mDeadline = Now() + static_cast<uint32_t>(timeoutMs > 0 ? timeoutMs : 0);
    mResolver = mNetwork.MakeResolver();
    if (!mResolver || !mResolver->Start(mHost)) {
        Fail(Failed, "Host was not found");
        return;
    }
    mStep = Step::Looking;
    Poll();
}

void WebClient::Poll() {
    if (mStep == Step::None) return;
    // Taken once at the start: a Poll that has just sent the request compares this older time with
    // the new mNextReceive and leaves receiving to a later call.
    const uint32_t now = Now();

    if (mStep == Step::Looking) {
        uint32_t address = 0;
        const int found = mResolver->Result(address);
        if (found < 0) {
            Fail(Failed, "Host was not found");
            return;
        }
        if (found > 0) {
            mResolver.reset();
            mSocket = mNetwork.MakeSocket();
            if (!mSocket || !mSocket->Connect(address, mPort)) {
                Fail(Failed, "Could not connect to server");
                return;
            }
            mStep = Step::Connecting;
        }
    }

    if (mStep == Step::Connecting) {
        const int connected = mSocket->ConnectResult();
        if (connected < 0) {
            Fail(Failed, "Could not connect to server");
            return;
        }
        if (connected > 0) mStep = Step::Sending;
    }

    if (mStep == Step::Sending) {
        while (mSent < mRequest.size()) {
            const long n = mSocket->Send(mRequest.data() + mSent, mRequest.size() - mSent);
            if (n < 0) {
                Fail(Failed, "Could not send URL request");
                return;
            }
            // The socket takes no more for now; mSent remembers where the next Poll goes on.
            if (n == 0) break;
            mSent += static_cast<size_t>(n);
        }
        if (mSent == mRequest.size()) {
            mStep = Step::Receiving;
            mReceiveTimerArmed = true;
            mNextReceive = Now() + kFirstReceiveMs;
        }
    }

    if (mStep == Step::Receiving && mReceiveTimerArmed && Reached(now, mNextReceive)) {
        char buffer[4096];
        for (;;) {
            // Reading at most room bytes keeps the total within mReceiveSize. With 65535, fifteen
            // full buffers make 61440 and the last read asks for 4095. A full answer counts as
            // finished.
            const size_t room = mReceiveSize - mReceived.size();
            if (room == 0) {
                Finish();
                return;
            }
            const long n = mSocket->Receive(buffer, room < sizeof buffer ? room : sizeof buffer);
            if (n == 0) {
                Finish();
                return;
            }
            if (n > 0) {
                mReceived.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // Nothing yet, or an error: the request stays in progress until the
            // time-out ends it.
            mNextReceive = now + kReceiveEveryMs;
            break;
        }
    }

    // Reads the clock again because the steps above took time. An answer completed in this pass
    // has already returned, so it wins over the deadline.
    if (Reached(Now(), mDeadline)) Fail(TimedOut, "Time-out");
}

// The nearer of the deadline and the next receive: 4000 ms and 250 ms left give 250. A time
// already past gives 0.
int WebClient::UntilNextTimer() {
    const uint32_t now = Now();
    int32_t wait = static_cast<int32_t>(mDeadline - now);
    if (mStep == Step::Receiving && mReceiveTimerArmed) {
        const int32_t receive = static_cast<int32_t>(mNextReceive - now);
        if (receive < wait) wait = receive;
    }
    return wait < 0 ? 0 : wait;
}

void WebClient::Wait(int maxWaitMs) {
    if (mStep == Step::None) return;
    int wait = UntilNextTimer();
    if (wait > maxWaitMs) wait = maxWaitMs;
    // Connecting and sending wait for the socket to become writable, receiving for it to become
    // readable.
    switch (mStep) {
        case Step::Looking:
            mResolver->Wait(wait);
            break;
        case Step::Connecting:
        case Step::Sending:
            mSocket->Wait(true, wait);
            break;
        case Step::Receiving:
            mSocket->Wait(false, wait);
            // A readable socket is looked at now rather than at the next tick.
            mNextReceive = Now();
            break;
        case Step::None:
            break;
    }
    Poll();
}
