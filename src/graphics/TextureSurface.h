#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class GLRenderer;

// The pixels of one device texture (a texture of its own or a whole page), kept
// in memory. Any thread may write the store; the main thread uploads what changed
// when the surface is bound, so GL is only ever called from the main thread and
// the pixels survive anything that happens to the device.
class TextureSurface {
public:
    TextureSurface(int width, int height);
    ~TextureSurface();
    TextureSurface(const TextureSurface&) = delete;
    TextureSurface& operator=(const TextureSurface&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool IsValid() const { return mWidth > 0; }

    // Copies w x h pixels (rows of srcStride pixels) to (x, y), clipped to the surface.
    // Answers whether any copied alpha byte is not 255.
    bool Write(int x, int y, const uint32_t* source, int srcStride, int w, int h);
    // The alpha bytes of the w x h block at (x, y); outside the surface they are 0.
    void ReadAlpha(int x, int y, int w, int h, std::vector<uint8_t>& out) const;
    uint32_t PixelAt(int x, int y) const;
    // The whole store, rows of Width() pixels (the software renderer samples it directly).
    const uint32_t* Data() const { return mStore.data(); }

    // Main thread: makes the device texture on first use and uploads the changed area.
    // Answers the GL name, or 0 when it could not be made (error tells why).
    unsigned Bind(GLRenderer& renderer, int& error);
    // Forgets the device texture (the context that held it is gone).
    void DropDevice();

    // The renderer that frees device textures; set by the drawing device.
    static void SetRenderer(GLRenderer* renderer);

private:
    mutable std::mutex mLock;
    int mWidth = 0, mHeight = 0;
    std::vector<uint32_t> mStore;
    int mDirtyX0 = 0, mDirtyY0 = 0, mDirtyX1 = 0, mDirtyY1 = 0;   // empty when x0 >= x1
    unsigned mName = 0;
    int mGeneration = -1;
    int mFailures = 0;
};
