#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The hardware test's drawing device: a hidden 256 x 256 OpenGL window with a
// context of its own, drawing into a framebuffer object (a hidden window's own
// pixels are undefined). Made and destroyed around the test only.
class GLTestDevice {
public:
    static constexpr int kTargetSize = 256;
    enum BlendMode { Opaque = 0, AlphaBlend = 1, Additive = 2 };

    GLTestDevice() = default;
    ~GLTestDevice();
    GLTestDevice(const GLTestDevice&) = delete;
    GLTestDevice& operator=(const GLTestDevice&) = delete;

    // Empty on success, else the failure text ("call: reason").
    std::string Create();
    void Destroy();
    bool IsValid() const { return mContext != nullptr; }

    std::string Renderer() const;
    std::string Vendor() const;
    std::string Version() const;
    int MaxTextureSize() const;
    // Total video memory when the driver says, else 0.
    int VideoMemoryMB() const;

    // Makes (or refills, keeping the name) the test texture from B,G,R,A words.
    bool SetTexture(int width, int height, const uint32_t* pixels);
    void ReleaseTexture();
    void Clear();
    // A quad at (x, y) of w x h target pixels with texture coordinates 0..1.
    void DrawQuad(float x, float y, float w, float h, BlendMode blend);
    // Waits for drawing to finish; the target as 0xAARRGGBB, rows top-down.
    void ReadTarget(std::vector<uint32_t>& argb);
    // The first pending GL error's name, empty when none.
    std::string TakeError();

private:
    void* mWindow = nullptr;
    void* mContext = nullptr;
    void* mPrevWindow = nullptr;
    void* mPrevContext = nullptr;
    unsigned mFbo = 0, mTarget = 0, mTexture = 0;
    int mTexWidth = 0, mTexHeight = 0;
    void* mBindFramebuffer = nullptr;
    void* mDeleteFramebuffers = nullptr;
};
