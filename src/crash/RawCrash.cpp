/*
 * Reads the text a crashed process left into fields, and writes and reads the escaped context
 * lines within it. Parse sends known names to their own fields and puts the others, unescaped,
 * into the map that Context reads. ContextLine is the writing side of that, so EscapeValue and
 * UnescapeValue have to stay exact opposites.
 */
#include "crash/RawCrash.h"

#include <cstdlib>

// Starts from default values, so nothing of an earlier report remains and a missing line leaves
// its default.
bool RawCrash::Parse(const std::string& text) {
    *this = RawCrash();
    bool sawSignal = false;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // Everything after this line is kept raw, so facts placed behind it would not be read as
        // fields.
        if (line == "MAPS") {
            mMaps = lineStart < text.size() ? text.substr(lineStart) : std::string();
            break;
        }
        const size_t space = line.find(' ');
        const std::string name = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (name == "SIGNAL") {
            mSignal = std::atoi(value.c_str());
            sawSignal = true;
        } else if (name == "FAULTADDR") {
            mFaultAddress = std::strtoull(value.c_str(), nullptr, 16);
        } else if (name == "PC") {
            // The order of the lines is kept, so the first entry is the faulting instruction.
            mPCs.push_back(std::strtoull(value.c_str(), nullptr, 16));
        } else if (name == "FLAGS") {
            // The flags are single digits at positions 0, 2 and 4: "1 0 1" sets the first and
            // third. A value that is too short leaves the rest false.
            mConfirmHardware = value.size() > 0 && value[0] == '1';
            mHardwareInUse = value.size() > 2 && value[2] == '1';
            mSafeModeRecommended = value.size() > 4 && value[4] == '1';
        } else if (name == "RUNTIME") {
            mRunTime = value;
        } else if (!name.empty()) {
            // A name that comes twice keeps its last value.
            mContext[name] = UnescapeValue(value);
        }
    }
    return sawSignal;
}

std::string RawCrash::ContextLine(const std::string& name, const std::string& value) {
    return name + " " + EscapeValue(value) + "\n";
}

std::string RawCrash::EscapeValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        // Escaping '%' itself keeps text that looks like a code intact: "%0A" is written as
        // "%250A" and reads back as "%0A".
        if (c == '%') out += "%25";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

std::string RawCrash::UnescapeValue(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string code = value.substr(i + 1, 2);
            if (code == "25") out += '%';
            else if (code == "0D") out += '\r';
            else if (code == "0A") out += '\n';
            else {
                // An unknown code keeps its '%', and the characters after it are then read on
                // their own. Lower-case codes such as "%0a" count as unknown.
                out += value[i];
                continue;
            }
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

std::string RawCrash::Context(const std::string& name) const {
    auto it = mContext.find(name);
    return it == mContext.end() ? std::string() : it->second;
}
