#pragma once

#include <string>

#include "graphics/FXImage.h"

class Font;

// Text rendered once into a picture with a soft dark outline, so that it reads
// over any part of a board. Captions, banners and titles share this look.
namespace OutlinedText {
// The picture holds the text with a 10-pixel margin for the outline; its width
// is odd so its centre falls on a whole pixel. `outlineRadius` is the outline's
// thickness in pixels (3 for large text, 1 for small).
FXImage Render(const std::string& text, const Font& font, float red, float green, float blue, float alpha,
               float outlineRed, float outlineGreen, float outlineBlue, int outlineRadius);
}  // namespace OutlinedText
