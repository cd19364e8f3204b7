// Fuzz target: the streaming music reader on any bytes, as a file on disk:
// open, then a few rounds of decoding ahead and taking frames out, looping.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/MusicStream.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path = [] {
        char name[] = "/tmp/glorb_fuzz_music_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ScratchFile();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    MusicStream stream;
    if (!stream.Open(path, true)) return 0;
    int32_t acc[2 * 4096] = {};
    float gains[4096];
    for (float& g : gains) g = 0.5f;
    for (int round = 0; round < 16 && !stream.Failed(); ++round) {
        stream.Fill();
        stream.Mix(acc, 4096, gains);
    }
    return 0;
}
