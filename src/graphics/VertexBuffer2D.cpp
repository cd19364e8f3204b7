/*
 * Sizes and zero-fills only the vector that matches the layout; the other stays empty, and a
 * negative capacity counts as 0.
 */
#include "graphics/VertexBuffer2D.h"

#include <cstddef>

VertexBuffer2D::VertexBuffer2D(int capacity, Layout layout, Kind kind)
    : mLayout(layout), mKind(kind), mCapacity(capacity < 0 ? 0 : capacity) {
    if (layout == Textured) textured.assign((size_t)mCapacity, TexturedVertex{0, 0, 0, 0, 0});
    else colored.assign((size_t)mCapacity, ColoredVertex{0, 0, 0, 0, 0, 0});
}
