// Fuzz target: the WAV reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/SampleData.h"
#include "audio/WavLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SampleData samples;
    WavLoader::Decode(std::vector<uint8_t>(data, data + size), samples);
    return 0;
}
