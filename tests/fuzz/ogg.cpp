// Fuzz target: the Ogg Vorbis reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/OggLoader.h"
#include "audio/SampleData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SampleData samples;
    OggLoader::Decode(std::vector<uint8_t>(data, data + size), samples);
    return 0;
}
