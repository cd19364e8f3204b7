/*
 * Turns 2-D drawing calls into transformed and clipped primitives for a render backend, and looks
 * after the display mode, the window and the drawing state. Initialize tries OpenGL and falls back
 * to software; after that a frame runs through BeginFrame, the draws, EndFrame and Present.
 * mDeviceReady guards the calls that need a backend, and mLost makes the next BeginFrame or
 * Present go through Restore first. Registered GraphicDevice objects are released by Shutdown and,
 * where the backend loses objects, recovered by Restore.
 */
#include "graphics/Graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Console.h"
#include "graphics/BmpWriter.h"
#include "graphics/ErrorNames.h"
#include "graphics/GLBackend.h"
#include "graphics/GfxMessages.h"
#include "graphics/GraphicDevice.h"
#include "graphics/HardwareStore.h"
#include "graphics/PngEncoder.h"
#include "graphics/RenderBackend.h"
#include "graphics/SoftwareBackend.h"
#include "graphics/Texture.h"
#include "graphics/TextureSplatter.h"
#include "graphics/TextureSurface.h"
#include "platform/Beep.h"
#include "platform/DisplayInfo.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "platform/ImageClipboard.h"
#include "platform/Window.h"

// Objects still registered when destroyed call back into this instance, so it must outlive them.
// Shutdown clears their flags and lifts that duty.
Graphics gGraphics;

namespace {

// Frames left in which the window is put back in its place again: a window
// manager that had it full screen frames it anew only after a while, and a
// place set before its frame is known lands off by the frame.
int gPlaceAgainFrames = 0;

// Textured vertices have no colour of their own, so they carry white; the current colour reaches
// the backend through ApplyShader.
PolygonClipper::Vertex FromTextured(const TexturedVertex& v) {
    return PolygonClipper::Vertex{v.x, v.y, v.z, 0xFFFFFFFFu, v.u, v.v};
}

PolygonClipper::Vertex FromColored(const ColoredVertex& v) {
    return PolygonClipper::Vertex{v.x, v.y, v.z, v.color, v.u, v.v};
}

}  // namespace

Graphics::Graphics() {
    // The callback captures this, so the settings must not call it once this object is gone.
    mSettings.mModeSupported = [this](int width, int height) { return IsModeSupported(width, height); };
    SetDefaults();
}

Graphics::~Graphics() = default;

// Resets fields only: an open backend is not closed and the registry keeps its entries, which is
// Shutdown's work.
void Graphics::SetDefaults() {
    mSettings.SetDefaults();
    mWidth = 800;
    mHeight = 600;
    mColorDepth = 16;
    mFullscreen = false;
    mVSync = false;
    mSafeMode = false;
    mRefreshRate = 60;
    mFrameMilliseconds = 1000 / 60;
    mDeviceReady = false;
    mLost = false;
    mPresentFailed = false;
    mPresenting = false;
    mInModeChange = 0;
    mForceRecreate = false;
    mCursorHidden = false;
    mCursorKind = 0;
    mShutDown = true;
    mScreenshotRequests.clear();
    mClipboardRequest = false;
    mColor = mBaseColor = Color(1, 1, 1, 1);
    mColorStack.clear();
    mClipStack.clear();
    mOriginStack.clear();
    mOrigin = Point{};
    // Reaches from -9999 to 9999 on both axes, which in practice means no clipping.
    mClipRect = Rect(-9999, -9999, 19998, 19998);
    mWorld.Identity();
    mSolidColor = false;
    mLargeTextures = false;
    mLargeOverrideDepth = 0;
    mCurrentPages = nullptr;
    mAppQuitting = false;
    // Comes last because the scales are worked out from mWidth and mHeight set above.
    SetLogicalSize(800, 600);
}

// Must run again whenever mWidth or mHeight changes, or the scales go stale. A 1024 x 768 back
// buffer with a logical size of 800 x 600 gives 1.28 on both axes. Sizes below 1 are raised to 1
// so that the divisions hold.
void Graphics::SetLogicalSize(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    mLogicalWidth = width;
    mLogicalHeight = height;
    mScaleX = static_cast<float>(mWidth) / mLogicalWidth;
    mScaleY = static_cast<float>(mHeight) / mLogicalHeight;
    mSafeScaleX = 640.0f / mLogicalWidth;
    mSafeScaleY = 480.0f / mLogicalHeight;
}

bool Graphics::IsQuitting() const { return mAppQuitting.load() || CurrentHost().QuitRequested(); }

// The settings are read before the window is checked, so the mode fields are filled even when this
// returns false. It also returns false when neither backend opens.
bool Graphics::Initialize(Window* window) {
    mWindow = window;
    // The desktop first: the card table's default size must be one it can show.
    DisplayInfo::Desktop(mDesktopWidth, mDesktopHeight, mDesktopDepth);
    const DisplaySettings::Mode mode = mSettings.Read();
    mWidth = mode.width;
    mHeight = mode.height;
    mColorDepth = mode.colorDepth;
    mFullscreen = mode.fullscreen;
    mSafeMode = mode.safeMode;
    mVSync = mode.vsync;
    if (!mWindow || !mWindow->IsOpen()) return false;
    mWindow->GetPosition(mWindowX, mWindowY);
    if (!mSafeMode && !OpenBackend(std::make_unique<GLBackend>())) {
        // No usable OpenGL device: draw in software instead.
        Log("No hardware 3D device; switching to safe mode");
        mSafeMode = mSettings.mSafeModeRequired = true;
    }
    if (mSafeMode && !OpenBackend(std::make_unique<SoftwareBackend>())) return false;
    // Set only once a backend has opened, so that a failed start does not overwrite the saved
    // mode.
    mSaveSettings = true;
    PlaceWindow();
    int rate = DisplayInfo::RefreshRate();
    // An unknown rate counts as 60, and others are held between 60 and 100: a 144 Hz display gives
    // 100 and thus 10 ms a frame.
    mRefreshRate = rate <= 0 ? 60 : std::clamp(rate, 60, 100);
    mFrameMilliseconds = 1000 / mRefreshRate;
    return true;
}

// Runs on a given backend without a window. OpenBackend then skips Open, and Shutdown does not
// save the settings.
bool Graphics::Initialize(std::unique_ptr<RenderBackend> backend) {
    mWindow = nullptr;
    mSaveSettings = false;
    mSafeMode = false;
    return OpenBackend(std::move(backend));
}

bool Graphics::OpenBackend(std::unique_ptr<RenderBackend> backend) {
    // The old backend goes before the new one opens. If opening fails, mBackend stays null and
    // mDeviceReady is not set here.
    mBackend.reset();
    backend->FixSize(mWidth, mHeight);
    FitWindowedSize();
    // FitWindowedSize may have chosen a size the backend has not seen yet, so it is asked again.
    backend->FixSize(mWidth, mHeight);
    if (mWindow) {
        BackendMode mode;
        mode.width = mWidth;
        mode.height = mHeight;
        mode.colorDepth = mColorDepth;
        mode.vsync = mVSync;
        mode.want555 = mSettings.mWant555;
        if (!backend->Open(*mWindow, mode)) return false;
    }
    mBackend = std::move(backend);
    mDisplayLibrary = mBackend->Description();
    mVideoMemoryMB = mBackend->VideoMemoryMB();
    const TextureLimits limits = mBackend->Limits();
    // Large textures need a device that takes 2048 in both directions and more than 19 MB of video
    // memory, unless the backend always works with pages.
    mLargeTextures =
        mBackend->PagesAlways() || (limits.maxWidth >= 2048 && limits.maxHeight >= 2048 && GetVideoMemoryMB() > 19);
    SetLogicalSize(mLogicalWidth, mLogicalHeight);
    // Runs after mBackend is set, so the new backend's own state is reset along with the fields
    // here.
    ResetDrawState();
    mShutDown = false;
    mDeviceReady = true;
    mLost = false;
    return true;
}

// Brings the window in line with mFullscreen, mWidth and mHeight. The callers set these first, and
// save the window's position before they go full screen.
void Graphics::PlaceWindow() {
    if (!mWindow) return;
    if (mFullscreen) {
        mWindow->SetBordered(false);
        mWindow->SetSize(mWidth, mHeight);
        mWindow->SetPosition(0, 0);
        mWindow->Show();
        mWindow->SetFullscreenDesktop(true);
    } else {
        // Full screen is left before the border, size and place are set, so that these apply to an
        // ordinary window.
        const bool managed = mWindow->SetFullscreenDesktop(false);
        mWindow->SetBordered(true);
        mWindow->SetSize(mWidth, mHeight);
        mWindow->SetPosition(mWindowX, mWindowY);
        // Present checks the position again for this many frames, and only when the call above
        // returned true.
        gPlaceAgainFrames = managed ? 60 : 0;
        mWindow->Show();
        mCaptionHeight = mWindow->CaptionHeight();
    }
}

// A second call does nothing. Objects are released while the backend is still open, since their
// resources belong to it; only then is the backend closed and the mode saved.
void Graphics::Shutdown() {
    if (mShutDown) return;
    mShutDown = true;
    mDeviceReady = false;
    {
        // Release runs on a copy, outside the lock: an object that registers or unregisters
        // meanwhile would otherwise wait forever on a mutex its own thread holds.
        std::vector<GraphicDevice*> devices;
        {
            std::lock_guard<std::mutex> hold(mRegistryLock);
            devices = mRegistry;
            // With the flag cleared, a later destructor no longer calls Unregister.
            for (GraphicDevice* d : mRegistry) d->mRegistered = false;
            mRegistry.clear();
        }
        for (GraphicDevice* d : devices) d->Release();
    }
    mCurrentPages = nullptr;
    if (mBackend) mBackend->Close();
    mBackend.reset();
    mDisplayLibrary.clear();
    if (mSaveSettings) {
        DisplaySettings::Mode mode;
        mode.width = mWidth;
        mode.height = mHeight;
        mode.colorDepth = mColorDepth;
        mode.fullscreen = mFullscreen;
        mode.safeMode = mSafeMode;
        mode.vsync = mVSync;
        mSettings.Save(mode);
    }
    mSaveSettings = false;
    mWindow = nullptr;
}

void Graphics::Register(GraphicDevice* device) {
    std::lock_guard<std::mutex> hold(mRegistryLock);
    // RecoverMe tests the flag without the lock; this test under it decides, so no object is
    // listed twice.
    if (device->mRegistered) return;
    device->mRegistered = true;
    mRegistry.push_back(device);
}

// Unregistering an object that is not in the list changes nothing but its flag.
void Graphics::Unregister(GraphicDevice* device) {
    std::lock_guard<std::mutex> hold(mRegistryLock);
    mRegistry.erase(std::remove(mRegistry.begin(), mRegistry.end(), device), mRegistry.end());
    device->mRegistered = false;
}

// mLost is cleared only at the very end. When Reacquire fails it keeps its value, so a lost device
// is tried again on the next frame.
void Graphics::Restore() {
    if (!mDeviceReady || mPresentFailed || IsQuitting() || !mBackend) return;
    if (!mBackend->Reacquire()) return;
    if (mBackend->LosesObjects()) {
        // GL keeps its objects across activation changes; the surfaces check the
        // context generation and only a new context makes them upload again.
        std::vector<GraphicDevice*> devices;
        {
            std::lock_guard<std::mutex> hold(mRegistryLock);
            // Copied so that Recover can register or unregister objects without blocking on the
            // lock. The objects must stay alive until the loop is through.
            devices = mRegistry;
        }
        for (GraphicDevice* d : devices) d->Recover();
    }
    ResetDrawState();
    mLost = false;
}

// Leaves the clip rectangle, the origin and the saved stacks alone; BeginFrame resets the clip.
void Graphics::ResetDrawState() {
    mColor = mBaseColor = Color(1, 1, 1, 1);
    mSolidColor = false;
    mWorld.Identity();
    if (mBackend) mBackend->ResetState();
}

void Graphics::BeginFrame() {
    // Counters start afresh even for a frame that is then dropped.
    if (mBackend) mBackend->ResetCounters();
    if (!mDeviceReady) return;
    if (mLost) {
        Restore();
        if (mLost) return;
    }
    FrameTarget target;
    target.width = mWidth;
    target.height = mHeight;
    target.logicalWidth = mLogicalWidth;
    target.logicalHeight = mLogicalHeight;
    // A full-screen frame is drawn offscreen at mWidth x mHeight and fitted to the drawable by
    // Present.
    target.offscreen = mFullscreen || mForceOffscreen;
    if (!mBackend->BeginFrame(target)) {
        // The next BeginFrame or Present then tries Restore before anything else.
        mLost = true;
        return;
    }
    // Only solid mode and the clip start fresh; colour, origin and world transform carry over from
    // the last frame.
    mSolidColor = false;
    ResetClipRect();
}

void Graphics::EndFrame() {
    if (mDeviceReady && !mLost) mBackend->EndFrame();
}

void Graphics::Present() {
    if (!mDeviceReady) return;
    // Moves the window only when it is found away from its saved place, and stops once the count
    // runs out.
    if (gPlaceAgainFrames > 0 && mWindow && !mFullscreen) {
        --gPlaceAgainFrames;
        int x = 0, y = 0;
        mWindow->GetPosition(x, y);
        if (x != mWindowX || y != mWindowY) mWindow->SetPosition(mWindowX, mWindowY);
    }
    if (mLost) {
        Restore();
        if (mLost) return;
    }
    mPresenting = true;
    // The frame must be complete before the requests below read it, and they must be served before
    // the swap.
    mBackend->FinishFrame();
    ServeScreenRequests();
    int w = 0, h = 0;
    if (mWindow) mWindow->GetDrawableSize(w, h);
    // Without a window or a usable drawable size, the back buffer's own size is used, which means
    // no scaling.
    if (w <= 0 || h <= 0) {
        w = mWidth;
        h = mHeight;
    }
    mBackend->Present(mWindow, mFullscreen, w, h);
    mPresenting = false;
}

void Graphics::Clear(uint32_t argb) {
    if (!mDeviceReady) return;
    mBackend->Clear(argb);
}

// Becoming active marks the device lost, so the next frame restores it. During a mode change the
// mark is not needed, because the change itself ends with Restore.
void Graphics::NotifyActive(bool active) {
    if (active) {
        if (mInModeChange == 0) mLost = true;
    } else {
        mLost = false;
    }
}

void Graphics::SetFullscreen(bool fullscreen) {
    if (!mDeviceReady || mInModeChange > 0) return;
    // A desktop too small for the window plays full screen.
    if (!fullscreen && mDesktopWidth > 0 && mDesktopWidth < 800) fullscreen = true;
    if (fullscreen == mFullscreen && !mForceRecreate) return;
    // Calls to SetFullscreen or ChangeMode that arrive while the window is being changed return at
    // once because of this count.
    ++mInModeChange;
    // The window's place is taken while it is still a window, to put it back there.
    if (fullscreen && !mFullscreen && mWindow) mWindow->GetPosition(mWindowX, mWindowY);
    mFullscreen = fullscreen;
    mForceRecreate = false;
    PlaceWindow();
    --mInModeChange;
    Restore();
}

// Changes the back buffer and keeps the logical size, so callers go on drawing in the same
// coordinates. With 800 x 600 logical, a change to 1600 x 1200 makes both scales 2.
void Graphics::ChangeMode(int width, int height, bool fullscreen) {
    if (!mDeviceReady || mInModeChange > 0 || width <= 0 || height <= 0) return;
    if (width == mWidth && height == mHeight && fullscreen == mFullscreen && !mForceRecreate) return;
    ++mInModeChange;
    // Taken before mFullscreen changes, while the position is still that of the window.
    if (fullscreen && !mFullscreen && mWindow) mWindow->GetPosition(mWindowX, mWindowY);
    mWidth = width;
    mHeight = height;
    mBackend->FixSize(mWidth, mHeight);
    mFullscreen = fullscreen;
    mForceRecreate = false;
    // Follows FixSize so that the scales match the size the backend settled on.
    SetLogicalSize(mLogicalWidth, mLogicalHeight);
    PlaceWindow();
    --mInModeChange;
    Restore();
}

// The mode list is read once, on the first call, and kept.
bool Graphics::IsModeSupported(int width, int height) {
    if (!mModesRead) {
        mModes = DisplayInfo::Modes();
        mModesRead = true;
    }
    for (const auto& m : mModes)
        if (m.first == width && m.second == height) return true;
    // Full screen is drawn scaled onto the desktop, so anything up to its size works.
    return mDesktopWidth > 0 && width <= mDesktopWidth && height <= mDesktopHeight;
}

// Shrinks a window that does not leave 50 pixels free each way on the desktop. On 1280 x 1024 a
// 1280 x 960 window is too wide, so it becomes 1024 x 768, which fits. An unknown desktop size (0)
// changes nothing.
void Graphics::FitWindowedSize() {
    // A desktop under 800 wide, or with a depth other than 16 or 32, forces full screen, where no
    // fitting is needed.
    if (mDesktopWidth > 0 && (mDesktopWidth < 800 || (mDesktopDepth != 16 && mDesktopDepth != 32))) mFullscreen = true;
    if (mFullscreen || mDesktopWidth <= 0) return;
    // Each pass takes a strictly smaller width, so the loop always ends (at 640 x 480 at the latest).
    while (!(mWidth <= mDesktopWidth - 50 && mHeight <= mDesktopHeight - 50) && mWidth > 640) {
        int w = 640, h = 480;
        if (mWidth > 1024 && IsModeSupported(1024, 768)) {
            w = 1024;
            h = 768;
        } else if (mWidth > 800 && IsModeSupported(800, 600)) {
            w = 800;
            h = 600;
        }
        mWidth = w;
        mHeight = h;
    }
    SetLogicalSize(mLogicalWidth, mLogicalHeight);
}

// Returns false for a point in the bars beside the scaled picture, though lx and ly are still set.
// With an 800 x 600 frame on a 1920 x 1080 drawable, the scale is 1.8 and the left bar is 240
// wide, so window point 960, 540 is back buffer point 400, 300.
bool Graphics::WindowToLogical(int x, int y, float& lx, float& ly) const {
    int dw = 0, dh = 0;
    if (mTestDrawableWidth > 0 && mTestDrawableHeight > 0) {
        dw = mTestDrawableWidth;
        dh = mTestDrawableHeight;
    } else if (mWindow) {
        mWindow->GetDrawableSize(dw, dh);
    }
    // A windowed frame is not scaled to the drawable, so only the logical scale is undone and the
    // result is true even for points outside the window.
    if (!mFullscreen || dw <= 0 || dh <= 0) {
        lx = x / (mScaleX > 0 ? mScaleX : 1.0f);
        ly = y / (mScaleY > 0 ? mScaleY : 1.0f);
        return true;
    }
    // Full screen shows the back buffer scaled into the drawable with its aspect kept.
    float s = std::min((float)dw / mWidth, (float)dh / mHeight);
    float x0 = (dw - mWidth * s) / 2, y0 = (dh - mHeight * s) / 2;
    float bx = (x - x0) / s, by = (y - y0) / s;
    lx = bx / (mScaleX > 0 ? mScaleX : 1.0f);
    ly = by / (mScaleY > 0 ? mScaleY : 1.0f);
    return bx >= 0 && by >= 0 && bx < mWidth && by < mHeight;
}

// The inverse of WindowToLogical, rounded to whole pixels. In the same 1920 x 1080 case, back
// buffer point 400, 300 lands on 240 + 400 * 1.8 = 960 and 300 * 1.8 = 540. Both must use the same
// scale and bars, or the pointer and the picture drift apart.
void Graphics::LogicalToWindow(float lx, float ly, int& x, int& y) const {
    const float bx = lx * (mScaleX > 0 ? mScaleX : 1.0f), by = ly * (mScaleY > 0 ? mScaleY : 1.0f);
    int dw = 0, dh = 0;
    if (mTestDrawableWidth > 0 && mTestDrawableHeight > 0) {
        dw = mTestDrawableWidth;
        dh = mTestDrawableHeight;
    } else if (mWindow) {
        mWindow->GetDrawableSize(dw, dh);
    }
    if (!mFullscreen || dw <= 0 || dh <= 0 || mWidth <= 0 || mHeight <= 0) {
        x = static_cast<int>(std::lround(bx));
        y = static_cast<int>(std::lround(by));
        return;
    }
    const float s = std::min((float)dw / mWidth, (float)dh / mHeight);
    const float x0 = (dw - mWidth * s) / 2, y0 = (dh - mHeight * s) / 2;
    x = static_cast<int>(std::lround(x0 + bx * s));
    y = static_cast<int>(std::lround(y0 + by * s));
}

// Adds the desktop's own size to what the backend reports: 64 MB with a 1920 x 1080 desktop at 32
// bits gives 71, rounded down. The sum is 64-bit because 4096 MB in bytes no longer fits an int.
int Graphics::GetVideoMemoryMB() const {
    long long bytes =
        (long long)mVideoMemoryMB * (1 << 20) + (long long)mDesktopWidth * mDesktopHeight * (mDesktopDepth / 8);
    return (int)(bytes >> 20);
}

// Only queues the path; the file is written during the next Present that reaches the screen
// requests.
void Graphics::SaveScreenshot(const std::string& path) { mScreenshotRequests.push_back(path); }

void Graphics::CopyScreenToClipboard() { mClipboardRequest = true; }

// Once set, the sink receives the BMP bytes in place of the system clipboard; an empty function
// brings the clipboard back.
void Graphics::SetClipboardSink(std::function<void(const std::vector<uint8_t>&)> sink) {
    mClipboardSink = std::move(sink);
}

// The rows have the back buffer's size, mWidth x mHeight, not the logical one.
bool Graphics::ReadFrame(std::vector<uint8_t>& bgra) {
    if (!mDeviceReady) return false;
    return mBackend->ReadFrame(mWidth, mHeight, bgra);
}

void Graphics::ServeScreenRequests() {
    if (mScreenshotRequests.empty() && !mClipboardRequest) return;
    // After the swap the back buffer is undefined, so read it now.
    std::vector<uint8_t> pixels;
    // One read serves all queued screenshots and the clipboard.
    bool read = ReadFrame(pixels);
    std::vector<uint8_t> bmp;
    if (read) bmp = BmpWriter::FromBottomUp(mWidth, mHeight, pixels.data());
    for (const std::string& path : mScreenshotRequests) {
        if (!read || !WriteFileInPlace(path, bmp)) Log("Could not write screenshot: %s", path.c_str());
    }
    // Failed requests are dropped as well, not tried again next frame.
    mScreenshotRequests.clear();
    if (mClipboardRequest) {
        mClipboardRequest = false;
        // When the read failed, neither the sink nor the encoder is reached, as there are no
        // pixels to give them; the failure is logged and beeps.
        if (read && mClipboardSink) {
            mClipboardSink(bmp);
        } else if (!read || !ImageClipboard::SetImage(PngEncoder::FromBottomUp(mWidth, mHeight, pixels.data()), bmp)) {
            Log("clipboard image not supported");
            Beep::Play();
        }
    }
}

// Takes rows of three bytes per pixel padded to the BMP stride and widens them to four, the layout
// FromBottomUp takes. Row order is passed on unchanged.
std::vector<uint8_t> Graphics::EncodeBmp(int width, int height, const std::vector<uint8_t>& rows) {
    if (width <= 0 || height <= 0) return {};
    const uint32_t stride = BmpWriter::RowStride(width);
    std::vector<uint8_t> bgra((size_t)width * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t s = (size_t)y * stride + (size_t)x * 3;
            // Pixels past the end of a short buffer stay black.
            if (s + 2 >= rows.size()) continue;
            uint8_t* d = &bgra[((size_t)y * width + x) * 4];
            d[0] = rows[s];
            d[1] = rows[s + 1];
            d[2] = rows[s + 2];
        }
    return BmpWriter::FromBottomUp(width, height, bgra.data());
}

void Graphics::SetCursorKind(int kind) { mCursorKind = kind; }

void Graphics::SetCursorHidden(bool hidden) { mCursorHidden = hidden; }

std::string Graphics::ErrorName(uint32_t code) { return ErrorNames::Name(code); }

void Graphics::DrawDebugText(float x, float y, const std::string& text) {
    (void)x;
    (void)y;
    // The atomic exchange lets one caller through, so the message is logged once per run even with
    // several threads.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) Log("DrawDebugText is not drawn by this renderer: %s", text.c_str());
}

// ---- Drawing state ----

void Graphics::SetColor(float r, float g, float b, float a) { mColor = mBaseColor = Color(r, g, b, a); }

void Graphics::SetColor(int named) {
    static const float table[9][3] = {{1, 0, 0}, {1, 1, 0},    {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
                                      {0, 1, 1}, {1, 0.5f, 0}, {1, 1, 1}, {0, 0, 0}};
    // An index outside the table leaves the current colour as it is.
    if (named < 0 || named > 8) return;
    SetColor(table[named][0], table[named][1], table[named][2], 1);
}

void Graphics::PushColor() { mColorStack.push_back(mColor); }

// Restores mColor but not mBaseColor. Popping an empty stack does nothing, as with the clip and
// origin stacks.
void Graphics::PopColor() {
    if (mColorStack.empty()) return;
    mColor = mColorStack.back();
    mColorStack.pop_back();
}

// The rectangle is given relative to the origin and stored in absolute coordinates, so later
// origin changes do not move it.
void Graphics::SetClipRect(float x, float y, float width, float height) {
    mClipRect = Rect(mOrigin.x + x, mOrigin.y + y, width, height);
}

void Graphics::ResetClipRect() { mClipRect = Rect(-9999, -9999, 19998, 19998); }

void Graphics::PushClipRect() { mClipStack.push_back(mClipRect); }

void Graphics::PopClipRect() {
    if (mClipStack.empty()) return;
    Rect r = mClipStack.back();
    mClipStack.pop_back();
    // The saved rectangle is absolute and SetClipRect adds the origin again, so it is taken off
    // first. With origin 10, a saved x of 30.5 becomes 20 after truncation and is stored as 30.
    SetClipRect(std::trunc(r.x - mOrigin.x), std::trunc(r.y - mOrigin.y), std::trunc(r.width), std::trunc(r.height));
}

void Graphics::PushOrigin() { mOriginStack.push_back(mOrigin); }

// The world transform still holds the old origin until SetWorldTransform is called again.
void Graphics::PopOrigin() {
    if (mOriginStack.empty()) return;
    mOrigin = mOriginStack.back();
    mOriginStack.pop_back();
}

void Graphics::SetSolidColor(bool on) { mSolidColor = on; }

// Calls nest: the first on saves the setting, and only the matching last off puts it back. Extra
// off calls are ignored.
void Graphics::SetLargeTexturesOverride(bool on) {
    if (on) {
        if (mLargeOverrideDepth++ == 0) {
            mLargeTexturesSaved = mLargeTextures;
            mLargeTextures = true;
        }
    } else if (mLargeOverrideDepth > 0) {
        if (--mLargeOverrideDepth == 0) mLargeTextures = mLargeTexturesSaved;
    }
}

// Pages are taken only while large textures are on, but null always clears them.
void Graphics::SetCurrentPages(TextureSplatter* pages) {
    if (mLargeTextures || pages == nullptr) mCurrentPages = pages;
}

// ---- Textures ----

std::shared_ptr<TextureSurface> Graphics::CreateTexture(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // The pixels live in memory; the device copy is made on the main thread when the
    // texture is first drawn. Plain memory failures end the attempts at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto surface = std::make_shared<TextureSurface>(width, height);
        if (surface->IsValid()) return surface;
    }
    // Callers get null both here and for an empty size, and must check for it.
    GfxMessages::Log("CreateTexture Error: %s", ErrorName(0x8007000Eu).c_str());
    return nullptr;
}

// Rounds up to powers of two unless the device takes any size, then doubles the short side until
// the aspect limit holds. With a limit of 8, 1000 x 10 becomes 1024 x 16 and then 1024 x 128.
// Width and height must be positive, as doubling a zero side gets nowhere.
void Graphics::TextureSizeFor(int width, int height, int& outWidth, int& outHeight) const {
    auto pow2 = [](int v) {
        int p = 1;
        while (p < v && p < (1 << 30)) p <<= 1;
        return p;
    };
    const TextureLimits limits = Limits();
    outWidth = limits.anySize ? width : pow2(width);
    outHeight = limits.anySize ? height : pow2(height);
    const int aspect = limits.maxAspect;
    while (outWidth > (long long)aspect * outHeight) outHeight *= 2;
    while (outHeight > (long long)aspect * outWidth) outWidth *= 2;
}

TextureLimits Graphics::Limits() const {
    TextureLimits l = mBackend ? mBackend->Limits() : TextureLimits{};
    // A limit of 0 would keep the doubling loops in TextureSizeFor from ending.
    if (l.maxAspect < 1) l.maxAspect = 1;
    return l;
}

int Graphics::TextureSwitches() const { return mBackend ? mBackend->TextureSwitches() : 0; }

int Graphics::DrawCalls() const { return mBackend ? mBackend->DrawCalls() : 0; }

// ---- Drawing ----

void Graphics::Begin2D() {
    // The fixed 2-D states are set once per frame in BeginFrame; nothing is cached across draws here.
}

// Gives the backend the shader along with the current colour and solid mode, so a later colour
// change takes effect only at the next call. Results other than the two failures need nothing
// more.
void Graphics::ApplyShader(const Shader& shader) {
    if (!mDeviceReady) return;
    const RenderBackend::BindResult bound = mBackend->ApplyShader(shader, mColor, mSolidColor);
    if (bound != RenderBackend::OutOfMemory && bound != RenderBackend::Refused) return;
    // The flag limits the lasting record to the first time memory runs out.
    if (bound == RenderBackend::OutOfMemory && !mSettings.mSafeModeRecommended) {
        // The device ran out of memory: the next start should use safe mode.
        mSettings.mSafeModeRecommended = mSettings.mSafeModeRequired = true;
        HardwareStore::RecordSafeModeRequired();
    }
    const std::string error = mBackend->TakeError();
    GfxMessages::Log("Error[glTexImage2D]: %s", bound == RenderBackend::OutOfMemory ? "GL_OUT_OF_MEMORY"
                                                : error.empty()                     ? "GL error"
                                                                                    : error.c_str());
    // A device that cannot hold the game's textures is not fit to play on: the
    // second refusal restarts the game in safe mode.
    if (++mTextureFailures >= 2 && !CurrentHost().QuitRequested()) {
        // The current size is passed along so that the restart in safe mode can keep it.
        mSettings.RequestModeOnRestart(true, mWidth, mHeight);
        CurrentHost().RequestRestart();
    }
}

// The origin is added after the matrix, so it moves the result without being scaled or rotated. It
// is read now; pushing or popping an origin later has no effect until the next call.
void Graphics::SetWorldTransform(const Matrix& matrix) {
    mWorld = matrix;
    mWorld.Translate(mOrigin.x, mOrigin.y, 0);
}

// Tests the upright box around the four transformed corners against the clip and the logical
// screen. A rotated shape can therefore be reported as showing when it does not.
bool Graphics::BoxMayShow(float x0, float y0, float x1, float y1) const {
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    float left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = mWorld.TransformX(xs[i], ys[i]), y = mWorld.TransformY(xs[i], ys[i]);
        left = i ? std::min(left, x) : x;
        right = i ? std::max(right, x) : x;
        top = i ? std::min(top, y) : y;
        bottom = i ? std::max(bottom, y) : y;
    }
    // A unit of slack: only what is plainly outside is skipped.
    const float minX = std::max(0.0f, mClipRect.x) - 1,
                maxX = std::min((float)mLogicalWidth, mClipRect.x + mClipRect.width) + 1;
    const float minY = std::max(0.0f, mClipRect.y) - 1,
                maxY = std::min((float)mLogicalHeight, mClipRect.y + mClipRect.height) + 1;
    return right > minX && left < maxX && bottom > minY && top < maxY;
}

// Sends a primitive whole when all its vertices lie inside the clip; otherwise it is split, and
// the cut pieces go out as fans. The pointers given to emit refer to buffers reused by the next
// draw, so they hold only during the call.
template <typename Emit>
void Graphics::TransformClipDraw(const PolygonClipper::Vertex* in, int count, int kind, Emit emit) {
    if (count < 3) return;
    mTransformed.resize((size_t)count);
    const Rect& clip = mClipRect;
    bool anyOutside = false;
    for (int i = 0; i < count; ++i) {
        PolygonClipper::Vertex v = in[i];
        float x = mWorld.TransformX(in[i].x, in[i].y), y = mWorld.TransformY(in[i].x, in[i].y);
        v.x = x;
        v.y = y;
        mTransformed[(size_t)i] = v;
        // A vertex exactly on the edge counts as inside.
        if (x < clip.x || x > clip.x + clip.width || y < clip.y || y > clip.y + clip.height) anyOutside = true;
    }
    const PolygonClipper::Vertex* t = mTransformed.data();
    if (!anyOutside) {
        emit(t, count, kind == VertexBuffer2D::List ? RenderBackend::List : RenderBackend::Strip);
        return;
    }
    // Only the corner is truncated, not the size: a clip at 10.6 that is 20 wide cuts at 10 and
    // 30.
    const float left = std::trunc(clip.x), top = std::trunc(clip.y);
    const float right = left + clip.width, bottom = top + clip.height;
    auto outside = [&](const PolygonClipper::Vertex& v) {
        return v.x < clip.x || v.x > clip.x + clip.width || v.y < clip.y || v.y > clip.y + clip.height;
    };
    auto clipAndDraw = [&](std::initializer_list<int> idx) {
        mPolygon.clear();
        for (int i : idx) mPolygon.push_back(t[i]);
        mClipper.Clip(mPolygon, left, top, right, bottom);
        // Fewer than three corners left means nothing of the shape is visible.
        if (mPolygon.size() > 2) emit(mPolygon.data(), (int)mPolygon.size(), RenderBackend::Fan);
    };
    if (kind == VertexBuffer2D::Strip && count == 4) {
        // A quad: strip order 0 1 2 3 is the polygon 0 1 3 2.
        clipAndDraw({0, 1, 3, 2});
        return;
    }
    // Longer strips go triangle by triangle, each made of three neighbouring vertices, so 6
    // vertices give 4 triangles. Those wholly inside skip the clipper.
    if (kind == VertexBuffer2D::Strip) {
        for (int i = 0; i + 2 < count; ++i) {
            if (outside(t[i]) || outside(t[i + 1]) || outside(t[i + 2])) clipAndDraw({i, i + 1, i + 2});
            else emit(t + i, 3, RenderBackend::List);
        }
        return;
    }
    // Lists step by three; one or two vertices left over at the end are not drawn.
    for (int i = 0; i + 2 < count; i += 3) {
        if (outside(t[i]) || outside(t[i + 1]) || outside(t[i + 2])) clipAndDraw({i, i + 1, i + 2});
        else emit(t + i, 3, RenderBackend::List);
    }
}

// Converts into mInput, which DrawColored shares, so the two must not run at the same time. The
// world transform and clip in force now are the ones applied.
void Graphics::DrawTextured(const TexturedVertex* vertices, int count, int kind) {
    if (!mDeviceReady || !vertices || count < 3) return;
    mInput.resize((size_t)count);
    for (int i = 0; i < count; ++i) mInput[(size_t)i] = FromTextured(vertices[i]);
    TransformClipDraw(mInput.data(), count, kind,
                      [this](const PolygonClipper::Vertex* v, int n, int p) { mBackend->DrawTextured(v, n, p); });
}

void Graphics::DrawColored(const ColoredVertex* vertices, int count, int kind) {
    if (!mDeviceReady || !vertices || count < 3) return;
    mInput.resize((size_t)count);
    for (int i = 0; i < count; ++i) mInput[(size_t)i] = FromColored(vertices[i]);
    TransformClipDraw(mInput.data(), count, kind,
                      [this](const PolygonClipper::Vertex* v, int n, int p) { mBackend->DrawColored(v, n, p); });
}

void Graphics::DrawStrip(const ColoredVertex* vertices, int count) {
    Begin2D();
    DrawColored(vertices, count, VertexBuffer2D::Strip);
}

// A range that runs past the buffer draws nothing at all, not the part that fits. The sum is taken
// in size_t so that large values cannot overflow an int.
void Graphics::DrawVertexBuffer(const VertexBuffer2D& buffer, int count, int first) {
    Begin2D();
    if (first < 0 || count < 3) return;
    if (buffer.GetLayout() == VertexBuffer2D::Textured) {
        if ((size_t)first + (size_t)count > buffer.textured.size()) return;
        DrawTextured(&buffer.textured[(size_t)first], count, buffer.GetKind());
    } else {
        if ((size_t)first + (size_t)count > buffer.colored.size()) return;
        DrawColored(&buffer.colored[(size_t)first], count, buffer.GetKind());
    }
}

// Replaces the world transform, so a caller that goes on drawing must set its own again. A fully
// transparent colour returns before anything is changed.
void Graphics::FillRect(float x, float y, float w, float h) {
    if (!mDeviceReady || mColor.a <= 0) return;
    Begin2D();
    const uint32_t c = mColor.Packed();
    // Corners run top left, top right, bottom left, bottom right, the strip order
    // TransformClipDraw expects of a quad.
    const ColoredVertex v[4] = {{0, 0, 1, c, 0, 0}, {w, 0, 1, c, 0, 0}, {0, h, 1, c, 0, 0}, {w, h, 1, c, 0, 0}};
    // Prepares the backend for an untextured fill, so it has to come before the draw.
    mBackend->BeginFill(mColor.a);
    Matrix m;
    m.Translate(x, y);
    SetWorldTransform(m);
    DrawColored(v, 4, VertexBuffer2D::Strip);
}

void Graphics::FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    if (!mDeviceReady || mColor.a <= 0) return;
    Begin2D();
    const uint32_t c = mColor.Packed();
    const ColoredVertex v[3] = {{x1, y1, 1, c, 0, 0}, {x2, y2, 1, c, 0, 0}, {x3, y3, 1, c, 0, 0}};
    mBackend->BeginFill(mColor.a);
    // The corners are already in place, so only the origin is added. As in FillRect, the caller's
    // transform is lost.
    SetWorldTransform(Matrix());
    DrawColored(v, 3, VertexBuffer2D::Strip);
}

// Takes six floats per triangle and ignores an incomplete rest: 14 floats draw two triangles.
void Graphics::FillTriangles(const std::vector<float>& xy) {
    for (size_t i = 0; i + 5 < xy.size(); i += 6)
        FillTriangle(xy[i], xy[i + 1], xy[i + 2], xy[i + 3], xy[i + 4], xy[i + 5]);
}

// ---- Sprite runs ----

bool Graphics::BlitRuns(const Matrix& matrix, int width, int height, const std::vector<Compatibility::SpriteRun>& runs,
                        bool hasAlpha) {
    if (!mDeviceReady) return false;
    // Sets mWorld with the origin included, which is then handed to the backend. Runs do not pass
    // through TransformClipDraw, so the clip rectangle goes along too.
    SetWorldTransform(matrix);
    // Even opaque sprites need blending when the current colour is partly transparent.
    const bool blend = hasAlpha || mColor.a != 1.0f;
    return mBackend->BlitRuns(mWorld, mClipRect, width, height, runs, blend, mColor.Packed());
}
