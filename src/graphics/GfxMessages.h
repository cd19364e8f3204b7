#pragma once

#include <functional>
#include <string>

// Where the graphics code sends its log lines and user-visible message boxes.
// The application installs its debug log and message box; until then lines go to stderr.
class GfxMessages {
public:
    using LogSink = std::function<void(const std::string&)>;
    using BoxSink = std::function<void(const std::string& title, const std::string& text)>;

    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Box(const std::string& title, const std::string& text);
    static void SetLogSink(LogSink sink);
    static void SetBoxSink(BoxSink sink);
};
