#pragma once

// The texture sizes a device can make.
struct TextureLimits {
    int minWidth = 1, minHeight = 1;
    int maxWidth = 2048, maxHeight = 2048;
    int maxAspect = 2048;
};
