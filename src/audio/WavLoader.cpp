#include "audio/WavLoader.h"

#include <cstring>

namespace {

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

Format FormatAt(const uint8_t* body) {
    Format f;
    f.tag = Read16(body);
    f.channels = Read16(body + 2);
    f.rate = Read32(body + 4);
    f.blockAlign = Read16(body + 12);
    f.bits = Read16(body + 14);
    return f;
}

// Offset of the body of the "fmt " chunk. Usually it is the first chunk, at
// 20; files with another chunk (such as "LIST") first are walked.
size_t FindFormatBody(const std::vector<uint8_t>& file) {
    const size_t size = file.size();
    if (std::memcmp(&file[12], "fmt ", 4) == 0) return 20;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint32_t length = Read32(&file[at + 4]);
        if (std::memcmp(&file[at], "fmt ", 4) == 0 && length >= 16 && at + 8 + 16 <= size) return at + 8;
        const uint64_t next = static_cast<uint64_t>(at) + 8 + length + (length & 1);
        if (next > size) break;
        at = static_cast<size_t>(next);
    }
    return 20;  // not found: the fixed place, which the checks below judge
}

}  // namespace

WavLoader::Result WavLoader::Decode(const std::vector<uint8_t>& file, SampleData& out) {
    const size_t size = file.size();
    if (size < 4 || std::memcmp(file.data(), "RIFF", 4) != 0) return kNotRiff;
    if (size < 12 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) return kNotWave;
    if (size < 36) return kBadFormat;

    const Format f = FormatAt(&file[FindFormatBody(file)]);

    // The first "data" from offset 34 on, with room for its 32-bit size.
    size_t dataAt = 0;
    bool found = false;
    for (size_t i = 34; i + 8 <= size; ++i) {
        if (std::memcmp(&file[i], "data", 4) == 0) {
            dataAt = i;
            found = true;
            break;
        }
    }
    if (!found) return kNoData;

    if (f.tag != 1 || (f.channels != 1 && f.channels != 2) || (f.bits != 8 && f.bits != 16) ||
        f.blockAlign != f.channels * f.bits / 8 || f.rate < 100 || f.rate > 100000)
        return kBadFormat;

    // A size that claims more than the file holds takes only what is there,
    // rounded down to whole frames.
    uint64_t bytes = Read32(&file[dataAt + 4]);
    const size_t start = dataAt + 8;
    if (bytes > size - start) bytes = size - start;
    bytes -= bytes % f.blockAlign;
    if (bytes == 0) return kBadFormat;

    const size_t samples = static_cast<size_t>(bytes) / (f.bits / 8);
    const uint8_t* src = &file[start];
    out.mChannels = f.channels;
    out.mRate = f.rate;
    out.mSamples.resize(samples);
    if (f.bits == 8) {
        for (size_t i = 0; i < samples; ++i)
            out.mSamples[i] = static_cast<int16_t>((static_cast<int>(src[i]) - 128) * 256);
    } else {
        for (size_t i = 0; i < samples; ++i) out.mSamples[i] = static_cast<int16_t>(Read16(src + 2 * i));
    }
    return kOk;
}
