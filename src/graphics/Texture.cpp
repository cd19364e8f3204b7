/*
 * Copies a picture, or a rectangle of one, into a surface that is either the texture's own or
 * shared with others on a page. ComputeSize has to run before Upload, which does nothing while the
 * size is zero; the constructors call both in that order. Upload gets or reuses the surface,
 * writes the texels and notes whether they have alpha. MapRect, SnapRect and ReadAlpha then work
 * from the size, page place and alpha flag it left.
 */
#include "graphics/Texture.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/TextureSplatter.h"
#include "graphics/TextureSurface.h"

#include <algorithm>
#include <cmath>

namespace {
// Smaller pictures of their own are not worth deflating (in texels).
constexpr int kPackedAtLeast = 64 * 64;
}  // namespace

Texture::Texture(const Image& image) {
    ComputeSize(image.Width(), image.Height());
    Upload(image);
}

Texture::Texture(const Image& image, int x, int y, int w, int h) {
    ComputeSize(w, h);
    Upload(image, Rect((float)x, (float)y, (float)w, (float)h));
}

// Inside a destructor the virtual call runs this class's Release, not an override's.
Texture::~Texture() { Release(); }

void Texture::ComputeSize(int w, int h) {
    if (gGraphics.CurrentPages()) {
        mTextureWidth = w;
        mTextureHeight = h;
    } else {
        gGraphics.TextureSizeFor(w, h, mTextureWidth, mTextureHeight);
    }
}

void Texture::Upload(const Image& image) { Upload(image, Rect(0, 0, (float)image.Width(), (float)image.Height())); }

void Texture::Upload(const Image& image, const Rect& rect) {
    if (image.IsEmpty() || mTextureWidth <= 0 || mTextureHeight <= 0) return;
    int x0 = std::max(0, (int)std::floor(rect.x)), y0 = std::max(0, (int)std::floor(rect.y));
    // The last column is inclusive, so a rectangle at x 0 with width 32 in a wider picture spans
    // columns 0 to 32, which is 33.
    int x1 = std::min(image.Width() - 1, (int)std::floor(rect.x + rect.width));
    int y1 = std::min(image.Height() - 1, (int)std::floor(rect.y + rect.height));
    if (x0 > x1 || y0 > y1) return;

    // A second Upload at an unchanged size writes into the same surface and place instead of
    // taking new ones.
    if (!mSurface || mRecordedWidth != mTextureWidth || mRecordedHeight != mTextureHeight) {
        // Comes first because it clears the recorded size and page flag that are set below.
        Release();
        mRecordedWidth = mTextureWidth;
        mRecordedHeight = mTextureHeight;
        TextureSplatter* pages = gGraphics.CurrentPages();
        std::shared_ptr<TextureSurface> surface;
        UVRect place;
        if (pages && pages->Allocate(mTextureWidth, mTextureHeight, surface, place)) {
            mSurface = surface;
            mInPage = true;
            mPageRect = place;
            // From here on the size is that of the whole page, so coordinates mapped by MapRect
            // scale to page texels in SnapRect and ReadAlpha.
            mTextureWidth = mRecordedWidth = surface->Width();
            mTextureHeight = mRecordedHeight = surface->Height();
        } else {
            if (pages) {
                // The page set refused: a surface of our own, at a size the device can make.
                gGraphics.TextureSizeFor(mTextureWidth, mTextureHeight, mTextureWidth, mTextureHeight);
                mRecordedWidth = mTextureWidth;
                mRecordedHeight = mTextureHeight;
            }
            mSurface = gGraphics.CreateTexture(mTextureWidth, mTextureHeight);
            mInPage = false;
            mPageRect = UVRect();
        }
        if (!mSurface) return;
    }

    // One extra column and row of the picture fill the padding texel a page keeps.
    int w = std::min(x1 - x0 + 1, mTextureWidth), h = std::min(y1 - y0 + 1, mTextureHeight);
    // The place is kept as fractions; rounding gives the exact texel back where truncating could
    // land one short. A uMin of 0.25 on a 512 wide page gives 128.
    int dx = mInPage ? (int)std::lround(mSurface->Width() * mPageRect.uMin) : 0;
    int dy = mInPage ? (int)std::lround(mSurface->Height() * mPageRect.vMin) : 0;
    mHasAlpha = false;
    mHasAlpha = mSurface->Write(dx, dy, image.PixelAt(x0, y0), image.Width(), w, h);
    // A picture of its own made by the loader is complete: until something
    // draws it, its pixels are kept packed (a page waits for its whole set).
    if (!mInPage && TextureSurface::IsLoading() && mTextureWidth * mTextureHeight >= kPackedAtLeast) mSurface->Pack();
}

UVRect Texture::MapRect(const UVRect& uv) const {
    if (!mInPage) return uv;
    UVRect r;
    // With a place running from 0.25 to 0.5, a u of 0.5 maps to 0.25 + 0.5 * 0.25 = 0.375.
    float du = mPageRect.uMax - mPageRect.uMin, dv = mPageRect.vMax - mPageRect.vMin;
    r.uMin = mPageRect.uMin + uv.uMin * du;
    r.vMin = mPageRect.vMin + uv.vMin * dv;
    r.uMax = mPageRect.uMin + uv.uMax * du;
    r.vMax = mPageRect.vMin + uv.vMax * dv;
    return r;
}

UVRect Texture::SnapRect(const UVRect& uv, bool bordered) const {
    const bool safe = gGraphics.mSafeMode;
    const float W = (float)mTextureWidth, H = (float)mTextureHeight;
    if (W <= 0 || H <= 0) return uv;
    auto snap = [&](float v, float size) {
        float t = v * size;
        // Texel 10.6 becomes 10 in safe mode and 11 otherwise.
        t = safe ? std::trunc(t) : std::trunc(t + 0.5f);
        return t;
    };
    UVRect r;
    float u0 = snap(uv.uMin, W), v0 = snap(uv.vMin, H), u1 = snap(uv.uMax, W), v1 = snap(uv.vMax, H);
    // Edges at texels 0 and 64 move to 1 and 62.5; safe mode leaves them where they are.
    if (bordered && !safe) {
        u0 += 1.0f;
        v0 += 1.0f;
        u1 -= 1.5f;
        v1 -= 1.5f;
    }
    r.uMin = u0 / W;
    r.vMin = v0 / H;
    r.uMax = u1 / W;
    r.vMax = v1 / H;
    return r;
}

void Texture::ReadAlpha(const UVRect& uv, std::vector<uint8_t>& out, int& width, int& height) const {
    int x0 = (int)(mTextureWidth * uv.uMin), x1 = (int)(mTextureWidth * uv.uMax);
    int y0 = (int)(mTextureHeight * uv.vMin), y1 = (int)(mTextureHeight * uv.vMax);
    // Mirrored coordinates, with the minimum above the maximum, still give a positive size, and
    // the read below starts from the smaller corner.
    width = std::abs(x1 - x0);
    height = std::abs(y1 - y0);
    if (!mHasAlpha || !mSurface) {
        out.assign((size_t)width * height, 255);
        return;
    }
    mSurface->ReadAlpha(std::min(x0, x1), std::min(y0, y1), width, height, out);
}

void Texture::Release() {
    // A page keeps its pixels until the whole page set goes; our own surface goes with us.
    mSurface.reset();
    mInPage = false;
    mRecordedWidth = mRecordedHeight = 0;
}
