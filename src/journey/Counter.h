#pragma once

#include <algorithm>
#include <cstdint>

// The journey's counters (score, progress, statistics, frame counts) stay in
// 0..kMax: a saved value outside it is refused, and additions in play stop
// at it, so no counter can overflow however long a journey runs.
namespace Counter {

constexpr int32_t kMax = 1000000000;

// a + b held to 0..kMax (b may be negative).
inline int32_t Add(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, 0, kMax));
}

}  // namespace Counter
