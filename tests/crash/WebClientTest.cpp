/*
 * Tests WebClient over real sockets, against a LoopbackServer that runs on its own thread and
 * answers from a script. Each test sets the port, calls Send with a URL, a time limit in
 * milliseconds and a receive size, and then lets RunToEnd call Wait until the status leaves 2 or
 * the waits run out. The outcome is read from mStatus and mResult. CountingNetwork stands in where
 * a test has to know whether a lookup or a socket was used.
 */
#include "crash/WebClient.h"

#include <gtest/gtest.h>

#include "crash/LoopbackServer.h"
#include "crash/NetworkFakes.h"

namespace {
// Gives no content length, so the closing of the connection marks the end of the answer.
const std::string kOk = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<RESULT>OK</RESULT>";

std::string LoopbackUrl(const std::string& query = "?glorb_bursters%20x") {
    return "http://127.0.0.1/cgi-bin/errorreport.cgi" + query;
}

class ChangeCounter : public WebClient {
public:
    using WebClient::WebClient;
    // Stores the status as it is at the moment of the call, so the list shows the order of the
    // changes.
    void StateChanged() override { mChanges.push_back(mStatus); }
    std::vector<int> mChanges;
};
}  // namespace

TEST(WebClientTest, SendsTheExactRequestAndKeepsTheAnswer) {
    LoopbackServer server([](int, const std::string&) { return LoopbackServer::Answer{{kOk}}; });
    ChangeCounter client;
    client.mAgent = "TarvixBugTracker";
    // The URL names no port, so the server's own one has to be set before Send.
    client.mPort = server.Port();
    client.Send("http://127.0.0.1/cgi-bin/errorreport.cgi?a b", 5000, 65535);
    RunToEnd(client);

    EXPECT_EQ(client.mStatus, WebClient::Finished);
    // The result is the whole answer, status line and headers included.
    EXPECT_EQ(client.mResult, kOk);
    // The server stores a request before it answers, so the request is sure to be there once the
    // answer has arrived.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              "GET http://127.0.0.1/cgi-bin/errorreport.cgi?a%20b HTTP/1.0\r\nUser-Agent:TarvixBugTracker\r\n\r\n");
    // In progress first, then finished: every change is told.
    EXPECT_EQ(client.mChanges, (std::vector<int>{WebClient::InProgress, WebClient::Finished}));
}

TEST(WebClientTest, CollectsAnAnswerThatArrivesInSeveralPieces) {
    LoopbackServer server([](int, const std::string&) {
        // The 60 ms pause before each piece makes separate reads likely; the cuts fall before the
        // empty line and inside a tag.
        return LoopbackServer::Answer{{"HTTP/1.0 200 OK\r\n", "\r\n<RESU", "LT>OK</RESULT>"}, 60};
    });
    WebClient client;
    client.mPort = server.Port();
    client.Send(LoopbackUrl(), 5000, 65535);
    RunToEnd(client);
    EXPECT_EQ(client.mStatus, WebClient::Finished);
    EXPECT_EQ(client.mResult, "HTTP/1.0 200 OK\r\n\r\n<RESULT>OK</RESULT>");
}

TEST(WebClientTest, StopsReadingAtTheReceiveSize) {
    LoopbackServer server([](int, const std::string&) { return LoopbackServer::Answer{{std::string(5000, 'x')}}; });
    WebClient client;
    client.mPort = server.Port();
    client.Send(LoopbackUrl(), 5000, 100);
    RunToEnd(client);
    // Reaching the limit is a normal end, not a failure: 100 of the 5000 bytes are kept.
    EXPECT_EQ(client.mStatus, WebClient::Finished);
    EXPECT_EQ(client.mResult, std::string(100, 'x'));
}

TEST(WebClientTest, AServerThatNeverAnswersTimesOut) {
    LoopbackServer server([](int, const std::string&) {
        LoopbackServer::Answer answer;
        // The connection stays open and silent, so only the 300 ms limit can end the request. The
        // server lets go of it when it is destroyed.
        answer.hang = true;
        return answer;
    });
    WebClient client;
    client.mPort = server.Port();
    client.Send(LoopbackUrl(), 300, 65535);
    RunToEnd(client);
    EXPECT_EQ(client.mStatus, WebClient::TimedOut);
    EXPECT_EQ(client.mResult, "Time-out");
}

TEST(WebClientTest, FailuresEndWithTheirTexts) {
    struct Case {
        const char* name;
        std::string url;
        bool failLookup;
        bool closedPort;
        std::string text;
        int sockets;
    };
    // The last number is how many sockets may be made: none if the URL or the lookup fails, one if
    // the connection is refused. The failing lookup is faked, so no name server is asked.
    const Case cases[] = {
        {"no scheme", "ftp://127.0.0.1/x", false, false, "Invalid URL (no http://)", 0},
        {"lookup fails", "http://nowhere.invalid/x", true, false, "Host was not found", 0},
        {"refused", LoopbackUrl(), false, true, "Could not connect to server", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new network for each case starts the counts at 0.
        CountingNetwork network;
        network.mFailLookups = c.failLookup;
        ChangeCounter client(network);
        if (c.closedPort) client.mPort = LoopbackServer::ClosedPort();
        client.Send(c.url, 2000, 65535);
        RunToEnd(client);
        EXPECT_EQ(client.mStatus, WebClient::Failed);
        EXPECT_EQ(client.mResult, c.text);
        EXPECT_EQ(network.mSockets, c.sockets);
        EXPECT_EQ(client.mChanges.back(), WebClient::Failed);
    }
}

TEST(WebClientTest, AnInvalidUrlFailsAtOnceWithoutLookingAnythingUp) {
    CountingNetwork network;
    WebClient client(network);
    client.Send("127.0.0.1/cgi-bin/errorreport.cgi", 5000, 65535);
    // Checked without RunToEnd, since the failure has to be set by the time Send returns.
    EXPECT_EQ(client.mStatus, WebClient::Failed);
    EXPECT_EQ(network.mLookups, 0);
    EXPECT_EQ(network.mSockets, 0);
}

TEST(WebClientTest, SendingAgainStartsAFreshRequest) {
    // n is the connection number, counted from 0, so the second request gets a different answer.
    LoopbackServer server([](int n, const std::string&) {
        return LoopbackServer::Answer{{n == 0 ? std::string("first") : std::string("second")}};
    });
    WebClient client;
    client.mPort = server.Port();
    client.Send(LoopbackUrl(), 5000, 65535);
    RunToEnd(client);
    EXPECT_EQ(client.mResult, "first");
    client.Send(LoopbackUrl(), 5000, 65535);
    RunToEnd(client);
    EXPECT_EQ(client.mStatus, WebClient::Finished);
    // Exactly "second": nothing of the first answer may be left in the result.
    EXPECT_EQ(client.mResult, "second");
    EXPECT_EQ(server.Requests().size(), 2u);
}
