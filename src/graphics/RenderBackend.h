#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Matrix.h"
#include "graphics/PolygonClipper.h"
#include "graphics/Rect.h"
#include "graphics/SWHelper.h"
#include "graphics/Shader.h"
#include "graphics/TextureLimits.h"

class Window;

// What the device is opened with: the back buffer's size and depth, vsync.
struct BackendMode {
    int width = 800;
    int height = 600;
    int colorDepth = 16;
    bool vsync = false;
    // 16-bit software drawing in 5-5-5 instead of 5-6-5.
    bool want555 = false;
};

// What one frame draws into: the back buffer, the logical space mapped onto
// it, and whether it goes through an offscreen target (full screen letterbox,
// tests that read the frame back).
struct FrameTarget {
    int width = 800;
    int height = 600;
    int logicalWidth = 800;
    int logicalHeight = 600;
    bool offscreen = false;
};

// The device under Graphics. Graphics keeps the drawing state (colour, origin,
// clip rectangle, transform and their stacks), transforms and clips every
// vertex on the CPU; a backend only takes device-space triangles and the
// material to draw them with, and shows or reads the finished frame.
// Everything here runs on the main thread.
class RenderBackend {
public:
    // The primitives of Draw*: a strip, a list of triangles, a fan.
    enum Primitive { Strip = 0, List = 1, Fan = 2 };
    // What binding a texture answered.
    // What binding a texture answered: bound, no pixels to bind, refused before
    // (already told), out of memory, refused now (TakeError says why).
    enum BindResult { Bound, NoPixels, GivenUp, OutOfMemory, Refused };

    virtual ~RenderBackend() = default;

    // A renderer with a fixed back buffer size changes the asked size to it.
    virtual void FixSize(int& width, int& height) const {
        (void)width;
        (void)height;
    }
    // Makes the device on the window (which it may make again). False when it cannot.
    virtual bool Open(Window& window, const BackendMode& mode) = 0;
    // Frees the device; textures made on it are forgotten.
    virtual void Close() = 0;
    // Takes the device back after the window lost it. False while it cannot.
    virtual bool Reacquire() { return true; }
    // Whether device objects must be rebuilt after Reacquire.
    virtual bool LosesObjects() const { return false; }

    virtual TextureLimits Limits() const { return TextureLimits{}; }
    // Video memory in MB (0 when there is none to speak of).
    virtual int VideoMemoryMB() const { return 0; }
    // Whether pictures go into shared pages whatever the memory (the device has no texture limits that matter).
    virtual bool PagesAlways() const { return false; }
    // "version | renderer" of a hardware device, empty otherwise.
    virtual std::string Description() const { return std::string(); }

    // False when the device is lost for this frame.
    virtual bool BeginFrame(const FrameTarget& target) = 0;
    virtual void EndFrame() {}
    // The last touches before the frame is read or shown.
    virtual void FinishFrame() {}
    // Shows the finished frame on the window (drawable of drawableWidth x drawableHeight).
    virtual void Present(Window* window, bool fullscreen, int drawableWidth, int drawableHeight) = 0;
    virtual void Clear(uint32_t argb) = 0;
    // The frame drawn so far: rows bottom-up, B,G,R,A per pixel.
    virtual bool ReadFrame(int width, int height, std::vector<uint8_t>& bgra) = 0;

    // Fixed 2-D states and no texture, as at the start of a frame.
    virtual void ResetState() = 0;
    // The material of the next textured or coloured draws. current is the drawing
    // colour, solid asks for the texture's alpha with the colour's red, green and blue.
    // Answers what became of the shader's texture.
    virtual BindResult ApplyShader(const Shader& shader, const Color& current, bool solid) = 0;
    // Untextured fills in the drawing colour with this alpha.
    virtual void BeginFill(float alpha) { (void)alpha; }
    // Device-space vertices (already transformed and clipped).
    virtual void DrawTextured(const PolygonClipper::Vertex* v, int count, int primitive) = 0;
    virtual void DrawColored(const PolygonClipper::Vertex* v, int count, int primitive) = 0;
    // Copies a sprite's pixel runs without going through triangles, when the device
    // can: world is the sprite's transform (its centre at the translation), clip the
    // clip rectangle in logical pixels. False when the caller must draw the quad.
    virtual bool BlitRuns(const Matrix& world, const Rect& clip, int width, int height,
                          const std::vector<Compatibility::SpriteRun>& runs, bool blend, uint32_t color) {
        (void)world;
        (void)clip;
        (void)width;
        (void)height;
        (void)runs;
        (void)blend;
        (void)color;
        return false;
    }

    // The first pending device error as its name, empty when none.
    virtual std::string TakeError() { return std::string(); }

    // Texture binds that changed the bound texture since the last ResetCounters.
    virtual int TextureSwitches() const { return 0; }
    // Draw calls sent to the device since the last ResetCounters.
    virtual int DrawCalls() const { return 0; }
    virtual void ResetCounters() {}
};
