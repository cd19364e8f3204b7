#pragma once

#include "graphics/Image.h"
#include "graphics/Rect.h"

#include <string>

class Font;

// An Image with the picture operations used to compose effects, captions and fonts.
class FXImage : public Image {
public:
    using Image::Image;
    FXImage() = default;
    FXImage(const Image& image) : Image(image) {}

    // Sets red, green, blue (and with withAlpha also alpha) of every pixel.
    void Fill(float r, float g, float b, float a, bool withAlpha);
    void FlipHorizontal();
    // 3 x 3 box blur of the interior; neighbours with alpha below 6 count as the centre.
    void Blur();
    // The smallest rectangle holding every pixel with alpha > 0; (0, 0, 1, 1) when none.
    Rect BoundingBox() const;
    void Trim();
    // Draws sourceRect of source with its top-left at (x, y), clipped to both images.
    void Blit(const Image& source, int x, int y, const Rect& sourceRect, float r = 1, float g = 1, float b = 1,
              float a = 1);
    void BlitAt(const Image& source, int x, int y);
    void Glow(float red, float green, float blue, float alpha, int radius, float threshold, bool additive);
    void BlendPixel(int x, int y, float r, float g, float b, float a);
    // Renders text with font at (x, y), tinted; either font form works.
    void DrawText(const std::string& text, int x, int y, const Font& font, float r = 1, float g = 1, float b = 1,
                  float a = 1);
};
