#pragma once

// The texture sizes a device can make.
struct TextureLimits {
    int minWidth = 1, minHeight = 1;
    int maxWidth = 2048, maxHeight = 2048;
    int maxAspect = 2048;
    // Any width and height up to the maximum, not only powers of two. A large
    // picture then needs one texture instead of a mosaic of power-of-two
    // tiles, which is cheaper to draw: a software OpenGL driver copies a
    // single opaque texture to the screen far faster than several.
    bool anySize = false;
};
