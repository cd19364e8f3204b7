/*
 * Takes one error report from display to answer as a set of flags and texts that a window can
 * draw. The first press of the send button opens the description box, the second builds the
 * address and hands it to the web client, and Poll turns the client's status into an answer, a
 * timed resend or an error text. Once a send has started mSending stays true, and mAnswered tells
 * a settled request from a running one. Poll has to be called repeatedly, since the client's
 * status and the resend delay are looked at only there.
 */
#include "crash/CrashDialog.h"

#include "core/ParseXML.h"
#include "core/String.h"
#include "crash/ErrorReport.h"
#include "crash/WebClient.h"
#include "platform/SteadyClock.h"

CrashDialog::CrashDialog(const std::string& product, const std::string& company, const std::string& report,
                         const std::string& endpoint, WebClient& client, IClock* clock)
    : mProduct(product),
      mCompany(company),
      mReport(report),
      mEndpoint(endpoint),
      mClient(client),
      mClock(clock ? clock : &SteadyClock::Instance()) {
    // Only the display copy is laid out; mReport keeps the text as given, which is what
    // StartSending puts into the address.
    mReportText = String(report).LayOutTags().Str();
    mStaticText = product +
                  " has encountered an unexpected error!  Pressing the 'Send Report' button will send "
                  "this error report to " +
                  company +
                  " via the web (an internet connection is required).  This may help us resolve the problem in "
                  "future releases.";
    mHeading = "Error Report:";
    mHeadingColor = kReportColor;
    mSendEnabled = !mEndpoint.empty();
    mClient.mAgent = "TarvixBugTracker";
}

// After a failed attempt mSending is still true, so the next press skips the description phase and
// resends with the description already typed.
void CrashDialog::PressSend() {
    if (!mSendEnabled) return;
    if (!mDescribing && !mSending) {
        mDescribing = true;
        mBox = Box::Description;
        mStaticText =
            "Preparing to send report...\n\nPlease help us out by providing as much information as you can about "
            "this crash, then clicking 'Send Now.'";
        mSendLabel = "Send Now";
        mHeading = "What happened?";
        mHeadingColor = kDescribingHeadingColor;
        return;
    }
    // Each press starts a new count: with kMaxRetries at 3, one press leads to at most four
    // requests.
    mRetries = 0;
    StartSending();
}

void CrashDialog::StartSending() {
    mRetryPending = false;
    mLastUrl = ErrorReport::Url(mEndpoint, ErrorReport::Query(mProduct, mReport, mDescription));
    mDescribing = false;
    mSending = true;
    mAnswered = false;
    // While the button is disabled PressSend returns at once, so no second request can start
    // before ShowAnswer enables it again.
    mSendEnabled = false;
    mSendLabel = "Send Report";
    mBox = Box::Status;
    mHeading = "Sending Error Report...";
    mHeadingColor = kStatusColor;
    mStatusText = "Contacting " + mCompany + " ...\r\n";
    mClient.Send(mLastUrl, kTimeoutMs, kReceiveSize);
}

// Setting mAnswered keeps Poll from reading the same client status again and adding these lines on
// every pass.
void CrashDialog::ShowAnswer(const std::vector<std::string>& lines, bool enable) {
    for (const std::string& line : lines) mStatusText += line + "\r\n";
    mAnswered = true;
    if (enable) mSendEnabled = true;
}

void CrashDialog::Type(const std::string& text) {
    if (mBox != Box::Description) return;
    // Cleaning the joined text, not just the new part, holds the length limit across many calls.
    mDescription = ErrorReport::CleanDescription(mDescription + text);
}

void CrashDialog::Backspace() {
    if (mBox != Box::Description || mDescription.empty()) return;
    // Steps back over UTF-8 continuation bytes so that a whole character goes: with "a" and a
    // two-byte character, size starts at 2, moves to 1, and "a" remains.
    size_t size = mDescription.size() - 1;
    while (size > 0 && (static_cast<unsigned char>(mDescription[size]) & 0xC0) == 0x80) --size;
    mDescription.resize(size);
}

void CrashDialog::Poll() {
    if (mRetryPending) {
        // The signed difference stays right when the 32-bit millisecond counter wraps between
        // setting mRetryAt and reaching it.
        if (static_cast<int32_t>(mClock->NowMs() - mRetryAt) >= 0) StartSending();
        return;
    }
    if (!mSending || mAnswered) return;
    mClient.Poll();
    const int status = mClient.mStatus;
    if (status == WebClient::Finished) {
        // The answer only picks which of our own texts is shown.
        ParseXML reader;
        reader.SetText(mClient.mResult.c_str());
        bool ok = false, retry = false;
        for (ParseXMLTag tag = reader.ReadTag(); !tag.atEnd; tag = reader.ReadTag()) {
            if (!(tag.name == "RESULT")) continue;
            if (tag.content == "OK") ok = true;
            else if (tag.content == "retry") retry = true;
            if (ok || retry) break;
        }
        // The button stays disabled after a success, so the same report is not sent twice.
        if (ok) {
            ShowAnswer({"Error report sent successfully!", "Thank you for your feedback!",
                        "You can click the close button to safely shut down this", "program now."},
                       false);
            return;
        }
        // When the retries are used up, a further "retry" falls through to the error text below,
        // which enables the button.
        if (retry && mRetries < kMaxRetries) {
            ++mRetries;
            mStatusText += "Retrying...\r\n";
            // Until the delay is over, this flag makes Poll return before it looks at the client,
            // whose status is still Finished from the last answer.
            mRetryPending = true;
            mRetryAt = mClock->NowMs() + mRetryDelayMs;
            return;
        }
        ShowAnswer({"Error: Could not contact " + mCompany + " reporting server!",
                    "We're sorry, we could not process your error report.  This",
                    "may be due to a temporary server outage, or could be because",
                    "you are not connected to the internet.  You may press",
                    "Send Report if you wish to try to report this error again,",
                    "or click the close button to close the program."},
                   true);
    } else if (status == WebClient::Failed || status == WebClient::TimedOut) {
        ShowAnswer(
            {"Could not send error report:", mClient.mResult, "We're sorry we couldn't connect to deliver this error",
             "report, but we appreciate the effort!  You can click",
             "Send Report to try again, or simply click the close", "button to shut down the program."},
            true);
    }
}
