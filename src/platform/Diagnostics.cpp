/*
 * Formats a message into a fixed buffer, cutting it at 2047 characters, and passes it to the
 * current host.
 */
#include "platform/Diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "platform/Host.h"

namespace Diagnostics {
void Write(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    CurrentHost().Log(line);
}
}  // namespace Diagnostics
