#include "platform/Diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace Diagnostics {
namespace {
std::atomic<Sink> gSink{nullptr};
}

void SetSink(Sink sink) { gSink.store(sink); }

void Write(const char* format, ...) {
  Sink sink = gSink.load();
  if (!sink) return;
  char line[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  sink(line);
}
}  // namespace Diagnostics
