/*
 * Formats system information as a run of tagged items. Text joins Head, the run time and Tail, and
 * a caller with its own run time can put it between the same two parts.
 */
#include "crash/SystemInfo.h"

#include <cstdio>

std::string SystemInfo::Item(const std::string& key, const std::string& value) {
    return "<" + key + ">" + value + "</" + key + ">";
}

std::string SystemInfo::Head() const { return Item("PRODUCT", product) + Item("VERSION", version); }

std::string SystemInfo::Tail() const {
    char resolution[64];
    // Three ints of at most 11 characters and the separators need under 64 bytes, so this is not
    // cut.
    std::snprintf(resolution, sizeof resolution, "%d x %d : %d", width, height, depth);
    std::string text = Item("FULLSCREEN", fullscreen ? "true" : "false");
    text += Item("SAFEMODE", safeMode ? "true" : "false");
    text += Item("RESOLUTION", resolution);
    text += Item("OS", os);
    text += Item("DDRAW", displayLibrary.empty() ? "(not found)" : displayLibrary);
    if (!extendedInfo.empty()) text += Item("EXTENDED_INFO", extendedInfo);
    return text;
}

std::string SystemInfo::Text() const { return Head() + Item("RUNTIME", FormatRunTime(runTimeMs)) + Tail(); }

// Parts of a second are dropped and hours do not roll over into days: 3725000 ms gives "01:02:05",
// and 100 hours give "100:00:00".
std::string SystemInfo::FormatRunTime(uint64_t ms) {
    const uint64_t seconds = ms / 1000;
    char text[48];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}
