#pragma once

#include <cstdint>
#include <vector>

namespace Compatibility {

// One opaque-enough run of a sprite row: where it goes inside the sprite and
// where its first pixel sits in the texture's pixel store.
struct SpriteRun {
    int x = 0, y = 0;  // inside the (reduced) sprite
    int length = 0;    // pixels
    const uint32_t* source = nullptr;
    bool opaque = false;  // every alpha is 240 or more: blending would write the source anyway
};

// The software renderer of safe mode: a 640 x 480 surface in the display's
// pixel format, filled by a fixed-point triangle rasteriser and a row blitter.
// Nothing here touches a window; presenting the pixels is someone else's job.
class SWHelper {
public:
    enum Format { None = 0, ARGB8888 = 1, RGB565 = 2, RGB555 = 3 };
    // Mode bits of a draw.
    enum { Modulate = 1, Untextured = 2, Blend = 4, Textured = 8 };
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // A vertex already in surface pixels.
    struct Vertex {
        float x, y;
        uint32_t color;  // ARGB
        float u, v;
    };

    SWHelper() = default;
    virtual ~SWHelper() = default;

    // Makes the surface in the given format (any other format draws nothing).
    void Init(Format format);
    // The format a display of this depth gets; "555" asks for 5-5-5 on a 16-bit display.
    static Format FormatFor(int colorDepth, bool want555);

    Format GetFormat() const { return mFormat; }
    int BytesPerPixel() const { return mFormat == ARGB8888 ? 4 : mFormat == None ? 0 : 2; }
    int Pitch() const { return kWidth * BytesPerPixel(); }
    uint8_t* Pixels() { return mPixels.data(); }
    const uint8_t* Pixels() const { return mPixels.data(); }
    uint32_t RedMask() const;
    uint32_t GreenMask() const;
    uint32_t BlueMask() const;

    void BeginFrame() { mInFrame = true; }
    void EndFrame() {
        mInFrame = false;
        mTexture = nullptr;
    }
    // Fills the surface with the colour packed by the masks.
    void Clear(uint8_t r, uint8_t g, uint8_t b);
    // Blacks the outermost one-pixel frame.
    void BlackFrame();

    // The texture to sample (B,G,R,A words, rows of width pixels); nullptr for none.
    void SetTexture(const uint32_t* pixels, int width, int height, bool hasAlpha);
    // The drawing colour as ARGB bytes.
    void SetColor(uint32_t argb) { mColor = argb; }
    uint32_t GetColor() const { return mColor; }
    // Logical to surface pixels.
    void SetTransform(float scaleX, float scaleY) {
        mScaleX = scaleX;
        mScaleY = scaleY;
    }
    float ScaleX() const { return mScaleX; }
    float ScaleY() const { return mScaleY; }
    // Clip rectangle in surface pixels (x0, y0 inclusive; x1, y1 exclusive), kept inside the surface.
    void SetClip(int x0, int y0, int x1, int y1);
    void ResetClip() { SetClip(0, 0, kWidth, kHeight); }

    // The mode a draw gets from its inputs.
    int ModeFor(bool textured, bool vertexColors) const;
    // Triangles in logical coordinates (scaled by the transform): primitive 0 strip, 1 list, 2 fan.
    void Draw(const Vertex* vertices, int count, int primitive, int mode);
    // Triangles already in surface pixels.
    void DrawSurface(const Vertex* vertices, int count, int primitive, int mode);
    // One row of ARGB source pixels to (x, y), clipped to the clip rectangle. The colour
    // multiplies the source; blend asks for the source alpha to be honoured.
    void BlitRun(int x, int y, const uint32_t* source, int count, bool blend, uint32_t color);
    // A sprite's run list with its top-left at (x, y) in surface pixels.
    void BlitRuns(int x, int y, const std::vector<SpriteRun>& runs, bool blend, uint32_t color);

    // The pixel at (x, y) as 0xFFRRGGBB (16-bit formats widened by bit copying).
    uint32_t ReadPixel(int x, int y) const;
    // The surface as 32-bit B,G,R,A pixels with the rows bottom-up (what a screenshot wants).
    void ReadBottomUp(std::vector<uint8_t>& bgra) const;

private:
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, int mode);
    template <class F>
    void Raster(const Vertex& a, const Vertex& b, const Vertex& c, int mode);
    template <class F>
    void Run(int x, int y, const uint32_t* source, int count, bool blend, uint32_t color);
    template <class F>
    void Runs(int x, int y, const std::vector<SpriteRun>& runs, bool blend, uint32_t color);

    Format mFormat = None;
    std::vector<uint8_t> mPixels;
    bool mInFrame = false;
    const uint32_t* mTexture = nullptr;
    int mTexWidth = 0, mTexHeight = 0;
    bool mTexAlpha = false;
    uint32_t mColor = 0xFFFFFFFFu;
    float mScaleX = 1, mScaleY = 1;
    int mClipX0 = 0, mClipY0 = 0, mClipX1 = kWidth, mClipY1 = kHeight;
    std::vector<Vertex> mScratch;
};

}  // namespace Compatibility
