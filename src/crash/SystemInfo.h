#pragma once
#include <cstdint>
#include <string>

// The system information of a report: tagged items in a fixed order,
// PRODUCT, VERSION, RUNTIME (hh:mm:ss), FULLSCREEN, SAFEMODE, RESOLUTION
// ("w x h : depth"), OS, DDRAW and, only when it has text, EXTENDED_INFO.
// The text is split around RUNTIME so that a crash can fill in the run time
// at the moment it happens.
struct SystemInfo {
    std::string product;
    std::string version;
    uint64_t runTimeMs = 0;
    bool fullscreen = false;
    bool safeMode = false;
    int width = 0;
    int height = 0;
    int depth = 0;
    std::string os;
    std::string displayLibrary;  // "(not found)" when empty
    std::string extendedInfo;

    // The items before RUNTIME.
    std::string Head() const;
    // The items after RUNTIME.
    std::string Tail() const;
    std::string Text() const;
    // "%.2d:%.2d:%.2d" hours, minutes, seconds.
    static std::string FormatRunTime(uint64_t ms);
    static std::string Item(const std::string& key, const std::string& value);
};
