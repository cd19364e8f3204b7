#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "graphics/DisplaySettings.h"
#include "graphics/Matrix.h"
#include "graphics/PolygonClipper.h"
#include "graphics/Rect.h"
#include "graphics/SWHelper.h"
#include "graphics/Shader.h"
#include "graphics/TextureLimits.h"
#include "graphics/VertexBuffer2D.h"

class GraphicDevice;
class RenderBackend;
class Texture;
class TextureSplatter;
class TextureSurface;
class Window;

// The drawing device: display mode, the frame, the drawing state (colour, clip
// rectangle, origin and their stacks) and the primitive draws. Vertices are
// transformed and clipped on the CPU, then handed to the render backend: OpenGL,
// the software renderer of safe mode, or a null device for tests.
class Graphics {
public:
    Graphics();
    virtual ~Graphics();

    // Default state; run by the constructor and by every new application object.
    void SetDefaults();
    void SetLogicalSize(int width, int height);

    // Reads the display settings, opens the OpenGL device on the window (the
    // software one in safe mode or when OpenGL fails), sizes, places and shows the
    // window. False when no device could be made.
    bool Initialize(Window* window);
    // Draws with the given backend and no window (a null device for tests);
    // reads and writes no settings.
    bool Initialize(std::unique_ptr<RenderBackend> backend);
    // Releases every registered device object and the device; writes the display settings.
    void Shutdown();
    // The backend drawing now; null before Initialize and after Shutdown.
    RenderBackend* Backend() const { return mBackend.get(); }
    // The stored display choices and the renderer decision.
    DisplaySettings& Settings() { return mSettings; }

    // Frame.
    void BeginFrame();
    void EndFrame();
    void Present();
    void Clear(uint32_t argb);
    void NotifyActive(bool active);
    void Restore();
    // Marks the device lost, as a real loss would (tests).
    void SimulateLoss() { mLost = true; }

    // Modes.
    void SetFullscreen(bool fullscreen);
    void ChangeMode(int width, int height, bool fullscreen);
    bool IsModeSupported(int width, int height);
    // Shrinks a windowed size that does not fit the desktop (with a 50-pixel margin)
    // to the next smaller standard size; forces full screen on a desktop too small to play in.
    void FitWindowedSize();
    // Maps a position in the window's drawable to logical coordinates, through the
    // letterbox bars of full screen. False when it lies on a bar.
    bool WindowToLogical(int x, int y, float& lx, float& ly) const;
    // The window pixel showing a logical point (the inverse of WindowToLogical).
    void LogicalToWindow(float lx, float ly, int& x, int& y) const;
    // Tests stand in for the window's drawable size (0 x 0: ask the window).
    void SetDrawableSizeForTests(int width, int height) {
        mTestDrawableWidth = width;
        mTestDrawableHeight = height;
    }
    int GetVideoMemoryMB() const;

    // Pictures of the screen: served from the next presented frame.
    void SaveScreenshot(const std::string& path);
    void CopyScreenToClipboard();
    // Reads the frame being drawn now (rows bottom-up, B,G,R,A).
    bool ReadFrame(std::vector<uint8_t>& bgra);
    // Where copies of the screen go (the application's clipboard); gets a 24-bit BMP.
    void SetClipboardSink(std::function<void(const std::vector<uint8_t>& bmp)> sink);

    void SetCursorKind(int kind);
    void SetCursorHidden(bool hidden);
    // The developer overlay's text. This build never shows the overlay, so it only logs once.
    void DrawDebugText(float x, float y, const std::string& text);

    // Drawing state.
    void SetColor(float r, float g, float b, float a);
    void SetColor(int named);
    void SetWhite() { SetColor(1, 1, 1, 1); }
    void SetAlpha(float a) { SetColor(1, 1, 1, a); }
    void PushColor();
    void PopColor();
    void SetClipRect(float x, float y, float width, float height);
    void ResetClipRect();
    void PushClipRect();
    void PopClipRect();
    void PushOrigin();
    void PopOrigin();
    void SetSolidColor(bool on);
    // The page set new pictures go into, and the large-texture override: one
    // thread at a time. While the loader runs it owns both (it switches page
    // sets between load steps and fonts set the override while they build);
    // the main thread only draws, and pictures it builds itself (before the
    // loader starts or after it ends) see whatever the loader left. Nothing
    // locks them: a picture made on the main thread during loading could land
    // in the loader's page set.
    void SetLargeTexturesOverride(bool on);
    void SetCurrentPages(TextureSplatter* pages);
    TextureSplatter* CurrentPages() const { return mCurrentPages; }

    // Drawing.
    void FillRect(float x, float y, float w, float h);
    void FillRect(const Rect& rect) { FillRect(rect.x, rect.y, rect.width, rect.height); }
    void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
    // Fills already triangulated shapes: xy holds 6 floats per triangle.
    void FillTriangles(const std::vector<float>& xy);
    void ApplyShader(const Shader& shader);
    void SetWorldTransform(const Matrix& matrix);
    // Whether the box (x0, y0)-(x1, y1), in the world transform's space, can
    // reach a pixel of the frame: false only when it lies wholly beyond an
    // edge of the frame or of the clip rectangle, so a caller may skip the
    // draw and its texture (a picture not yet on the device stays off it).
    bool BoxMayShow(float x0, float y0, float x1, float y1) const;
    void DrawStrip(const ColoredVertex* vertices, int count);
    void DrawVertexBuffer(const VertexBuffer2D& buffer, int count, int first);
    void DrawTextured(const TexturedVertex* vertices, int count, int kind);
    void DrawColored(const ColoredVertex* vertices, int count, int kind);
    void Begin2D();

    // Draws a sprite's run list unrotated and unscaled when the backend and the
    // current transform allow it (safe mode); false when the caller must draw the quad.
    bool BlitRuns(const Matrix& matrix, int width, int height, const std::vector<Compatibility::SpriteRun>& runs,
                  bool hasAlpha);

    // Textures.
    std::shared_ptr<TextureSurface> CreateTexture(int width, int height);
    void TextureSizeFor(int width, int height, int& outWidth, int& outHeight) const;
    TextureLimits Limits() const;

    // Device objects that must hear about releases and recovery.
    void Register(GraphicDevice* device);
    void Unregister(GraphicDevice* device);

    static std::string ErrorName(uint32_t code);
    // Builds the bytes of a 24-bit BMP from bottom-up BGR rows padded to 4 bytes.
    static std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<uint8_t>& rows);

    // Texture changes and draw calls the backend made since the frame began.
    int TextureSwitches() const;
    int DrawCalls() const;

    // The application's quit flag: building pictures stops once it is set.
    bool IsQuitting() const;
    std::atomic<bool> mAppQuitting{false};
    // Draw into an offscreen target even in windowed mode (tests read it back reliably).
    bool mForceOffscreen = false;

    struct Point {
        float x = 0, y = 0;
    };
    Point mOrigin;
    Color mColor{1, 1, 1, 1};
    Color mBaseColor{1, 1, 1, 1};
    Rect mClipRect{-9999, -9999, 19998, 19998};
    Matrix mWorld;

    int mWidth = 800;
    int mHeight = 600;
    int mColorDepth = 16;
    bool mFullscreen = false;
    bool mVSync = false;
    // Drawing with the software renderer.
    bool mSafeMode = false;
    int mLogicalWidth = 800;
    int mLogicalHeight = 600;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mSafeScaleX = 0.8f;
    float mSafeScaleY = 0.8f;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    int mDesktopDepth = 32;
    int mRefreshRate = 60;
    int mFrameMilliseconds = 16;
    int mCaptionHeight = 0;
    bool mDeviceReady = false;
    bool mLost = false;
    bool mPresentFailed = false;
    bool mPresenting = false;
    int mInModeChange = 0;
    bool mForceRecreate = false;
    bool mCursorHidden = false;
    int mCursorKind = 0;
    bool mLargeTextures = false;
    // Textures the device refused; the second one sends the game to safe mode.
    int mTextureFailures = 0;
    // "GL_VERSION | GL_RENDERER" of the hardware device; empty without one.
    std::string mDisplayLibrary;

protected:
    void PlaceWindow();
    void ServeScreenRequests();
    void ResetDrawState();
    bool OpenBackend(std::unique_ptr<RenderBackend> backend);
    void ApplyMaterial(const Shader& shader);
    template <typename Emit>
    void TransformClipDraw(const PolygonClipper::Vertex* in, int count, int kind, Emit emit);

    DisplaySettings mSettings;
    bool mSaveSettings = false;
    std::unique_ptr<RenderBackend> mBackend;
    Window* mWindow = nullptr;
    int mTestDrawableWidth = 0, mTestDrawableHeight = 0;
    int mWindowX = 64;
    int mWindowY = 64;
    bool mShutDown = true;
    std::vector<std::string> mScreenshotRequests;
    bool mClipboardRequest = false;
    std::function<void(const std::vector<uint8_t>&)> mClipboardSink;
    std::vector<Point> mOriginStack;
    std::vector<Color> mColorStack;
    std::vector<Rect> mClipStack;
    bool mSolidColor = false;
    bool mLargeTexturesSaved = false;
    int mLargeOverrideDepth = 0;
    TextureSplatter* mCurrentPages = nullptr;
    std::vector<std::pair<int, int>> mModes;
    bool mModesRead = false;
    int mVideoMemoryMB = 0;

    std::mutex mRegistryLock;
    std::vector<GraphicDevice*> mRegistry;

    // Scratch arrays of the CPU transform-and-clip path (grow, never shrink).
    std::vector<PolygonClipper::Vertex> mInput;
    std::vector<PolygonClipper::Vertex> mTransformed;
    std::vector<PolygonClipper::Vertex> mPolygon;
    PolygonClipper mClipper;
};

extern Graphics gGraphics;
