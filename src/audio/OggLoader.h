#pragma once

#include <cstdint>
#include <vector>

#include "audio/SampleData.h"

// Decodes an Ogg Vorbis file image to 16-bit samples through Tremor. Fails
// (false, no message) on anything that is not a seekable Vorbis stream of
// 1 or 2 channels at 100..100000 Hz below the size limit.
class OggLoader {
public:
    static constexpr uint64_t kMaxBytes = 256ull * 1024 * 1024;

    static bool Decode(const std::vector<uint8_t>& file, SampleData& out);
};
