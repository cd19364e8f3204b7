#pragma once

#include "graphics/GraphicDevice.h"

#include <cstdint>
#include <vector>

// The two vertex layouts every primitive uses.
struct TexturedVertex {
    float x, y, z, u, v;
};
struct ColoredVertex {
    float x, y, z;
    uint32_t color;  // packed ARGB
    float u, v;
};

// A buffer of vertices of one layout. GL draws straight from memory, so the
// plain copy is the buffer and nothing needs rebuilding after a lost device.
class VertexBuffer2D : public GraphicDevice {
public:
    enum Layout { Colored, Textured };
    enum Kind { Strip = 0, List = 1 };

    VertexBuffer2D(int capacity, Layout layout, Kind kind);

    Layout GetLayout() const { return mLayout; }
    Kind GetKind() const { return mKind; }
    int Capacity() const { return mCapacity; }

    std::vector<TexturedVertex> textured;
    std::vector<ColoredVertex> colored;

private:
    Layout mLayout;
    Kind mKind;
    int mCapacity;
};
