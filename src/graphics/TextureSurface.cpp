#include "graphics/TextureSurface.h"

#include "platform/GLRenderer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {
std::atomic<GLRenderer*> gRenderer{nullptr};
std::atomic<bool> gLoading{false};
// A surface rewritten this often after its store was freed keeps its store.
constexpr int kRefillsBeforeKeeping = 2;
}  // namespace

void TextureSurface::SetRenderer(GLRenderer* renderer) { gRenderer = renderer; }

void TextureSurface::SetLoading(bool on) { gLoading = on; }

uint32_t* TextureSurface::Allocate(size_t pixels) {
    return static_cast<uint32_t*>(std::calloc(pixels, sizeof(uint32_t)));
}

TextureSurface::TextureSurface(int width, int height) {
    if (width <= 0 || height <= 0) return;
    mStore.reset(Allocate((size_t)width * height));
    if (!mStore) return;
    mWidth = width;
    mHeight = height;
    mDirtyX1 = width;
    mDirtyY1 = height;
}

TextureSurface::~TextureSurface() {
    GLRenderer* r = gRenderer;
    if (mName && r && r->Generation() == mGeneration) r->QueueDelete(mName);
}

bool TextureSurface::HoldsPixels() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mStore != nullptr && !mReleased;
}

bool TextureSurface::Write(int x, int y, const uint32_t* source, int srcStride, int w, int h) {
    std::lock_guard<std::mutex> hold(mLock);
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(mWidth, x + w), y1 = std::min(mHeight, y + h);
    if (x0 >= x1 || y0 >= y1) return false;
    if (!mStore) {
        mStore.reset(Allocate((size_t)mWidth * mHeight));
        if (!mStore) return false;
        // Pages filled by the loader while they are drawn are not pictures that keep changing.
        if (!gLoading) ++mRefills;
    }
    if (mReleased) mWritten.push_back(Area{x0, y0, x1, y1});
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
    if (mReleased) {
        // The alpha plane stays the answer for hit tests; a first translucent write makes one.
        if (!mAlpha && alpha) {
            mAlpha.reset(static_cast<uint8_t*>(std::malloc((size_t)mWidth * mHeight)));
            if (mAlpha) std::memset(mAlpha.get(), 255, (size_t)mWidth * mHeight);
        }
        if (mAlpha)
            for (int row = y0; row < y1; ++row)
                for (int col = x0; col < x1; ++col)
                    mAlpha[(size_t)row * mWidth + col] = (uint8_t)(mStore[(size_t)row * mWidth + col] >> 24);
    }
    if (mDirtyX0 >= mDirtyX1) {
        mDirtyX0 = x0;
        mDirtyY0 = y0;
        mDirtyX1 = x1;
        mDirtyY1 = y1;
    } else {
        mDirtyX0 = std::min(mDirtyX0, x0);
        mDirtyY0 = std::min(mDirtyY0, y0);
        mDirtyX1 = std::max(mDirtyX1, x1);
        mDirtyY1 = std::max(mDirtyY1, y1);
    }
    return alpha;
}

void TextureSurface::ReadAlpha(int x, int y, int w, int h, std::vector<uint8_t>& out) const {
    std::lock_guard<std::mutex> hold(mLock);
    out.assign((size_t)std::max(0, w) * std::max(0, h), 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            if (sx < 0 || sy < 0 || sx >= mWidth || sy >= mHeight) continue;
            const size_t at = (size_t)sy * mWidth + sx;
            out[(size_t)j * w + i] = !mReleased ? (uint8_t)(mStore[at] >> 24) : mAlpha ? mAlpha[at] : 255;
        }
}

uint32_t TextureSurface::PixelAt(int x, int y) const {
    std::lock_guard<std::mutex> hold(mLock);
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    const size_t at = (size_t)y * mWidth + x;
    if (!mReleased) return mStore[at];
    return (uint32_t)(mAlpha ? mAlpha[at] : 255) << 24 | 0x00FFFFFFu;
}

void TextureSurface::ReleaseStore() {
    if (mKeep) return;
    if (mRefills > kRefillsBeforeKeeping) {
        // A picture that keeps changing: freeing and refilling it every frame costs more than it saves.
        mKeep = true;
        return;
    }
    if (!mReleased && mStore) {
        // Only translucent texels are written, so pages of a large, mostly empty page stay unmapped.
        const size_t count = (size_t)mWidth * mHeight;
        bool opaque = true;
        for (size_t i = 0; i < count && opaque; ++i) opaque = (mStore[i] >> 24) == 255;
        if (!opaque) {
            mAlpha.reset(static_cast<uint8_t*>(std::calloc(count, 1)));
            if (!mAlpha) return;
            for (size_t i = 0; i < count; ++i)
                if (const uint8_t a = (uint8_t)(mStore[i] >> 24)) mAlpha[i] = a;
        }
    }
    mStore.reset();
    mWritten.clear();
    mReleased = true;
}

void TextureSurface::Upload(GLRenderer& renderer, const Area& a) {
    renderer.UpdateTexture(mName, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0, &mStore[(size_t)a.y0 * mWidth + a.x0], mWidth);
}

unsigned TextureSurface::Bind(GLRenderer& renderer, int& error) {
    error = 0;
    std::lock_guard<std::mutex> hold(mLock);
    if (mWidth <= 0) return 0;
    if (mGeneration != renderer.Generation()) {
        mName = 0;  // made in a context that no longer exists
        mGeneration = renderer.Generation();
        mFailures = 0;
    }
    if (!mName) {
        // A device that keeps refusing gets three tries, not one per frame forever.
        if (mFailures >= 3) {
            error = -1;
            return 0;
        }
        // A new context after the store was freed: only what was written since is known.
        if (!mStore) mStore.reset(Allocate((size_t)mWidth * mHeight));
        if (!mStore) {
            error = GLRenderer::OutOfMemory;
            ++mFailures;
            return 0;
        }
        mName = renderer.CreateTexture(mWidth, mHeight, mStore.get(), error);
        if (mName) {
            mDirtyX0 = mDirtyX1 = 0;
            ReleaseStore();
        } else {
            ++mFailures;
        }
        return mName;
    }
    if (mDirtyX0 < mDirtyX1 && mDirtyY0 < mDirtyY1 && mStore) {
        if (mReleased) {
            // Only the written rectangles hold pixels; the rest of the store is empty.
            for (const Area& a : mWritten) Upload(renderer, a);
        } else {
            Upload(renderer, Area{mDirtyX0, mDirtyY0, mDirtyX1, mDirtyY1});
        }
        mDirtyX0 = mDirtyX1 = 0;
        ReleaseStore();
    }
    return mName;
}

bool TextureSurface::NeedsUpload(int generation) const {
    std::lock_guard<std::mutex> hold(mLock);
    return !mName || mGeneration != generation || (mDirtyX0 < mDirtyX1 && mDirtyY0 < mDirtyY1);
}

void TextureSurface::DropDevice() {
    std::lock_guard<std::mutex> hold(mLock);
    mName = 0;
    mGeneration = -1;
}
