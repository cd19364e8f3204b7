#pragma once

#include "graphics/GraphicDevice.h"
#include "graphics/TexturePage.h"
#include "graphics/UVRect.h"

#include <memory>
#include <mutex>
#include <vector>

class TextureSurface;

// A set of big texture pages that many small pictures share, so sprites drawn one
// after another need no texture switch.
class TextureSplatter : public GraphicDevice {
public:
    TextureSplatter() = default;
    ~TextureSplatter() override;

    // Enables the set with pages of width x height when the device allows large textures.
    void Init(int width, int height);
    // The same without asking the device (tests, tools): enabled with that page size.
    void InitUnchecked(int width, int height, bool withSurfaces = true);
    // Places a w x h picture; answers its page surface and its place (without padding).
    bool Allocate(int w, int h, std::shared_ptr<TextureSurface>& surface, UVRect& place);
    // The same without surfaces: the pixel position of the allocation.
    bool Allocate(int w, int h, int& page, float& x, float& y);
    void Release() override;
    void Recover() override {}
    // The set is complete: pages nothing has drawn yet keep their pixels
    // packed until first drawn (with a device only). Answers how many were packed.
    int PackPages();

    // Pages drawn on nearly every screen: once on the device they keep no
    // packed copy and never leave it (see TextureSurface::SetResident).
    void SetResident(bool resident);

    bool IsEnabled() const { return mEnabled; }
    bool IsValid() const;
    int PageWidth() const { return mPageWidth; }
    int PageHeight() const { return mPageHeight; }
    size_t PageCount() const { return mPages.size(); }
    const TexturePage& Page(size_t i) const { return *mPages[i]; }

    // Each application object draws its own identifier; a page set made under another refuses work.
    static void SetApplicationId(int id);
    static int ApplicationId();

private:
    std::mutex mLock;
    bool mEnabled = false;
    bool mWithSurfaces = true;
    bool mResident = false;
    int mOwnerId = 0;
    int mPageWidth = 0, mPageHeight = 0;
    std::vector<std::unique_ptr<TexturePage>> mPages;
};
