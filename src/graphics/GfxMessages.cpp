/*
 * Formats log lines into a fixed buffer, cutting text past 1023 characters, and hands message
 * boxes to the current host.
 */
#include "graphics/GfxMessages.h"

#include "core/Console.h"
#include "platform/Host.h"

#include <cstdarg>
#include <cstdio>

void GfxMessages::Log(const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    ::Log("%s", buf);
}

void GfxMessages::Box(const std::string& title, const std::string& text) {
    CurrentHost().MessageBox(title, text, false);
}
