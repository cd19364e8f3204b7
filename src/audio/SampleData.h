#pragma once

#include <cstdint>
#include <vector>

// Decoded PCM of one sound, shared read-only by every voice that plays it
// (a duplicated voice holds another reference, not another copy). Samples
// are always 16-bit signed, interleaved when there are two channels; 8-bit
// sources are widened once at load so the mixer has a single inner loop.
struct SampleData {
    int mChannels = 1;       // 1 or 2
    uint32_t mRate = 44100;  // frames per second the data was recorded at
    std::vector<int16_t> mSamples;

    uint32_t Frames() const { return mChannels > 0 ? static_cast<uint32_t>(mSamples.size() / mChannels) : 0; }
};
