#pragma once

#include <string>

// The hardware test's results store of this user: what the test saw of the
// OpenGL device and whether it asks for safe mode.
class HardwareStore {
public:
    // What the last test recorded.
    struct Results {
        // The device or its driver changed since the test before.
        bool changed = false;
        // The adapter's name and "version | renderer" as the test saw them.
        std::string description;
        std::string version;
    };

    // The store's path; empty without a user folder.
    static std::string Path();
    // Empty results when there is no store.
    static Results Read();
    // The device ran out of memory: the next start draws in safe mode.
    static void RecordSafeModeRequired();
};
