#pragma once

#include <vector>

#include "graphics/FXImage.h"

// Cuts a picture into the fragments a crack mask draws on it: mask pixels
// of opaque white (all four bytes 255) are cracks, every 4-connected region
// of other pixels is one fragment. Regions are found scanning rows top to
// bottom and columns left to right, and filled with an explicit stack, so a
// region as large as the picture needs no deep recursion.
class FragmentCutter {
public:
    static constexpr int kMaxSide = 2056;

    struct Fragment {
        FXImage image;         // the region's pixels on a transparent margin
        float offsetX = 0.0f;  // from the picture's top-left corner to the centre
        float offsetY = 0.0f;
    };

    // Only the overlap of picture and mask is used; nothing comes out when
    // either is empty or wider or taller than kMaxSide. Each fragment is given
    // a dark glow of radius 2 when glow is set.
    static std::vector<Fragment> Cut(const Image& picture, const Image& mask, int margin, bool glow = true);
};
