#pragma once

// The platform layer reports through a sink the application installs (the
// debug log); until one is installed the lines are dropped.
namespace Diagnostics {
using Sink = void (*)(const char* line);
void SetSink(Sink sink);
void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace Diagnostics
