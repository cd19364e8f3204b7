#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture in memory: 32-bit pixels, rows top to bottom, each pixel the
// little-endian word 0xAARRGGBB (bytes blue, green, red, alpha). Alpha 255 is opaque.
// An empty image has width and height -1.
class Image {
public:
    Image() = default;
    Image(const std::string& name, const std::string& alphaName = std::string());
    Image(const Image& other) = default;
    Image& operator=(const Image& other) = default;
    virtual ~Image() = default;

    // Loads by the data naming rules: ".cached", then ".gif", ".jpg", ".png", then
    // ".shortcut" redirection, then an image made only of its "_alpha" mask.
    // The mask "%s_alpha" (or alphaName) sets the alpha channel. Empty on failure.
    bool Load(const std::string& name, const std::string& alphaName = std::string());

    // Becomes a w x h copy of that rectangle of source; parts outside source are transparent black.
    void CopyRect(const Image& source, int x, int y, int w, int h);
    // clear = true makes every pixel transparent black.
    void Create(int width, int height, bool clear = true);
    // Resamples to the new size: shrinking averages, growing interpolates linearly.
    void Resize(int newWidth, int newHeight, Image* target = nullptr) const;
    void Resize(int newWidth, int newHeight) { Resize(newWidth, newHeight, this); }
    void Clear();

    uint32_t* PixelAt(int x, int y);
    const uint32_t* PixelAt(int x, int y) const;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool IsEmpty() const { return mWidth <= 0 || mHeight <= 0; }
    uint32_t* Pixels() { return mPixels.data(); }
    const uint32_t* Pixels() const { return mPixels.data(); }
    std::vector<uint8_t>& Extra() { return mExtra; }
    const std::vector<uint8_t>& Extra() const { return mExtra; }

    // Takes over a decoded pixel block of width x height.
    void Adopt(int width, int height, std::vector<uint32_t>&& pixels);

    // Decoders for the file formats, from bytes in memory. An unreadable file gives false
    // and leaves the image empty.
    bool DecodeCached(const std::vector<uint8_t>& data);
    static constexpr int kMaxSide = 16384;
    // Pictures read from files are refused, before anything is allocated for
    // them, beyond kMaxSide on a side or kMaxFilePixels in all: a few hundred
    // bytes of file can declare gigabytes of pixels. The largest pictures of
    // the game are frame strips (5400 x 60) and 2048-wide backgrounds.
    static const int64_t kMaxFilePixels = 4096 * 4096;
    static bool FileSizeAllowed(int64_t width, int64_t height) {
        return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxFilePixels;
    }

protected:
    bool LoadRedirected(const std::string& name, const std::string& alphaName, int hops);
    bool LoadPixels(const std::string& name, bool& cached);
    void ApplyMask(const std::string& maskName, int hops);

    int mWidth = -1;
    int mHeight = -1;
    std::vector<uint32_t> mPixels;
    std::vector<uint8_t> mExtra;
};
