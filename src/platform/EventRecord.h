#pragma once
#include <cstdint>

// One queued window event: four 32-bit words.
struct EventRecord {
    uint32_t window = 0;
    uint32_t message = 0;
    uint32_t p1 = 0;
    uint32_t p2 = 0;
};

// Pointer positions travel packed into p2: x in the low, y in the high 16 bits.
inline uint32_t PackPosition(int x, int y) {
    auto clamp16 = [](int v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : v); };
    return (static_cast<uint32_t>(static_cast<uint16_t>(clamp16(y))) << 16) | static_cast<uint16_t>(clamp16(x));
}
inline int UnpackX(uint32_t p2) { return static_cast<int16_t>(p2 & 0xFFFF); }
inline int UnpackY(uint32_t p2) { return static_cast<int16_t>(p2 >> 16); }
