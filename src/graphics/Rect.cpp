/*
 * Cuts a rectangle to another by clamping its edges into it: 0 to 10 against 20 to 30 gives left
 * 20, width 0.
 */
#include "graphics/Rect.h"

#include <algorithm>

void Rect::ClipTo(const Rect& o) {
    float left = std::min(std::max(o.x, x), o.x + o.width);
    float right = std::min(o.x + o.width, std::max(x + width, o.x));
    float top = std::min(std::max(o.y, y), o.y + o.height);
    float bottom = std::min(o.y + o.height, std::max(y + height, o.y));
    x = left;
    y = top;
    width = std::max(0.0f, right - left);
    height = std::max(0.0f, bottom - top);
}
