#pragma once

#include <cstdint>
#include <vector>

#include "audio/SampleData.h"

// Decodes a RIFF WAVE file image into samples. The result codes are the
// numbers shown in the sound loader's messages.
class WavLoader {
public:
    enum Result {
        kOk = 0,
        kNotRiff = 1,    // bytes 0-3 are not "RIFF"
        kNotWave = 2,    // bytes 8-11 are not "WAVE"
        kNoData = 3,     // no "data" chunk
        kBadFormat = 4,  // a format or size no buffer can be made of
    };

    static Result Decode(const std::vector<uint8_t>& file, SampleData& out);
};
