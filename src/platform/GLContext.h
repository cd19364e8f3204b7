#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Window;

// The OpenGL 2.1 compatibility context of the main window and the few raw GL
// calls the frame needs; the drawing code builds on it.
class GLContext {
public:
    GLContext() = default;
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // colorDepth 16 asks for a 5/6/5 framebuffer, anything else for 8/8/8.
    bool Create(Window& window, int colorDepth = 32);
    void Destroy();
    bool IsValid() const { return mContext != nullptr; }
    bool MakeCurrent();
    void SetVSync(bool on);
    std::string Renderer() const;
    std::string Version() const;

    // Viewport over the whole drawable and an orthographic projection that maps
    // logical coordinates (origin top-left, y down) onto it.
    void SetupView(int drawableWidth, int drawableHeight, int logicalWidth, int logicalHeight);
    void Clear(uint32_t argb);
    void Swap();
    // The back buffer as 24-bit rows, bottom row first, blue-green-red, each row
    // padded to a multiple of 4 bytes (the layout of a BMP file).
    bool ReadBackBufferBGR(int width, int height, std::vector<uint8_t>& out);

private:
    void* mContext = nullptr;
    void* mWindow = nullptr;
};
