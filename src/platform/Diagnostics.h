#pragma once

// The platform layer's log lines; they go to the current host (the debug log
// while an application runs, dropped otherwise).
namespace Diagnostics {
void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace Diagnostics
