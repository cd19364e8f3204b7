/*
 * Measures the text, draws it into a new picture and applies three glows in the outline colour,
 * the first at outlineRadius and the other two at 1 with weaker settings.
 */
#include "gadgets/OutlinedText.h"

#include <cmath>

#include "graphics/Font.h"

namespace OutlinedText {
FXImage Render(const std::string& text, const Font& font, float red, float green, float blue, float alpha,
               float outlineRed, float outlineGreen, float outlineBlue, int outlineRadius) {
    int width = font.MeasureWidth(text) + 12;
    // A text 100 wide gives 112, which becomes 113.
    if (width % 2 == 0) ++width;
    const int height = static_cast<int>(std::floor(font.LineHeight() + 0.25f)) + 8;
    FXImage picture;
    picture.Create(width, height, true);
    picture.DrawText(text, 10, 10, font, red, green, blue, alpha);
    picture.Glow(outlineRed, outlineGreen, outlineBlue, 1.0f, outlineRadius, 0.35f, false);
    picture.Glow(outlineRed, outlineGreen, outlineBlue, 0.66f, 1, 0.15f, false);
    picture.Glow(outlineRed, outlineGreen, outlineBlue, 0.33f, 1, 0.15f, false);
    return picture;
}
}  // namespace OutlinedText
