/*
 * Holds a strip's frames as sprites that the strip owns; setting a picture replaces them all.
 */
#pragma once

#include "graphics/Sprite.h"

#include <memory>
#include <string>
#include <vector>

class Image;

// Equal-width frames cut side by side from one picture.
class SpriteStrip {
public:
    SpriteStrip() = default;
    virtual ~SpriteStrip() = default;

    bool Load(const std::string& filename, int count);
    void SetImage(const Image* image, int count);
    // The pointer is only lent: it dangles after Release or a new SetImage.
    Sprite* Frame(int i) { return i >= 0 && i < (int)mFrames.size() ? mFrames[(size_t)i].get() : nullptr; }
    int Count() const { return (int)mFrames.size(); }
    void Release() { mFrames.clear(); }

private:
    std::vector<std::unique_ptr<Sprite>> mFrames;
};
