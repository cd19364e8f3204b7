#pragma once

#include <string>

// The graphics code's log lines (the debug log) and user-visible message
// boxes (through the current host, from any thread).
class GfxMessages {
public:
    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Box(const std::string& title, const std::string& text);
};
