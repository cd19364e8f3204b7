#pragma once

#include <functional>
#include <string>

// Where the graphics code sends its log lines (the debug log unless replaced)
// and its user-visible message boxes (the application's system box unless replaced).
class GfxMessages {
public:
    using LogSink = std::function<void(const std::string&)>;
    using BoxSink = std::function<void(const std::string& title, const std::string& text)>;

    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Box(const std::string& title, const std::string& text);
    static void SetLogSink(LogSink sink);
    static void SetBoxSink(BoxSink sink);
};
