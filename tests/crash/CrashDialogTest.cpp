/*
 * Drives the crash dialog without a window: presses and typing are method calls, and Poll plays
 * the part of the window's loop. The first press of Send turns the report page into the
 * description page, the second starts the request, and repeated polling carries it to an answer, a
 * retry or an error. A loopback server supplies the answers and keeps the requests, so both the
 * shown texts and the sent query can be compared. The client needs its port before the request
 * starts.
 */
#include "crash/CrashDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "crash/ErrorReport.h"
#include "crash/LoopbackServer.h"
#include "crash/NetworkFakes.h"
#include "crash/WebClient.h"

namespace {
const std::string kReport = "<MODULE>~/game/glorb-bursters</MODULE><STACKWALK>0010:00001234</STACKWALK>";
// Names no port, and the default for http is 80; tests that expect a connection attempt set the
// client's mPort to a local port instead.
const std::string kEndpoint = "http://127.0.0.1/cgi-bin/errorreport.cgi";

// Polls the dialog as the window's loop does until the answer is shown;
// bounded by passes, not time.
void PollUntilAnswered(CrashDialog& dialog, WebClient& client) {
    for (int i = 0; i < 3000 && !dialog.Answered(); ++i) {
        // While a request runs, the wait is left to the client, which can return as soon as
        // something happens. Otherwise there is no request to wait on, and the short sleep keeps
        // the loop from spinning through its 3000 passes before a retry is due.
        if (client.mStatus == WebClient::InProgress) client.Wait(5);
        else std::this_thread::sleep_for(std::chrono::milliseconds(2));
        dialog.Poll();
    }
}

// The report text a server gets back from the query string.
std::string ReceivedQuery(const std::string& request) {
    const size_t start = request.find('?');
    const size_t end = request.find(" HTTP/1.0");
    // Without both marks there is no query to cut out; the empty result then fails the caller's
    // comparison instead of a wrong slice being decoded.
    if (start == std::string::npos || end == std::string::npos) return {};
    return ErrorReport::PercentDecode(request.substr(start + 1, end - start - 1));
}
}  // namespace

TEST(CrashDialogTest, WalksThroughTheReportDescribingAndSendingPhases) {
    LoopbackServer server([](int, const std::string&) { return LoopbackServer::Answer{{"<RESULT>OK</RESULT>"}}; });
    WebClient client;
    client.mPort = server.Port();
    CrashDialog dialog("Glorb Bursters", "Tarvix", kReport, kEndpoint, client);

    EXPECT_EQ(dialog.Title(), "Glorb Bursters - Unexpected Error");
    EXPECT_EQ(dialog.CloseLabel(), "Close Glorb Bursters");
    EXPECT_EQ(dialog.StaticText(),
              "Glorb Bursters has encountered an unexpected error!  Pressing the 'Send Report' button will send this "
              "error report to Tarvix via the web (an internet connection is required).  This may help us resolve "
              "the problem in future releases.");
    EXPECT_EQ(dialog.VisibleBox(), CrashDialog::Box::Report);
    EXPECT_EQ(dialog.Heading(), "Error Report:");
    EXPECT_EQ(dialog.HeadingColor(), CrashDialog::kReportColor);
    // kReport has no line breaks; the dialog adds one after each item for display, while the query
    // checked below carries the text without them.
    EXPECT_EQ(dialog.ReportText(),
              "<MODULE>~/game/glorb-bursters</MODULE>\r\n<STACKWALK>0010:00001234</STACKWALK>\r\n");
    EXPECT_TRUE(dialog.SendEnabled());

    dialog.PressSend();
    EXPECT_TRUE(dialog.Describing());
    EXPECT_EQ(dialog.VisibleBox(), CrashDialog::Box::Description);
    EXPECT_EQ(dialog.SendLabel(), "Send Now");
    EXPECT_EQ(dialog.Heading(), "What happened?");
    EXPECT_EQ(dialog.StaticText(),
              "Preparing to send report...\n\nPlease help us out by providing as much information as you can about "
              "this crash, then clicking 'Send Now.'");
    // The first press only opens the description page, so nothing may have reached the server yet.
    EXPECT_TRUE(server.Requests().empty());

    // Tab, CR and LF each turn into one blank, so the CR LF before "shot" arrives as two blanks in
    // the query.
    dialog.Type("it broke\twhen I\r\nshot");
    dialog.PressSend();
    EXPECT_TRUE(dialog.Sending());
    EXPECT_FALSE(dialog.SendEnabled());
    EXPECT_EQ(dialog.VisibleBox(), CrashDialog::Box::Status);
    EXPECT_EQ(dialog.Heading(), "Sending Error Report...");
    EXPECT_EQ(dialog.HeadingColor(), CrashDialog::kStatusColor);
    EXPECT_EQ(dialog.StatusText(), "Contacting Tarvix ...\r\n");

    PollUntilAnswered(dialog, client);
    EXPECT_EQ(dialog.StatusText(),
              "Contacting Tarvix ...\r\nError report sent successfully!\r\nThank you for your feedback!\r\n"
              "You can click the close button to safely shut down this\r\nprogram now.\r\n");
    // Success keeps the button off, so the same report cannot be sent twice; after a failure it
    // comes back on.
    EXPECT_FALSE(dialog.SendEnabled());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("User-Agent:TarvixBugTracker\r\n"), std::string::npos);
    // The query starts with the product name in small letters with "_" for the blank, and the
    // typed text sits in a USER item after the report.
    EXPECT_EQ(ReceivedQuery(server.Requests()[0]),
              "glorb_bursters <ERRORREPORT>" + kReport + "<USER>it broke when I  shot</USER></ERRORREPORT>");

    dialog.PressClose();
    EXPECT_TRUE(dialog.Closing());
}

TEST(CrashDialogTest, WithoutAnEndpointNothingCanBeSent) {
    CountingNetwork network;
    WebClient client(network);
    CrashDialog dialog("Glorb Bursters", "Tarvix", kReport, "", client);
    EXPECT_FALSE(dialog.SendEnabled());
    dialog.PressSend();
    dialog.PressSend();
    dialog.Poll();
    EXPECT_EQ(dialog.VisibleBox(), CrashDialog::Box::Report);
    // The sum is zero only if there was neither a name look-up nor a socket, so even the two
    // presses did not touch the network.
    EXPECT_EQ(network.mLookups + network.mSockets, 0);
}

TEST(CrashDialogTest, AnEmptyDescriptionSendsNoUserItem) {
    LoopbackServer server([](int, const std::string&) { return LoopbackServer::Answer{{"<RESULT>OK</RESULT>"}}; });
    WebClient client;
    client.mPort = server.Port();
    CrashDialog dialog("Glorb Bursters", "Tarvix", kReport, kEndpoint, client);
    dialog.PressSend();
    dialog.PressSend();
    PollUntilAnswered(dialog, client);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(ReceivedQuery(server.Requests()[0]), "glorb_bursters <ERRORREPORT>" + kReport + "</ERRORREPORT>");
}

TEST(CrashDialogTest, RetriesAtMostThreeTimesThenShowsTheFailure) {
    LoopbackServer server([](int, const std::string&) { return LoopbackServer::Answer{{"<RESULT>retry</RESULT>"}}; });
    WebClient client;
    client.mPort = server.Port();
    CrashDialog dialog("Glorb Bursters", "Tarvix", kReport, kEndpoint, client);
    // Shortens the pause between tries; all of them have to fit into the limited passes of
    // PollUntilAnswered.
    dialog.mRetryDelayMs = 5;
    dialog.PressSend();
    dialog.PressSend();
    PollUntilAnswered(dialog, client);

    // The first request is not a retry, hence the 1 in front of the limit.
    EXPECT_EQ(server.Requests().size(), 1u + CrashDialog::kMaxRetries);
    EXPECT_EQ(dialog.StatusText(),
              "Contacting Tarvix ...\r\nError: Could not contact Tarvix reporting server!\r\n"
              "We're sorry, we could not process your error report.  This\r\n"
              "may be due to a temporary server outage, or could be because\r\n"
              "you are not connected to the internet.  You may press\r\n"
              "Send Report if you wish to try to report this error again,\r\n"
              "or click the close button to close the program.\r\n");
    EXPECT_TRUE(dialog.SendEnabled());

    // A new press starts a new round of retries.
    dialog.PressSend();
    PollUntilAnswered(dialog, client);
    // The server counts across both rounds. One press was enough for the second, since the
    // description page is not shown again, and its retry count started from zero.
    EXPECT_EQ(server.Requests().size(), 2u * (1u + CrashDialog::kMaxRetries));
}

TEST(CrashDialogTest, ARetryAnswerIsFollowedByOneMoreRequest) {
    LoopbackServer server([](int n, const std::string&) {
        // n counts the requests from 0, so just the first one is told to retry.
        return LoopbackServer::Answer{{n == 0 ? "<RESULT>retry</RESULT>" : "<RESULT>OK</RESULT>"}};
    });
    WebClient client;
    client.mPort = server.Port();
    CrashDialog dialog("Glorb Bursters", "Tarvix", kReport, kEndpoint, client);
    dialog.mRetryDelayMs = 5;
    dialog.PressSend();
    dialog.PressSend();
    PollUntilAnswered(dialog, client);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0], server.Requests()[1]);
    EXPECT_NE(dialog.StatusText().find("Error report sent successfully!"), std::string::npos);
}

TEST(CrashDialogTest, HostileAnswersOnlyEverShowOurOwnTexts) {
    // Answers that come close to the accepted one without being it: a huge tag name, a longer word
    // that starts with OK, a zero byte before OK, tags in the wrong order and a run of opening
    // brackets. The zero byte needs the explicit length, 8 + 1 + 2 + 9 = 20, because the literal
    // would otherwise end at it.
    const std::string answers[] = {
        "<" + std::string(60000, 'A') + ">OK</RESULT>",
        "<RESULT>OKAY</RESULT><RESULT>",
        std::string("<RESULT>\0OK</RESULT>", 20),
        "</RESULT><RESULT><RESULT>",
        std::string(65535, '<'),
    };
    for (const std::string& answer : answers) {
        // Cut to 20 characters, as the longest answer would put 65535 into a failure message.
        SCOPED_TRACE(answer.substr(0, 20));
        LoopbackServer server([&](int, const std::string&) { return LoopbackServer::Answer{{answer}}; });
        WebClient client;
        client.mPort = server.Port();
        CrashDialog dialog("Glorb Bursters", "Tarvix", kReport, kEndpoint, client);
        dialog.PressSend();
        dialog.PressSend();
        PollUntilAnswered(dialog, client);
        EXPECT_TRUE(dialog.Answered());
        EXPECT_NE(dialog.StatusText().find("Error: Could not contact Tarvix reporting server!"), std::string::npos);
        // The first answer is full of this letter; finding it here would mean that server text had
        // reached the window.
        EXPECT_EQ(dialog.StatusText().find("AAAA"), std::string::npos);
        EXPECT_TRUE(dialog.SendEnabled());
    }
}

TEST(CrashDialogTest, AConnectionFailureShowsTheClientsErrorText) {
    WebClient client;
    client.mPort = LoopbackServer::ClosedPort();
    CrashDialog dialog("Glorb Bursters", "Tarvix", kReport, kEndpoint, client);
    dialog.PressSend();
    dialog.PressSend();
    PollUntilAnswered(dialog, client);
    // A failed connection has its own wording with the client's error in it, unlike the text shown
    // when a server was reached but its answer was not accepted.
    EXPECT_EQ(dialog.StatusText(),
              "Contacting Tarvix ...\r\nCould not send error report:\r\nCould not connect to server\r\n"
              "We're sorry we couldn't connect to deliver this error\r\n"
              "report, but we appreciate the effort!  You can click\r\n"
              "Send Report to try again, or simply click the close\r\n"
              "button to shut down the program.\r\n");
    EXPECT_TRUE(dialog.SendEnabled());
}

TEST(CrashDialogTest, TheDescriptionTakesTypingOnlyWhileShown) {
    WebClient client;
    CrashDialog dialog("Glorb Bursters", "Tarvix", kReport, kEndpoint, client);
    dialog.Type("ignored");
    EXPECT_EQ(dialog.Description(), "");
    dialog.PressSend();
    dialog.Type(std::string(300, 'x'));
    // The text is cut at the limit; the part that fits is kept, where a multi-byte character is
    // either taken whole or not at all.
    EXPECT_EQ(dialog.Description().size(), ErrorReport::kMaxDescription);
    dialog.Backspace();
    EXPECT_EQ(dialog.Description().size(), ErrorReport::kMaxDescription - 1);
    // Two bytes, one character: it does not fit whole, so it is left out.
    dialog.Type("\xC3\xA9");
    EXPECT_EQ(dialog.Description(), std::string(ErrorReport::kMaxDescription - 1, 'x'));
    dialog.Backspace();
    dialog.Backspace();
    dialog.Type("\xC3\xA9");
    EXPECT_EQ(dialog.Description().substr(dialog.Description().size() - 2), "\xC3\xA9");
    // With the limit called M, two steps back from M - 1 leave M - 3 letters, and the two-byte
    // character brings the size to M - 1. This one Backspace must take both bytes, back to M - 3;
    // removing a single byte would leave half a character.
    dialog.Backspace();
    EXPECT_EQ(dialog.Description(), std::string(ErrorReport::kMaxDescription - 3, 'x'));
}
