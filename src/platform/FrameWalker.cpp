/*
 * Collects pc and then return addresses by following the links between frame records, testing each
 * frame pointer before reading through it.
 */
#include "platform/FrameWalker.h"

namespace FrameWalker {
size_t Walk(uintptr_t pc, uintptr_t fp, uintptr_t stackLow, uintptr_t stackHigh, uintptr_t* out, size_t max) {
    if (max == 0) return 0;
    size_t count = 0;
    out[count++] = pc;
    const uintptr_t record = 2 * sizeof(uintptr_t);
    uintptr_t previous = 0;
    while (count < max) {
        if (fp % sizeof(uintptr_t) != 0) break;
        if (fp <= previous) break;
        // Subtracts from stackHigh because fp + record could wrap around; the middle test keeps
        // that subtraction from wrapping.
        if (fp < stackLow || stackHigh < record || fp > stackHigh - record) break;
        const uintptr_t* frame = reinterpret_cast<const uintptr_t*>(fp);
        const uintptr_t returnAddress = frame[1];
        if (returnAddress == 0) break;
        out[count++] = returnAddress;
        previous = fp;
        fp = frame[0];
    }
    return count;
}
}  // namespace FrameWalker
