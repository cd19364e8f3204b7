#pragma once

#include "graphics/RenderBackend.h"

// Draws nothing and needs no device: board and screen logic (including their
// Draw calls) runs in tests without a window. Counts what it was asked to draw.
class NullBackend : public RenderBackend {
public:
    bool Open(Window& window, const BackendMode& mode) override {
        (void)window;
        (void)mode;
        return true;
    }
    void Close() override {}
    bool BeginFrame(const FrameTarget& target) override {
        (void)target;
        ++mFrames;
        return true;
    }
    void Present(Window* window, bool fullscreen, int drawableWidth, int drawableHeight) override {
        (void)window;
        (void)fullscreen;
        (void)drawableWidth;
        (void)drawableHeight;
    }
    void Clear(uint32_t argb) override { (void)argb; }
    // There is no frame to read.
    bool ReadFrame(int width, int height, std::vector<uint8_t>& bgra) override {
        (void)width;
        (void)height;
        bgra.clear();
        return false;
    }
    void ResetState() override {}
    BindResult ApplyShader(const Shader& shader, const Color& current, bool solid) override {
        (void)current;
        (void)solid;
        return shader.texture ? Bound : NoPixels;
    }
    void DrawTextured(const PolygonClipper::Vertex* v, int count, int primitive) override {
        (void)v;
        (void)primitive;
        mVertices += count;
        ++mDraws;
    }
    void DrawColored(const PolygonClipper::Vertex* v, int count, int primitive) override {
        (void)v;
        (void)primitive;
        mVertices += count;
        ++mDraws;
    }
    int DrawCalls() const override { return mDraws; }
    void ResetCounters() override { mDraws = 0; }

    // Frames begun and vertices taken since the backend was made.
    long long mFrames = 0;
    long long mVertices = 0;

private:
    int mDraws = 0;
};
