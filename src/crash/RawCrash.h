#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The raw facts the crashed process left for the report process: one
// "NAME value" line each (SIGNAL, FAULTADDR, a PC line for the faulting
// instruction and then each return address, FLAGS, RUNTIME, and the context
// lines written before the crash), then a "MAPS" line and the memory map
// to the end.
//
// Context values are escaped with EscapeValue so that each stays on its line.
class RawCrash {
public:
    // False when the text is not a raw report (no SIGNAL line).
    bool Parse(const std::string& text);
    // One context line: name, a space, the escaped value, a line feed.
    static std::string ContextLine(const std::string& name, const std::string& value);
    // '%', CR and LF as %25, %0D, %0A.
    static std::string EscapeValue(const std::string& value);
    static std::string UnescapeValue(const std::string& value);
    // A context value; empty when it was not given.
    std::string Context(const std::string& name) const;

    int mSignal = 0;
    uint64_t mFaultAddress = 0;
    std::vector<uint64_t> mPCs;
    bool mConfirmHardware = false;
    bool mHardwareInUse = false;
    bool mSafeModeRecommended = false;
    std::string mRunTime = "00:00:00";
    std::string mMaps;

private:
    std::map<std::string, std::string> mContext;
};
