/*
 * Splits a picture along the lines of a mask by flood filling, and copies each region found into
 * an image of its own. A scan over the pixels starts a fill at each one that is neither crack nor
 * already taken; the fill gathers the region and its bounds, which then give the fragment's size
 * and offset.
 */
#include "graphics/FragmentCutter.h"

#include <algorithm>
#include <cstdint>
#include <utility>

std::vector<FragmentCutter::Fragment> FragmentCutter::Cut(const Image& picture, const Image& mask, int margin,
                                                          bool glow) {
    std::vector<Fragment> out;
    if (picture.IsEmpty() || mask.IsEmpty()) return out;
    if (picture.Width() > kMaxSide || picture.Height() > kMaxSide || mask.Width() > kMaxSide ||
        mask.Height() > kMaxSide)
        return out;
    const int w = std::min(picture.Width(), mask.Width());
    const int h = std::min(picture.Height(), mask.Height());
    if (w < 1 || h < 1) return out;
    margin = std::max(0, margin);

    // Marked when a pixel is pushed, not when it is popped, so a pixel enters the stack and the
    // region at most once and the stack never outgrows the overlap.
    std::vector<uint8_t> visited(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto crack = [&](int x, int y) { return *mask.PixelAt(x, y) == 0xFFFFFFFFu; };
    std::vector<std::pair<int, int>> stack;
    std::vector<std::pair<int, int>> region;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (visited[at] || crack(x, y)) continue;
            region.clear();
            stack.clear();
            stack.emplace_back(x, y);
            visited[at] = 1;
            int minX = x, maxX = x, minY = y, maxY = y;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                region.emplace_back(px, py);
                minX = std::min(minX, px);
                maxX = std::max(maxX, px);
                minY = std::min(minY, py);
                maxY = std::max(maxY, py);
                const int nx[4] = {px + 1, px - 1, px, px};
                const int ny[4] = {py, py, py + 1, py - 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                    const size_t n = static_cast<size_t>(ny[k]) * static_cast<size_t>(w) + static_cast<size_t>(nx[k]);
                    if (visited[n] || crack(nx[k], ny[k])) continue;
                    visited[n] = 1;
                    stack.emplace_back(nx[k], ny[k]);
                }
            }
            Fragment f;
            const int fw = maxX - minX + 1 + 2 * margin;
            const int fh = maxY - minY + 1 + 2 * margin;
            f.image.Create(fw, fh, true);
            // Copies the region's own pixels rather than its bounding box, since a neighbouring
            // fragment or a crack may reach into that box.
            for (const auto& [px, py] : region)
                *f.image.PixelAt(px - minX + margin, py - minY + margin) = *picture.PixelAt(px, py);
            // Integer halves: a region over columns 10 to 14 with margin 2 has fw = 9, so offsetX
            // = 4 + 10 - 2 = 12, its middle column.
            f.offsetX = static_cast<float>(fw / 2 + minX - margin);
            f.offsetY = static_cast<float>(fh / 2 + minY - margin);
            if (glow) f.image.Glow(0, 0, 0, 1.0f, 2, 0.5f, false);
            out.push_back(std::move(f));
        }
    }
    return out;
}
