#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/IClock.h"

class WebClient;

// What the report window shows and how its buttons behave, without the
// window itself: the phases (showing the report, describing, sending,
// answered), the texts of the static line, the heading, the three boxes and
// the buttons, and the look at the web client on every pass of the window's
// loop. The window draws these fields and forwards clicks and typing.
class CrashDialog {
public:
    enum class Box { Report, Status, Description };
    // Colours as 0xRRGGBB.
    static constexpr uint32_t kReportColor = 0x640000;
    static constexpr uint32_t kStatusColor = 0x000064;
    static constexpr uint32_t kDescriptionColor = 0xFAFFFA;
    static constexpr uint32_t kDescribingHeadingColor = 0x006400;
    static constexpr int kTimeoutMs = 5000;
    static constexpr int kReceiveSize = 65535;
    // Automatic resends after "retry" answers, per press of the button.
    static constexpr int kMaxRetries = 3;

    // An empty endpoint switches sending off (the button stays disabled).
    CrashDialog(const std::string& product, const std::string& company, const std::string& report,
                const std::string& endpoint, WebClient& client, IClock* clock = nullptr);

    void PressSend();
    void PressClose() { mClosing = true; }
    // Typed text for the description box (UTF-8); ignored unless it shows.
    void Type(const std::string& text);
    void Backspace();
    // One pass of the window loop: looks at the web client while sending.
    void Poll();

    std::string Title() const { return mProduct + " - Unexpected Error"; }
    std::string CloseLabel() const { return "Close " + mProduct; }
    const std::string& StaticText() const { return mStaticText; }
    const std::string& Heading() const { return mHeading; }
    uint32_t HeadingColor() const { return mHeadingColor; }
    Box VisibleBox() const { return mBox; }
    // The report laid out one tagged item per line.
    const std::string& ReportText() const { return mReportText; }
    const std::string& StatusText() const { return mStatusText; }
    const std::string& Description() const { return mDescription; }
    const std::string& SendLabel() const { return mSendLabel; }
    bool SendEnabled() const { return mSendEnabled; }
    bool Closing() const { return mClosing; }
    bool Describing() const { return mDescribing; }
    bool Sending() const { return mSending; }
    bool Answered() const { return mAnswered; }
    // The report as sent (tags unlaid), and the address used last.
    const std::string& Report() const { return mReport; }
    const std::string& LastUrl() const { return mLastUrl; }
    // Milliseconds between a "retry" answer and the resend (tests shorten it).
    uint32_t mRetryDelayMs = 1000;

private:
    void StartSending();
    void ShowAnswer(const std::vector<std::string>& lines, bool enable);

    std::string mProduct;
    std::string mCompany;
    std::string mReport;
    std::string mReportText;
    std::string mEndpoint;
    WebClient& mClient;
    IClock* mClock;
    std::string mStaticText;
    std::string mHeading;
    uint32_t mHeadingColor = kReportColor;
    Box mBox = Box::Report;
    std::string mStatusText;
    std::string mDescription;
    std::string mSendLabel = "Send Report";
    bool mSendEnabled = false;
    bool mClosing = false;
    bool mDescribing = false;
    bool mSending = false;
    bool mAnswered = false;
    int mRetries = 0;
    bool mRetryPending = false;
    uint32_t mRetryAt = 0;
    std::string mLastUrl;
};
