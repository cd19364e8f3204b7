#pragma once

// What a texture shows outside its 0..1 coordinates.
enum class TextureAddress {
    Wrap = 1,    // repeats
    Clamp = 2,   // repeats the edge texel (never a border colour)
    Mirror = 3,  // repeats mirrored
};
