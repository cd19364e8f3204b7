#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/TextureAddress.h"

// The OpenGL 2.1 fixed-function drawing device. It draws with the context that
// is current on the calling (main) thread; only this file talks GL for drawing.
// Vertex layouts:
//   textured: x, y, z, u, v                     (5 floats, 20 bytes)
//   coloured: x, y, z, colour (ARGB), u, v     (24 bytes)
//   sprite:   x, y, z, u, v, solid, r, g, b, a  (10 floats, 40 bytes)
class GLRenderer {
public:
    enum Primitive { Strip = 0, List = 1, Fan = 2 };
    enum { NoError = 0, OutOfMemory = 1, OtherError = 2 };

    // After the context is made current: loads the framebuffer-object entry points,
    // reads the limits and sets the fixed states. Each call starts a new generation.
    bool Init();
    bool IsReady() const { return mReady; }
    int Generation() const { return mGeneration; }
    int MaxTextureSize() const { return mMaxTextureSize; }
    // "major.minor" of the context, 0 when unknown.
    static bool VersionAtLeast(int major, int minor);
    // Total video memory in MB when a driver tells it, else 0.
    int VideoMemoryMB() const;
    // The same query for whatever context is current (the hardware test has its own).
    static int CurrentContextVideoMemoryMB();
    std::string RendererName() const;

    // Textures (pixels are the in-memory B,G,R,A words of an Image).
    unsigned CreateTexture(int width, int height, const uint32_t* pixels, int& error);
    bool UpdateTexture(unsigned name, int x, int y, int width, int height, const uint32_t* pixels, int stride);
    // A number that changes whenever the texture's pixels do (0 for no texture).
    uint64_t ContentSerial(unsigned name) const;
    // Called with a texture's name just before its pixels change, while the
    // old ones still draw: whoever holds back draws of it sends them first.
    void SetUploadListener(std::function<void(unsigned)> listener) { mUploadListener = std::move(listener); }
    // Deletion may be asked from any thread; the names are freed on the main thread.
    void QueueDelete(unsigned name);
    void FlushDeletes();
    void BindTexture(unsigned name);
    void SetAddressMode(unsigned name, TextureAddress mode);
    void SetNearestFilter(bool nearest);
    // The sampling filter of one texture (linear unless set), changed only when it differs.
    void SetTextureNearest(unsigned name, bool nearest);

    void SetBlend(bool on);
    bool BlendOn() const { return mBlend == 1; }
    void SetAdditive(bool on);
    void SetSolidColor(bool on);
    void SetColor(float r, float g, float b, float a);
    void DrawTextured(const float* vertices, int count, int primitive);
    void DrawColored(const void* vertices, int count, int primitive);
    // Sprites carry their colour and colour mode in every vertex and are drawn
    // by one small shader program, so a change of colour or of the solid mode
    // from one sprite to the next needs no change of device state. Any state
    // change between draws is dear on a software rasteriser (llvmpipe spends
    // about a tenth of a millisecond on each), more than a sprite's pixels.
    // Solid (1) takes the colour's RGB and the texture's alpha, as
    // SetSolidColor(true) does; 0 modulates the texture by the colour.
    // Without the program (no GLSL, or GLORB_GL_FIXED_FUNCTION set) the
    // caller draws with DrawTextured and SetColor instead.
    bool HasSpriteProgram() const { return mSpriteProgram != 0; }
    void DrawSprites(const float* vertices, int count);

    // Fixed states of 2-D drawing and a clean cache.
    void ResetState();
    // Draw into an offscreen target of width x height when offscreen is true (full screen
    // letterboxing), else into the window's framebuffer; projection maps the logical space.
    bool BeginTarget(int width, int height, int logicalWidth, int logicalHeight, bool offscreen);
    // Shows the offscreen target letterboxed (aspect kept, black bars) on the drawable.
    void ShowTarget(int drawableWidth, int drawableHeight);
    // Clears the whole target, or only the scissor rectangle while one is set.
    void Clear(uint32_t argb);
    // Limits all drawing and clearing to a rectangle of target pixels (top-down)
    // until ClearScissor; a state reset keeps it.
    void SetScissor(int x, int y, int width, int height);
    void ClearScissor();
    // Whether the window's back buffer still holds the last frame after a
    // swap: a few one-pixel frames are drawn, swapped with swap and read back.
    // Call before the first frame (the pixel it writes is drawn over).
    bool ProbeKeptBackBuffer(const std::function<void()>& swap);
    // The target's pixels, rows bottom-up, B,G,R,A per pixel.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& bgra);
    void Finish();
    // The first pending GL error as its name, empty when none.
    std::string TakeError();
    void Shutdown();

    int TextureSwitches() const { return mSwitches; }
    int DrawCalls() const { return mDraws; }
    void ResetCounters() {
        mSwitches = 0;
        mDraws = 0;
    }

private:
    // Enables the client arrays a draw needs, touching only those that change.
    void SetArrays(bool colors, bool texCoords);
    // Builds the sprite program; 0 when the context has no GLSL.
    unsigned BuildSpriteProgram();
    // The sprite program for sprites, fixed function for everything else.
    void UseSpriteProgram(bool on);

    bool mReady = false;
    int mGeneration = 0;
    int mMaxTextureSize = 256;
    bool mHasFbo = false;
    unsigned mFbo = 0, mFboTexture = 0;
    int mFboWidth = 0, mFboHeight = 0;
    bool mOffscreen = false;
    int mTargetWidth = 0, mTargetHeight = 0;

    // State caches.
    unsigned mBound = ~0u;
    int mBlend = -1, mAdditive = -1, mSolid = -1, mTexturing = -1;
    int mVertexArray = -1, mColorArray = -1, mTexCoordArray = -1;
    unsigned mSpriteProgram = 0;
    int mProgramOn = -1;
    int mSwitches = 0;
    int mDraws = 0;
    std::unordered_map<unsigned, TextureAddress> mAddressModes;
    // Textures that sample the nearest texel instead of the linear blend.
    std::unordered_map<unsigned, bool> mNearest;
    std::vector<uint8_t> mScratch;
    bool mScissor = false;
    int mScissorRect[4] = {0, 0, 0, 0};
    void ApplyScissor();
    std::function<void(unsigned)> mUploadListener;
    std::unordered_map<unsigned, uint64_t> mSerials;
    uint64_t mUploads = 0;

    std::mutex mDeleteLock;
    std::vector<unsigned> mDeletes;

    void* mGenFramebuffers = nullptr;
    void* mBindFramebuffer = nullptr;
    void* mFramebufferTexture2D = nullptr;
    void* mCheckFramebufferStatus = nullptr;
    void* mDeleteFramebuffers = nullptr;
    void* mUseProgram = nullptr;
    void* mDeleteProgram = nullptr;
};
