/*
 * Cuts one picture into sprites side by side: Load reads the file into a temporary Image and
 * passes it to SetImage, which replaces the old frames.
 */
#include "graphics/SpriteStrip.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

bool SpriteStrip::Load(const std::string& filename, int count) {
    if (gGraphics.IsQuitting()) return false;
    Image image;
    image.Load(filename);
    SetImage(&image, count);
    return !mFrames.empty();
}

void SpriteStrip::SetImage(const Image* image, int count) {
    mFrames.clear();
    if (!image || count <= 0 || gGraphics.IsQuitting()) return;
    // Fractional frame widths accumulate, so frames stay evenly spread.
    const float fw = (float)image->Width() / (float)count;
    float x = 0;
    for (int i = 0; i < count; ++i) {
        auto frame = std::make_unique<Sprite>();
        // A picture 100 pixels wide cut in 3 gives frames starting at 0, 33.33 and 66.67.
        frame->SetImage(image, x, 0, fw, (float)image->Height());
        mFrames.push_back(std::move(frame));
        x += fw;
    }
}
