#include "graphics/GfxMessages.h"

#include "app/App.h"
#include "core/Console.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex gLock;
GfxMessages::LogSink gLog;
GfxMessages::BoxSink gBox;
}

void GfxMessages::Log(const char* format, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    LogSink sink;
    {
        std::lock_guard<std::mutex> hold(gLock);
        sink = gLog;
    }
    if (sink) sink(buf);
    else ::Log("%s", buf);
}

void GfxMessages::Box(const std::string& title, const std::string& text)
{
    BoxSink sink;
    {
        std::lock_guard<std::mutex> hold(gLock);
        sink = gBox;
    }
    if (sink) sink(title, text);
    else if (gApp) gApp->ShowSystemMessageBox(title, text, false);   // served by the main thread
    else ::Log("%s: %s", title.c_str(), text.c_str());
}

void GfxMessages::SetLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> hold(gLock);
    gLog = std::move(sink);
}

void GfxMessages::SetBoxSink(BoxSink sink)
{
    std::lock_guard<std::mutex> hold(gLock);
    gBox = std::move(sink);
}
