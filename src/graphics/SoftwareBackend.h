/*
 * Declares the render backend that pairs a memory rasteriser with a presenter for its pixels. The
 * overrides mostly forward to one of the two, and the little state kept here links ApplyShader to
 * the draws after it and counts those draws.
 */
#pragma once

#include <vector>

#include "graphics/RenderBackend.h"
#include "graphics/SWHelper.h"
#include "platform/SoftwarePresenter.h"

// Safe mode: draws into a 640 x 480 surface with our own rasteriser and shows
// it through the window surface. Never touches OpenGL.
class SoftwareBackend : public RenderBackend {
public:
    SoftwareBackend() = default;
    ~SoftwareBackend() override;

    void FixSize(int& width, int& height) const override;
    bool Open(Window& window, const BackendMode& mode) override;
    void Close() override;
    TextureLimits Limits() const override;
    bool PagesAlways() const override { return true; }

    bool BeginFrame(const FrameTarget& target) override;
    // This also drops the texture pointer, so the next frame has to apply a shader before it draws
    // textured vertices.
    void EndFrame() override { mSoftware.EndFrame(); }
    void FinishFrame() override { mSoftware.BlackFrame(); }
    void Present(Window* window, bool fullscreen, int drawableWidth, int drawableHeight) override;
    void Clear(uint32_t argb) override;
    bool ReadFrame(int width, int height, std::vector<uint8_t>& bgra) override;

    void ResetState() override;
    BindResult ApplyShader(const Shader& shader, const Color& current, bool solid) override;
    void DrawTextured(const PolygonClipper::Vertex* v, int count, int primitive) override;
    void DrawColored(const PolygonClipper::Vertex* v, int count, int primitive) override;
    bool BlitRuns(const Matrix& world, const Rect& clip, int width, int height,
                  const std::vector<Compatibility::SpriteRun>& runs, bool blend, uint32_t color) override;
    int DrawCalls() const override { return mDraws; }
    void ResetCounters() override { mDraws = 0; }

    Compatibility::SWHelper::Format Format() const { return mSoftware.GetFormat(); }

private:
    void Draw(const PolygonClipper::Vertex* v, int count, int primitive, bool textured);

    // Declared before the presenter so that it is destroyed after it: the presenter refers to this
    // object's pixels.
    Compatibility::SWHelper mSoftware;
    SoftwarePresenter mPresenter;
    // Whether the last applied shader named a texture, with or without pixels.
    bool mTextured = false;
    int mDraws = 0;
    // Kept between draws so that its memory is reused.
    std::vector<Compatibility::SWHelper::Vertex> mOut;
};
