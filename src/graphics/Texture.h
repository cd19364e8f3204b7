#pragma once

#include "graphics/Rect.h"
#include "graphics/UVRect.h"
#include "platform/TextureAddress.h"

#include <cstdint>
#include <memory>
#include <vector>

class Image;
class TextureSurface;

// The device copy of a picture or of a rectangle of one: a surface of its own,
// or a place inside a texture page.
class Texture {
public:
    Texture() = default;
    explicit Texture(const Image& image);
    Texture(const Image& image, int x, int y, int w, int h);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Exactly w x h while a page set is current (it goes into a page), else a power-of-two size.
    void ComputeSize(int w, int h);
    void Upload(const Image& image, const Rect& rect);
    void Upload(const Image& image);
    // Maps coordinates relative to this texture into its page.
    UVRect MapRect(const UVRect& uv) const;
    // Rounds uv to whole texels; bordered moves the edges inwards past a one-texel frame.
    UVRect SnapRect(const UVRect& uv, bool bordered) const;
    // The alpha bytes of the texels uv covers; 255 everywhere when the texture is opaque.
    void ReadAlpha(const UVRect& uv, std::vector<uint8_t>& out, int& width, int& height) const;
    virtual void Release();

    const std::shared_ptr<TextureSurface>& Surface() const { return mSurface; }
    bool IsInPage() const { return mInPage; }

    int mTextureWidth = 0;
    int mTextureHeight = 0;
    bool mHasAlpha = false;
    TextureAddress mAddressMode = TextureAddress::Wrap;
    UVRect mPageRect;

private:
    std::shared_ptr<TextureSurface> mSurface;
    bool mInPage = false;
    int mRecordedWidth = 0, mRecordedHeight = 0;  // the size asked when the surface was made
};
