#pragma once
#include <cstddef>
#include <cstdint>

// Follows the chain of saved frame pointers, as the crash handler does from
// a faulting context. A frame record is two words at fp: the caller's fp
// and the return address. The walk stops at a frame pointer that is not
// word-aligned, not above the previous one, or whose record does not lie
// wholly inside [stackLow, stackHigh) (memory outside the thread's stack is
// never read), and after `max` entries.
//
// Only plain memory reads: safe inside a signal handler.
namespace FrameWalker {
// Writes pc and then each return address into out; answers the count.
size_t Walk(uintptr_t pc, uintptr_t fp, uintptr_t stackLow, uintptr_t stackHigh, uintptr_t* out, size_t max);
}  // namespace FrameWalker
