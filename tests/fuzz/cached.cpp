// Fuzz target: the ".cached" picture reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Image image;
    if (image.DecodeCached(std::vector<uint8_t>(data, data + size))) {
        volatile uint32_t last = *image.PixelAt(image.Width() - 1, image.Height() - 1);
        (void)last;
    }
    return 0;
}
