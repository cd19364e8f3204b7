/*
 * Hands out places for textures on a growing set of equally sized pages. Init or InitUnchecked
 * starts the set with the current application id, and once that id changes the set refuses
 * requests. Allocate tries the existing pages in order and adds another when none has room. The
 * mutex guards the page list across these calls.
 */
#include "graphics/TextureSplatter.h"

#include "graphics/Graphics.h"
#include "graphics/TextureSurface.h"

#include <algorithm>
#include <atomic>

namespace {
// Atomic because the sets share it while each locks only its own mutex.
std::atomic<int> gApplicationId{0};
}

void TextureSplatter::SetApplicationId(int id) { gApplicationId = id; }
int TextureSplatter::ApplicationId() { return gApplicationId; }

TextureSplatter::~TextureSplatter() {
    // Keeps gGraphics from holding a pointer to a destroyed set.
    if (gGraphics.CurrentPages() == this) gGraphics.SetCurrentPages(nullptr);
    Release();
}

void TextureSplatter::Init(int width, int height) {
    RecoverMe();
    std::lock_guard<std::mutex> hold(mLock);
    mOwnerId = gApplicationId;
    mPages.clear();
    mEnabled = false;
    TextureLimits limits = gGraphics.Limits();
    int w = std::min(width, limits.maxWidth), h = std::min(height, limits.maxHeight);
    // When the device cannot make the full size asked for, the set stays disabled instead of using
    // smaller pages.
    if (gGraphics.mLargeTextures && limits.maxWidth >= width && limits.maxHeight >= height && w > 0 && h > 0) {
        mPageWidth = w;
        mPageHeight = h;
        mWithSurfaces = true;
        mPages.push_back(std::make_unique<TexturePage>(w, h, true));
        mEnabled = true;
    }
}

void TextureSplatter::InitUnchecked(int width, int height, bool withSurfaces) {
    std::lock_guard<std::mutex> hold(mLock);
    mOwnerId = gApplicationId;
    mPages.clear();
    mPageWidth = width;
    mPageHeight = height;
    mWithSurfaces = withSurfaces;
    mEnabled = width > 0 && height > 0;
    if (mEnabled) mPages.push_back(std::make_unique<TexturePage>(width, height, withSurfaces));
}

bool TextureSplatter::IsValid() const { return mEnabled && mOwnerId == gApplicationId; }

bool TextureSplatter::Allocate(int w, int h, int& page, float& x, float& y) {
    std::lock_guard<std::mutex> hold(mLock);
    if (!IsValid() || w <= 0 || h <= 0) return false;
    // A request larger than a page can never be placed: refuse it instead of adding pages forever.
    float rw = (float)w + 1, rh = (float)h + 1;
    // The extra texel counts too: a 1024 wide page takes at most 1023.
    if (rw > (float)mPageWidth || rh > (float)mPageHeight) return false;
    for (size_t i = 0; i < mPages.size(); ++i)
        if (mPages[i]->Insert(rw, rh, x, y)) {
            page = (int)i;
            return true;
        }
    mPages.push_back(std::make_unique<TexturePage>(mPageWidth, mPageHeight, mWithSurfaces));
    // A page added later has to take over the resident setting given earlier.
    if (mResident && mPages.back()->surface) mPages.back()->surface->SetResident(true);
    if (!mPages.back()->Insert(rw, rh, x, y)) return false;
    page = (int)mPages.size() - 1;
    return true;
}

bool TextureSplatter::Allocate(int w, int h, std::shared_ptr<TextureSurface>& surface, UVRect& place) {
    int page = 0;
    float x = 0, y = 0;
    if (!Allocate(w, h, page, x, y)) return false;
    // Locked only after the other Allocate has returned, since a std::mutex must not be locked
    // twice by one thread.
    std::lock_guard<std::mutex> hold(mLock);
    surface = mPages[(size_t)page]->surface;
    if (!surface || !surface->IsValid()) return false;
    place.uMin = x / mPageWidth;
    place.vMin = y / mPageHeight;
    // The padding is left out: x 128 and w 64 on a 512 wide page give 0.25 to 0.375, though 65
    // texels are reserved.
    place.uMax = (x + w) / mPageWidth;
    place.vMax = (y + h) / mPageHeight;
    return true;
}

void TextureSplatter::SetResident(bool resident) {
    std::lock_guard<std::mutex> hold(mLock);
    mResident = resident;
    for (const std::unique_ptr<TexturePage>& page : mPages)
        if (page->surface) page->surface->SetResident(resident);
}

int TextureSplatter::PackPages() {
    std::lock_guard<std::mutex> hold(mLock);
    int packed = 0;
    for (const std::unique_ptr<TexturePage>& page : mPages)
        if (page->surface && page->surface->Pack()) ++packed;
    return packed;
}

void TextureSplatter::Release() {
    std::lock_guard<std::mutex> hold(mLock);
    // Textures still holding a page's surface keep it alive through their shared pointer.
    mPages.clear();
    mEnabled = false;
}
