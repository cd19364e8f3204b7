#include "graphics/TextureSurface.h"

#include "platform/GLRenderer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {
std::atomic<GLRenderer*> gRenderer{nullptr};
}

void TextureSurface::SetRenderer(GLRenderer* renderer)
{
    gRenderer = renderer;
}

TextureSurface::TextureSurface(int width, int height)
{
    if (width <= 0 || height <= 0) return;
    try {
        mStore.assign((size_t)width * height, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    mWidth = width;
    mHeight = height;
    mDirtyX1 = width;
    mDirtyY1 = height;
}

TextureSurface::~TextureSurface()
{
    GLRenderer* r = gRenderer;
    if (mName && r && r->Generation() == mGeneration) r->QueueDelete(mName);
}

bool TextureSurface::Write(int x, int y, const uint32_t* source, int srcStride, int w, int h)
{
    std::lock_guard<std::mutex> hold(mLock);
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(mWidth, x + w), y1 = std::min(mHeight, y + h);
    if (x0 >= x1 || y0 >= y1) return false;
    bool alpha = false;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* s = source + (size_t)(row - y) * srcStride + (x0 - x);
        uint32_t* d = &mStore[(size_t)row * mWidth + x0];
        memcpy(d, s, (size_t)(x1 - x0) * 4);
        if (!alpha)
            for (int i = 0; i < x1 - x0; ++i)
                if ((s[i] >> 24) != 255) {
                    alpha = true;
                    break;
                }
    }
    if (mDirtyX0 >= mDirtyX1) {
        mDirtyX0 = x0; mDirtyY0 = y0; mDirtyX1 = x1; mDirtyY1 = y1;
    } else {
        mDirtyX0 = std::min(mDirtyX0, x0);
        mDirtyY0 = std::min(mDirtyY0, y0);
        mDirtyX1 = std::max(mDirtyX1, x1);
        mDirtyY1 = std::max(mDirtyY1, y1);
    }
    return alpha;
}

void TextureSurface::ReadAlpha(int x, int y, int w, int h, std::vector<uint8_t>& out) const
{
    std::lock_guard<std::mutex> hold(mLock);
    out.assign((size_t)std::max(0, w) * std::max(0, h), 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            if (sx >= 0 && sy >= 0 && sx < mWidth && sy < mHeight)
                out[(size_t)j * w + i] = (uint8_t)(mStore[(size_t)sy * mWidth + sx] >> 24);
        }
}

uint32_t TextureSurface::PixelAt(int x, int y) const
{
    std::lock_guard<std::mutex> hold(mLock);
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    return mStore[(size_t)y * mWidth + x];
}

unsigned TextureSurface::Bind(GLRenderer& renderer, int& error)
{
    error = 0;
    std::lock_guard<std::mutex> hold(mLock);
    if (mWidth <= 0) return 0;
    if (mGeneration != renderer.Generation()) {
        mName = 0;   // made in a context that no longer exists
        mGeneration = renderer.Generation();
        mFailures = 0;
    }
    if (!mName) {
        // A device that keeps refusing gets three tries, not one per frame forever.
        if (mFailures >= 3) {
            error = -1;
            return 0;
        }
        mName = renderer.CreateTexture(mWidth, mHeight, mStore.data(), error);
        if (mName) mDirtyX0 = mDirtyX1 = 0;
        else ++mFailures;
        return mName;
    }
    if (mDirtyX0 < mDirtyX1 && mDirtyY0 < mDirtyY1) {
        renderer.UpdateTexture(mName, mDirtyX0, mDirtyY0, mDirtyX1 - mDirtyX0, mDirtyY1 - mDirtyY0,
                               &mStore[(size_t)mDirtyY0 * mWidth + mDirtyX0], mWidth);
        mDirtyX0 = mDirtyX1 = 0;
    }
    return mName;
}

void TextureSurface::DropDevice()
{
    std::lock_guard<std::mutex> hold(mLock);
    mName = 0;
    mGeneration = -1;
}
