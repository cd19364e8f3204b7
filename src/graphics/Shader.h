#pragma once

#include "graphics/Color.h"

class Texture;

// The material of one draw: the first colour gives the alpha, the second colour
// the visible red, green and blue of textured vertices.
struct Shader {
    Color color;
    Color secondColor;
    float power = 0;
    bool needsBlending = false;
    Texture* texture = nullptr;

    Shader() = default;
    explicit Shader(const Color& c) : color(c), needsBlending(c.a != 1.0f) {}
};
