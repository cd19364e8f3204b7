#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Host.h"

// A host that records every message box (answering OK, or No to a question)
// instead of showing it, and every log line; installed while it lives. `onBox` also hears each box.
class RecordingHost : public Host {
public:
    using BoxListener = std::function<void(const std::string& title, const std::string& text)>;

    explicit RecordingHost(BoxListener onBox = nullptr) : mOnBox(std::move(onBox)), mScope(*this) {}

    int MessageBox(const std::string& title, const std::string& text, bool yesNo) override {
        mBoxes.emplace_back(title, text);
        if (mOnBox) mOnBox(title, text);
        return yesNo ? 7 : 1;  // SystemMessageBox::No : SystemMessageBox::Ok
    }

    void Log(const char* line) override { mLog.emplace_back(line); }

    const std::vector<std::pair<std::string, std::string>>& Boxes() const { return mBoxes; }
    // Every log line, in order.
    std::vector<std::string> mLog;

private:
    std::vector<std::pair<std::string, std::string>> mBoxes;
    BoxListener mOnBox;
    ScopedHost mScope;
};
