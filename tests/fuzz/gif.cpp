// Fuzz target: the GIF reader on any bytes.
#include <cstddef>
#include <cstdint>

#include "graphics/GifDecoder.h"
#include "graphics/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Image image;
    if (GifDecoder::Decode(data, size, image)) {
        // A picture that decodes is fully readable.
        volatile uint32_t sum = 0;
        for (int y = 0; y < image.Height(); ++y) sum = sum + *image.PixelAt(image.Width() - 1, y);
    }
    return 0;
}
