#pragma once

#include <vector>

#include "graphics/FrameRecorder.h"
#include "graphics/RenderBackend.h"
#include "graphics/VertexBuffer2D.h"
#include "platform/GLContext.h"
#include "platform/GLRenderer.h"
#include "platform/TextureAddress.h"

class Texture;
class TextureSurface;

// Draws with OpenGL 2.1 on the window's context.
class GLBackend : public RenderBackend {
public:
    GLBackend() = default;
    ~GLBackend() override;

    bool Open(Window& window, const BackendMode& mode) override;
    void Close() override;
    bool Reacquire() override;
    bool LosesObjects() const override { return true; }
    TextureLimits Limits() const override { return mLimits; }
    int VideoMemoryMB() const override { return mVideoMemoryMB; }
    std::string Description() const override { return mDescription; }

    bool BeginFrame(const FrameTarget& target) override;
    void EndFrame() override;
    void Present(Window* window, bool fullscreen, int drawableWidth, int drawableHeight) override;
    void Clear(uint32_t argb) override;
    bool ReadFrame(int width, int height, std::vector<uint8_t>& bgra) override;

    void ResetState() override;
    BindResult ApplyShader(const Shader& shader, const Color& current, bool solid) override;
    void BeginFill(float alpha) override;
    void DrawTextured(const PolygonClipper::Vertex* v, int count, int primitive) override;
    void DrawColored(const PolygonClipper::Vertex* v, int count, int primitive) override;
    std::string TakeError() override { return mRenderer.TakeError(); }

    // Whether frames on this target are drawn again only where they changed.
    bool KeepsFrames(bool offscreen) const { return mKeepFrames && (offscreen || mWindowKeepsFrame); }
    // Target pixels the last presented or read frame drew (all of them for a whole frame).
    long long LastRedrawnPixels() const { return mFrame.LastRedrawnPixels(); }
    // Draws the next frame whole, as if nothing were kept.
    void ForgetKeptFrame() { mFrame.Forget(); }
    // Off: every call goes straight to the device, as on a hardware driver
    // (tests compare both ways). On only where frames can be kept.
    void SetKeepFrames(bool on) { mKeepFrames = on && mSoftware; }

    int TextureSwitches() const override { return mRenderer.TextureSwitches(); }
    int DrawCalls() const override { return mRenderer.DrawCalls(); }
    void ResetCounters() override { mRenderer.ResetCounters(); }

private:
    BindResult Bind(Texture* texture);
    // Textured triangles with one material are gathered and drawn in one call.
    void Flush();
    // What the last ApplyShader set, to see whether the next one changes anything.
    struct Material {
        const TextureSurface* surface = nullptr;
        TextureAddress address = TextureAddress::Wrap;
        bool hasAlpha = false, needsBlending = false, solid = false;
        Color color, secondColor, current;
    };
    bool SameMaterial(const Shader& shader, const Color& current, bool solid) const;
    // With the renderer's sprite program: colour and solid mode go into each
    // vertex, so only a change of texture, blending or filter ends a batch.
    BindResult ApplySpriteShader(const Shader& shader, const Color& current, bool solid);
    // Whether the primitive shows its texture one texel per pixel, on whole
    // pixels: then the nearest texel is exactly what the linear blend gives,
    // and far cheaper for a software rasteriser.
    bool TexelExact(const PolygonClipper::Vertex* v, int count, int primitive) const;
    // A clear is held back until the next draw: when that draw covers the
    // whole target without blending (a full-screen background), the clear
    // would be painted over at once and is dropped.
    void ResolveClear(const PolygonClipper::Vertex* v = nullptr, int count = 0, int primitive = List);
    bool CoversTarget(const PolygonClipper::Vertex* v, int count, int primitive) const;

    GLContext mGL;
    GLRenderer mRenderer;
    // Everything drawn goes through it, so unchanged frames cost little.
    FrameRecorder mFrame{mRenderer};
    // A software rasteriser pays for every pixel, so only there are frames
    // recorded and compared; the window's own buffer counts only when the
    // driver was seen to keep it across a swap.
    bool mSoftware = false;
    bool mKeepFrames = false;
    bool mWindowKeepsFrame = false;
    bool mLastOffscreen = false;
    TextureLimits mLimits;
    int mVideoMemoryMB = 0;
    std::string mDescription;
    Material mMaterial;
    bool mMaterialValid = false;
    BindResult mLastBind = NoPixels;
    unsigned mBoundName = 0;
    // The frame maps logical pixels one to one onto the target.
    bool mUnitScale = true;
    // The gathered triangles sample the nearest texel.
    bool mBatchNearest = false;
    bool mClearPending = false;
    uint32_t mClearColor = 0;
    float mLogicalWidth = 0, mLogicalHeight = 0;
    // The gathered triangles: x, y, z, u, v per vertex, and with the sprite
    // program the solid flag and r, g, b, a after them.
    std::vector<float> mBatch;
    // Where each gathered draw ends in mBatch, in vertices.
    std::vector<int> mPieceEnds;
    // Frames presented; every kIdleCheckFrames, textures not bound for
    // kIdleFrames frames leave the device (see TextureSurface::DropIdle).
    uint64_t mPresented = 0;
    static constexpr uint64_t kIdleCheckFrames = 60;
    static constexpr uint64_t kIdleFrames = 180;
    bool mBatchSprites = false;
    // What the next sprite vertices carry: solid flag, r, g, b, a.
    float mSpriteAttributes[5] = {0, 1, 1, 1, 1};
    std::vector<float> mTexturedOut;
    std::vector<ColoredVertex> mColoredOut;
};
