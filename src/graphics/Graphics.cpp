#include "graphics/Graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "graphics/BmpWriter.h"
#include "graphics/ErrorNames.h"
#include "graphics/GfxMessages.h"
#include "graphics/GraphicDevice.h"
#include "graphics/HWTester.h"
#include "graphics/Texture.h"
#include "graphics/TextureSplatter.h"
#include "graphics/TextureSurface.h"
#include "core/Console.h"
#include "platform/Host.h"
#include "core/Registry.h"
#include "core/FileHelpers.h"
#include "core/ParseXML.h"
#include "core/String.h"
#include "graphics/PngEncoder.h"
#include "platform/Beep.h"
#include "platform/DisplayInfo.h"
#include "platform/ImageClipboard.h"
#include "platform/FileSystem.h"
#include "platform/SystemMessageBox.h"
#include "platform/Window.h"

Graphics gGraphics;

namespace {

// Frames left in which the window is put back in its place again: a window
// manager that had it full screen frames it anew only after a while, and a
// place set before its frame is known lands off by the frame.
int gPlaceAgainFrames = 0;

PolygonClipper::Vertex FromTextured(const TexturedVertex& v)
{
  return PolygonClipper::Vertex{v.x, v.y, v.z, 0xFFFFFFFFu, v.u, v.v};
}

PolygonClipper::Vertex FromColored(const ColoredVertex& v)
{
  return PolygonClipper::Vertex{v.x, v.y, v.z, v.color, v.u, v.v};
}

}  // namespace

Graphics::Graphics() { SetDefaults(); }

Graphics::~Graphics() = default;

void Graphics::SetDefaults() {
  mWidth = mDefaultWidth = 800;
  mHeight = mDefaultHeight = 600;
  mColorDepth = mDefaultColorDepth = 16;
  mFullscreen = mDefaultFullscreen = false;
  mVSync = false;
  mSafeMode = false;
  mUseCustomCursors = false;
  mConfirmHardware = false;
  mSafeModeRecommended = true;
  mSafeModeRequired = true;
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
  mClipRect = Rect(-9999, -9999, 19998, 19998);
  mWorld.Identity();
  mSolidColor = false;
  mLargeTextures = false;
  mLargeOverrideDepth = 0;
  mCurrentPages = nullptr;
  mPendingMode = mPendingSafe = false;
  mSafeModeSetting = false;
  mAppQuitting = false;
  SetLogicalSize(800, 600);
}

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

std::string Graphics::SettingsPath() const {
  if (!mSettingsPath.empty()) return mSettingsPath;
  return CurrentHost().SettingsPath();
}

void Graphics::ReadSettings() {
  std::string command = CurrentHost().CommandLine();
  std::transform(command.begin(), command.end(), command.begin(), [](unsigned char c) { return (char)std::tolower(c); });
  const bool hardware = command.find("-hardware") != std::string::npos;
  const bool software = command.find("-software") != std::string::npos;
  if (hardware || software) {
    mSafeModeRecommended = mSafeModeRequired = software;
  } else {
    Compatibility::HWTester tester;
    tester.mForced = command.find("-hwtest") != std::string::npos;
    tester.Run(HardwareStorePath(), mHardwareTestFailMB, mHardwareTestWarnMB);
    mSafeModeRequired = tester.mRequired;
    mSafeModeRecommended = tester.mRecommended;
  }

  Registry settings;
  const std::string path = SettingsPath();
  if (!path.empty()) settings.Load(String(path));
  {
    bool changed = false;
    std::string description;
    const std::string store = HardwareStorePath();
    if (!store.empty() && FileExists(String(store))) {
      Registry results;
      results.Load(String(store));
      changed = results.GetBool("HWTEST::DXVersionChanged") || results.GetBool("HWTEST::CardChanged");
      description = results.GetString("HWTEST::DeviceDescription").c_str();
      results.Close();
    }
    if (!settings.Exists("DX::ColorDepth") || changed) ApplyCardTable(description);
  }
  if (!settings.Exists("DX::ScreenWidth")) settings.SetInt("DX::ScreenWidth", mDefaultWidth);
  if (!settings.Exists("DX::ScreenHeight")) settings.SetInt("DX::ScreenHeight", mDefaultHeight);
  if (!settings.Exists("DX::ColorDepth")) settings.SetInt("DX::ColorDepth", mDefaultColorDepth);
  if (!settings.Exists("DX::Fullscreen")) settings.SetBool("DX::Fullscreen", mDefaultFullscreen);
  if (!settings.Exists("DX::UseCustomCursors")) settings.SetBool("DX::UseCustomCursors", false);
  if (!settings.Exists("DX::VSync")) settings.SetBool("DX::VSync", false);
  mConfirmHardware = settings.GetBool("DX::ConfirmHardware");
  if (!hardware && !software && !settings.Exists("DX::SafeMode"))
    settings.SetBool("DX::SafeMode", mSafeModeRequired || mSafeModeRecommended);

  mWidth = settings.GetInt("DX::ScreenWidth");
  mHeight = settings.GetInt("DX::ScreenHeight");
  mColorDepth = settings.GetInt("DX::ColorDepth");
  mFullscreen = settings.GetBool("DX::Fullscreen");
  mSafeMode = settings.GetBool("DX::SafeMode");
  mVSync = settings.GetBool("DX::VSync");
  mUseCustomCursors = settings.GetBool("DX::UseCustomCursors");
  // Sizes no renderer can make read as unset; only 16 and 32 bits exist.
  if (mWidth <= 0 || mHeight <= 0 || mWidth > 16384 || mHeight > 16384 || mColorDepth == 0) {
    mWidth = 800;
    mHeight = 600;
    mColorDepth = 16;
    mFullscreen = true;
    mSafeMode = false;
  }
  if (mColorDepth != 16 && mColorDepth != 32) mColorDepth = 16;
  if (mSafeModeRequired) mSafeMode = true;
  mSafeModeSetting = mSafeMode;
  // A test switch: 16-bit safe mode draws in 5-5-5 instead of 5-6-5 (read only when present).
  mWant555 = settings.Exists("DX::SafeModeFormat") && settings.GetString("DX::SafeModeFormat") == String("555");
  if (!path.empty()) settings.Close();
}

void Graphics::SaveSettings() {
  if (mPendingMode) {
    mSafeModeSetting = mPendingSafe;
    mWidth = mPendingWidth;
    mHeight = mPendingHeight;
    mPendingMode = false;
  }
  const std::string path = SettingsPath();
  if (path.empty()) return;
  Registry settings;
  settings.Load(String(path));
  settings.SetInt("DX::ScreenWidth", mWidth);
  settings.SetInt("DX::ScreenHeight", mHeight);
  settings.SetInt("DX::ColorDepth", mColorDepth);
  settings.SetBool("DX::Fullscreen", mFullscreen);
  settings.SetBool("DX::VSync", mVSync);
  settings.SetBool("DX::UseCustomCursors", mUseCustomCursors);
  if (mConfirmHardware && !mSafeModeSetting && mSafeModeRecommended) {
    int answer = CurrentHost().MessageBox(
        "Hardware Acceleration Confirmation",
        "Hardware Acceleration was switched on during your last session.\r\nIf this resulted in slower "
        "performance, or graphical errors, it should be switched off.\r\nWould you like to keep Hardware "
        "Acceleration switched on?",
        true);
    if (answer != SystemMessageBox::Yes) mSafeModeSetting = true;
    settings.SetBool("DX::ConfirmHardware", false);
  }
  settings.SetBool("DX::SafeMode", mSafeModeSetting);
  settings.Close();
}

void Graphics::ReadLimits() {
  int maxSize = mRenderer.MaxTextureSize();
  mMinTextureWidth = mMinTextureHeight = 1;
  if (maxSize <= 0) {
    mMinTextureWidth = mMinTextureHeight = 2;
    maxSize = 256;
  }
  if (maxSize < 256) maxSize = 256;
  mMaxTextureWidth = mMaxTextureHeight = maxSize;
  // GL has no aspect limit of its own.
  mMaxTextureAspect = maxSize;
}

bool Graphics::Initialize(Window* window) {
  mWindow = window;
  // The desktop first: the card table's default size must be one it can show.
  DisplayInfo::Desktop(mDesktopWidth, mDesktopHeight, mDesktopDepth);
  ReadSettings();
  if (!mWindow || !mWindow->IsOpen()) return false;
  mWindow->GetPosition(mWindowX, mWindowY);
  if (!mSafeMode && !InitializeHardware()) {
    // No usable OpenGL device: draw in software instead.
    Log("No hardware 3D device; switching to safe mode");
    mSafeMode = mSafeModeRequired = true;
  }
  if (mSafeMode && !InitializeSoftware()) return false;
  mLargeTextures = mSafeMode || (mMaxTextureWidth >= 2048 && mMaxTextureHeight >= 2048 && GetVideoMemoryMB() > 19);
  PlaceWindow();
  SetLogicalSize(mLogicalWidth, mLogicalHeight);
  ResetDrawState();
  int rate = DisplayInfo::RefreshRate();
  mRefreshRate = rate <= 0 ? 60 : std::clamp(rate, 60, 100);
  mFrameMilliseconds = 1000 / mRefreshRate;
  mShutDown = false;
  mDeviceReady = true;
  mLost = false;
  return true;
}

bool Graphics::InitializeHardware() {
  FitWindowedSize();
  // Some drivers (offscreen) keep the OpenGL surface at the window's first
  // size, so the window is made again at the display size first; a window made
  // for safe mode has no OpenGL visual and is made again too.
  int w = 0, h = 0;
  mWindow->GetSize(w, h);
  if ((w != mWidth || h != mHeight || !mWindow->IsOpenGL()) && !mWindow->Recreate(mWidth, mHeight, true)) return false;
  if (!mGL.Create(*mWindow, mColorDepth)) return false;
  mGL.SetVSync(mVSync);
  if (!mRenderer.Init()) {
    Log("Error[OpenGL 2.1]: no hardware 3D device (%s)", mGL.Renderer().c_str());
    mGL.Destroy();
    return false;
  }
  TextureSurface::SetRenderer(&mRenderer);
  Log("OpenGL renderer: %s", mGL.Renderer().c_str());
  mDisplayLibrary = mGL.Version() + " | " + mGL.Renderer();
  ReadLimits();
  mVideoMemoryMB = mRenderer.VideoMemoryMB();
  if (mVideoMemoryMB <= 0) {
    mVideoMemoryMB = 256;
    Log("Video memory unknown; assuming %d MB", mVideoMemoryMB);
  }
  return true;
}

bool Graphics::InitializeSoftware() {
  // The software renderer always draws 640 x 480; the logical space is scaled to it.
  mWidth = Compatibility::SWHelper::kWidth;
  mHeight = Compatibility::SWHelper::kHeight;
  FitWindowedSize();
  mWidth = Compatibility::SWHelper::kWidth;
  mHeight = Compatibility::SWHelper::kHeight;
  if (mGL.IsValid()) {
    if (mGL.MakeCurrent()) mRenderer.Shutdown();
    mGL.Destroy();
  }
  TextureSurface::SetRenderer(nullptr);
  mDisplayLibrary.clear();
  // The window surface cannot be used on an OpenGL window.
  int w = 0, h = 0;
  mWindow->GetSize(w, h);
  if ((mWindow->IsOpenGL() || w != mWidth || h != mHeight) && !mWindow->Recreate(mWidth, mHeight, false)) return false;
  const auto format = Compatibility::SWHelper::FormatFor(mColorDepth, mWant555);
  mSoftware.Init(format);
  const auto presentFormat = format == Compatibility::SWHelper::RGB565   ? SoftwarePresenter::RGB565
                             : format == Compatibility::SWHelper::RGB555 ? SoftwarePresenter::RGB555
                                                                         : SoftwarePresenter::ARGB8888;
  if (!mPresenter.Init(mSoftware.Pixels(), mSoftware.kWidth, mSoftware.kHeight, mSoftware.Pitch(), presentFormat)) {
    Log("Error[SDL_CreateRGBSurfaceWithFormatFrom]: the software surface could not be made");
    return false;
  }
  mMinTextureWidth = mMinTextureHeight = 1;
  mMaxTextureWidth = mMaxTextureHeight = 32767;
  mMaxTextureAspect = 2048;
  mVideoMemoryMB = 0;
  Log("Safe mode: software renderer, %d-bit", mColorDepth);
  return true;
}

void Graphics::PlaceWindow() {
  if (!mWindow) return;
  if (mFullscreen) {
    mWindow->SetBordered(false);
    mWindow->SetSize(mWidth, mHeight);
    mWindow->SetPosition(0, 0);
    mWindow->Show();
    mWindow->SetFullscreenDesktop(true);
  } else {
    const bool managed = mWindow->SetFullscreenDesktop(false);
    mWindow->SetBordered(true);
    mWindow->SetSize(mWidth, mHeight);
    mWindow->SetPosition(mWindowX, mWindowY);
    gPlaceAgainFrames = managed ? 60 : 0;
    mWindow->Show();
    mCaptionHeight = mWindow->CaptionHeight();
  }
}

void Graphics::Shutdown() {
  if (mShutDown) return;
  mShutDown = true;
  mDeviceReady = false;
  {
    std::vector<GraphicDevice*> devices;
    {
      std::lock_guard<std::mutex> hold(mRegistryLock);
      devices = mRegistry;
      for (GraphicDevice* d : mRegistry) d->mRegistered = false;
      mRegistry.clear();
    }
    for (GraphicDevice* d : devices) d->Release();
  }
  mCurrentPages = nullptr;
  if (mGL.IsValid() && mGL.MakeCurrent()) mRenderer.Shutdown();
  TextureSurface::SetRenderer(nullptr);
  mGL.Destroy();
  mPresenter.Release();
  SaveSettings();
  mWindow = nullptr;
}

void Graphics::Register(GraphicDevice* device) {
  std::lock_guard<std::mutex> hold(mRegistryLock);
  if (device->mRegistered) return;
  device->mRegistered = true;
  mRegistry.push_back(device);
}

void Graphics::Unregister(GraphicDevice* device) {
  std::lock_guard<std::mutex> hold(mRegistryLock);
  mRegistry.erase(std::remove(mRegistry.begin(), mRegistry.end(), device), mRegistry.end());
  device->mRegistered = false;
}

void Graphics::Restore() {
  if (!mDeviceReady || mPresentFailed || IsQuitting()) return;
  if (mSafeMode) {
    // Plain memory is never lost.
    ResetDrawState();
    mLost = false;
    return;
  }
  if (!mGL.MakeCurrent()) return;
  // GL keeps its objects across activation changes; the surfaces check the
  // context generation and only a new context makes them upload again.
  std::vector<GraphicDevice*> devices;
  {
    std::lock_guard<std::mutex> hold(mRegistryLock);
    devices = mRegistry;
  }
  for (GraphicDevice* d : devices) d->Recover();
  ResetDrawState();
  mLost = false;
}

void Graphics::ResetDrawState() {
  mColor = mBaseColor = Color(1, 1, 1, 1);
  mSolidColor = false;
  mWorld.Identity();
  if (mSafeMode) {
    mSoftware.SetColor(0xFFFFFFFFu);
    mSoftware.SetTexture(nullptr, 0, 0, false);
    return;
  }
  mRenderer.ResetState();
}

void Graphics::BeginFrame() {
  mTextureSwitches = 0;
  mRenderer.ResetCounters();
  if (!mDeviceReady) return;
  if (mLost) {
    Restore();
    if (mLost) return;
  }
  if (mSafeMode) {
    mSoftware.SetTransform(mSafeScaleX, mSafeScaleY);
    mSoftware.BeginFrame();
    mSolidColor = false;
    ResetClipRect();
    return;
  }
  if (!mGL.MakeCurrent()) {
    mLost = true;
    return;
  }
  bool offscreen = mFullscreen || mForceOffscreen;
  if (!mRenderer.BeginTarget(mWidth, mHeight, mLogicalWidth, mLogicalHeight, offscreen)) {
    mLost = true;
    return;
  }
  mRenderer.ResetState();
  mSolidColor = false;
  ResetClipRect();
}

void Graphics::EndFrame() {
  if (mDeviceReady && mSafeMode && !mLost) mSoftware.EndFrame();
}

void Graphics::Present() {
  if (!mDeviceReady) return;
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
  if (mSafeMode) {
    mSoftware.BlackFrame();
    ServeScreenRequests();
    if (mWindow && !mPresenter.Present(*mWindow, mFullscreen)) {
      static std::atomic<bool> told{false};
      if (!told.exchange(true)) Log("Error[SDL_UpdateWindowSurface]: the frame could not be shown");
    }
    mPresenting = false;
    return;
  }
  ServeScreenRequests();
  int w = 0, h = 0;
  if (mWindow) mWindow->GetDrawableSize(w, h);
  if (w <= 0 || h <= 0) {
    w = mWidth;
    h = mHeight;
  }
  mRenderer.ShowTarget(w, h);
  mGL.Swap();
  // Keep the device from running frames ahead of the program.
  mRenderer.Finish();
  mPresenting = false;
}

void Graphics::Clear(uint32_t argb) {
  if (!mDeviceReady) return;
  if (mSafeMode) mSoftware.Clear((uint8_t)(argb >> 16), (uint8_t)(argb >> 8), (uint8_t)argb);
  else mRenderer.Clear(argb);
}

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
  ++mInModeChange;
  // The window's place is taken while it is still a window, to put it back there.
  if (fullscreen && !mFullscreen && mWindow) mWindow->GetPosition(mWindowX, mWindowY);
  mFullscreen = fullscreen;
  mForceRecreate = false;
  PlaceWindow();
  --mInModeChange;
  Restore();
}

void Graphics::ChangeMode(int width, int height, bool fullscreen) {
  if (!mDeviceReady || mInModeChange > 0 || width <= 0 || height <= 0) return;
  if (width == mWidth && height == mHeight && fullscreen == mFullscreen && !mForceRecreate) return;
  ++mInModeChange;
  if (fullscreen && !mFullscreen && mWindow) mWindow->GetPosition(mWindowX, mWindowY);
  // The software renderer's back buffer is always 640 x 480.
  mWidth = mSafeMode ? Compatibility::SWHelper::kWidth : width;
  mHeight = mSafeMode ? Compatibility::SWHelper::kHeight : height;
  mFullscreen = fullscreen;
  mForceRecreate = false;
  SetLogicalSize(mLogicalWidth, mLogicalHeight);
  PlaceWindow();
  --mInModeChange;
  Restore();
}

void Graphics::RequestModeOnRestart(bool safeMode, int width, int height) {
  mPendingMode = true;
  mPendingSafe = safeMode;
  mPendingWidth = width;
  mPendingHeight = height;
}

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

void Graphics::FitWindowedSize() {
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

bool Graphics::WindowToLogical(int x, int y, float& lx, float& ly) const {
  int dw = 0, dh = 0;
  if (mTestDrawableWidth > 0 && mTestDrawableHeight > 0) {
    dw = mTestDrawableWidth;
    dh = mTestDrawableHeight;
  } else if (mWindow) {
    mWindow->GetDrawableSize(dw, dh);
  }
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

int Graphics::GetVideoMemoryMB() const {
  long long bytes = (long long)mVideoMemoryMB * (1 << 20) + (long long)mDesktopWidth * mDesktopHeight * (mDesktopDepth / 8);
  return (int)(bytes >> 20);
}

void Graphics::SaveScreenshot(const std::string& path) { mScreenshotRequests.push_back(path); }

void Graphics::CopyScreenToClipboard() { mClipboardRequest = true; }

void Graphics::SetClipboardSink(std::function<void(const std::vector<uint8_t>&)> sink) {
  mClipboardSink = std::move(sink);
}

bool Graphics::ReadFrame(std::vector<uint8_t>& bgra) {
  if (!mDeviceReady) return false;
  if (mSafeMode) {
    mSoftware.ReadBottomUp(bgra);
    return true;
  }
  return mRenderer.ReadPixels(mWidth, mHeight, bgra);
}

void Graphics::ServeScreenRequests() {
  if (mScreenshotRequests.empty() && !mClipboardRequest) return;
  // After the swap the back buffer is undefined, so read it now.
  std::vector<uint8_t> pixels;
  bool read = ReadFrame(pixels);
  std::vector<uint8_t> bmp;
  if (read) bmp = BmpWriter::FromBottomUp(mWidth, mHeight, pixels.data());
  for (const std::string& path : mScreenshotRequests) {
    if (!read || !WriteFileInPlace(path, bmp)) Log("Could not write screenshot: %s", path.c_str());
  }
  mScreenshotRequests.clear();
  if (mClipboardRequest) {
    mClipboardRequest = false;
    if (read && mClipboardSink) {
      mClipboardSink(bmp);
    } else if (!read || !ImageClipboard::SetImage(PngEncoder::FromBottomUp(mWidth, mHeight, pixels.data()), bmp)) {
      Log("clipboard image not supported");
      Beep::Play();
    }
  }
}

std::vector<uint8_t> Graphics::EncodeBmp(int width, int height, const std::vector<uint8_t>& rows) {
  if (width <= 0 || height <= 0) return {};
  const uint32_t stride = BmpWriter::RowStride(width);
  std::vector<uint8_t> bgra((size_t)width * height * 4, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t s = (size_t)y * stride + (size_t)x * 3;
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
  static std::atomic<bool> told{false};
  if (!told.exchange(true)) Log("DrawDebugText is not drawn by this renderer: %s", text.c_str());
}

void Graphics::RecordCrashSafeMode() {
  if (!mConfirmHardware || mSafeMode || !mSafeModeRecommended) return;
  const std::string path = SettingsPath();
  if (path.empty()) return;
  Registry settings;
  settings.Load(String(path));
  settings.SetBool("DX::SafeMode", true);
  settings.Close();
}

// ---- Drawing state ----

void Graphics::SetColor(float r, float g, float b, float a) { mColor = mBaseColor = Color(r, g, b, a); }

void Graphics::SetColor(int named) {
  static const float table[9][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
                                    {0, 1, 1}, {1, 0.5f, 0}, {1, 1, 1}, {0, 0, 0}};
  if (named < 0 || named > 8) return;
  SetColor(table[named][0], table[named][1], table[named][2], 1);
}

void Graphics::PushColor() { mColorStack.push_back(mColor); }

void Graphics::PopColor() {
  if (mColorStack.empty()) return;
  mColor = mColorStack.back();
  mColorStack.pop_back();
}

void Graphics::SetClipRect(float x, float y, float width, float height) {
  mClipRect = Rect(mOrigin.x + x, mOrigin.y + y, width, height);
}

void Graphics::ResetClipRect() { mClipRect = Rect(-9999, -9999, 19998, 19998); }

void Graphics::PushClipRect() { mClipStack.push_back(mClipRect); }

void Graphics::PopClipRect() {
  if (mClipStack.empty()) return;
  Rect r = mClipStack.back();
  mClipStack.pop_back();
  SetClipRect(std::trunc(r.x - mOrigin.x), std::trunc(r.y - mOrigin.y), std::trunc(r.width), std::trunc(r.height));
}

void Graphics::PushOrigin() { mOriginStack.push_back(mOrigin); }

void Graphics::PopOrigin() {
  if (mOriginStack.empty()) return;
  mOrigin = mOriginStack.back();
  mOriginStack.pop_back();
}

void Graphics::SetSolidColor(bool on) {
  // The software renderer has no such mode.
  if (mSafeMode) return;
  mSolidColor = on;
}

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
  GfxMessages::Log("CreateTexture Error: %s", ErrorName(0x8007000Eu).c_str());
  return nullptr;
}

void Graphics::TextureSizeFor(int width, int height, int& outWidth, int& outHeight) const {
  auto pow2 = [](int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
  };
  outWidth = pow2(width);
  outHeight = pow2(height);
  int aspect = mMaxTextureAspect < 1 ? 1 : mMaxTextureAspect;
  while (outWidth > (long long)aspect * outHeight) outHeight *= 2;
  while (outHeight > (long long)aspect * outWidth) outWidth *= 2;
}

TextureLimits Graphics::Limits() const {
  TextureLimits l;
  if (mSafeMode) {
    l.minWidth = l.minHeight = 1;
    l.maxWidth = l.maxHeight = 32767;
    l.maxAspect = 2048;
    return l;
  }
  l.minWidth = mMinTextureWidth;
  l.minHeight = mMinTextureHeight;
  l.maxWidth = mMaxTextureWidth;
  l.maxHeight = mMaxTextureHeight;
  l.maxAspect = mMaxTextureAspect < 1 ? 1 : mMaxTextureAspect;
  return l;
}

// ---- Drawing ----

void Graphics::Begin2D() {
  // The fixed 2-D states are set once per frame in BeginFrame; nothing is cached across draws here.
}

bool Graphics::BindSurface(Texture* texture) {
  const std::shared_ptr<TextureSurface>& surface = texture ? texture->Surface() : nullptr;
  if (!surface) {
    mRenderer.BindTexture(0);
    return false;
  }
  int error = 0;
  unsigned name = surface->Bind(mRenderer, error);
  if (!name) {
    if (error < 0) {   // given up earlier; already logged
      mRenderer.BindTexture(0);
      return false;
    }
    if (error == GLRenderer::OutOfMemory && !mSafeModeRecommended) {
      // The device ran out of memory: the next start should use safe mode.
      mSafeModeRecommended = mSafeModeRequired = true;
      if (const std::string storePath = HardwareStorePath(); !storePath.empty()) {
        Registry store;
        store.Load(String(storePath));
        store.SetBool("HWTEST::SafeModeRequired", true);
        store.SetBool("HWTEST::SafeModeRecommended", true);
        store.Close();
      }
    }
    const std::string glError = mRenderer.TakeError();
    GfxMessages::Log("Error[glTexImage2D]: %s", error == GLRenderer::OutOfMemory ? "GL_OUT_OF_MEMORY"
                                                 : glError.empty() ? "GL error" : glError.c_str());
    // A device that cannot hold the game's textures is not fit to play on: the
    // second refusal restarts the game in safe mode.
    if (++mTextureFailures >= 2 && !mSafeMode && !CurrentHost().QuitRequested()) {
      RequestModeOnRestart(true, mWidth, mHeight);
      CurrentHost().RequestRestart();
    }
    mRenderer.BindTexture(0);
    return false;
  }
  int before = mRenderer.TextureSwitches();
  mRenderer.BindTexture(name);
  mTextureSwitches += mRenderer.TextureSwitches() - before;
  mRenderer.SetAddressMode(name, texture->mAddressMode);
  return true;
}

void Graphics::ApplyShader(const Shader& shader) {
  if (!mDeviceReady) return;
  const Color& c = mColor;
  if (mSafeMode) {
    float alpha = shader.color.a * c.a;
    float r = shader.secondColor.r * c.r, g = shader.secondColor.g * c.g, b = shader.secondColor.b * c.b;
    const std::shared_ptr<TextureSurface> surface = shader.texture ? shader.texture->Surface() : nullptr;
    mSoftwareTextured = shader.texture != nullptr;
    if (surface) {
      mSoftware.SetTexture(surface->Data(), surface->Width(), surface->Height(), shader.texture->mHasAlpha);
    } else {
      mSoftware.SetTexture(nullptr, 0, 0, false);
      if (shader.texture) alpha = 0;   // no pixels to draw with
      r = shader.color.r * c.r;
      g = shader.color.g * c.g;
      b = shader.color.b * c.b;
    }
    mSoftware.SetColor(Color(r, g, b, alpha).Packed());
    return;
  }
  float alpha = shader.color.a * c.a;
  float r = shader.secondColor.r * c.r, g = shader.secondColor.g * c.g, b = shader.secondColor.b * c.b;
  if (shader.texture) {
    bool bound = BindSurface(shader.texture);
    bool blend = shader.texture->mHasAlpha || shader.needsBlending || c.a != 1.0f;
    mRenderer.SetBlend(blend);
    mRenderer.SetSolidColor(bound && mSolidColor);
    if (!bound) {
      // No pixels to draw with: draw nothing rather than a white box.
      alpha = 0;
      mRenderer.SetBlend(true);
    }
  } else {
    mRenderer.BindTexture(0);
    mRenderer.SetBlend(shader.needsBlending || c.a != 1.0f);
    r = shader.color.r * c.r;
    g = shader.color.g * c.g;
    b = shader.color.b * c.b;
  }
  mRenderer.SetColor(r, g, b, alpha);
}

void Graphics::SetWorldTransform(const Matrix& matrix) {
  mWorld = matrix;
  mWorld.Translate(mOrigin.x, mOrigin.y, 0);
}

void Graphics::DrawSoftware(const PolygonClipper::Vertex* v, int count, int primitive, bool textured) {
  // Textured vertices without a texture fill with the drawing colour, as on the hardware path.
  const bool untexturedQuad = textured && !mSoftwareTextured;
  if (untexturedQuad) textured = false;
  else if (textured && (mSoftware.ModeFor(true, false) & Compatibility::SWHelper::Textured) == 0) return;
  mSoftwareOut.resize((size_t)count);
  const uint32_t fill = mSoftware.GetColor();
  for (int i = 0; i < count; ++i)
    mSoftwareOut[(size_t)i] = {v[i].x, v[i].y, untexturedQuad ? fill : v[i].color, v[i].u, v[i].v};
  // Filled shapes carry the drawing colour in their vertices already.
  mSoftware.Draw(mSoftwareOut.data(), count, primitive, mSoftware.ModeFor(textured, !textured));
}

void Graphics::EmitTextured(const PolygonClipper::Vertex* v, int count, int primitive) {
  if (mSafeMode) {
    DrawSoftware(v, count, primitive, true);
    return;
  }
  mTexturedOut.resize((size_t)count * 5);
  for (int i = 0; i < count; ++i) {
    float* o = &mTexturedOut[(size_t)i * 5];
    o[0] = v[i].x;
    o[1] = v[i].y;
    o[2] = v[i].z;
    o[3] = v[i].u;
    o[4] = v[i].v;
  }
  mRenderer.DrawTextured(mTexturedOut.data(), count, primitive);
}

void Graphics::EmitColored(const PolygonClipper::Vertex* v, int count, int primitive) {
  if (mSafeMode) {
    DrawSoftware(v, count, primitive, false);
    return;
  }
  mColoredOut.resize((size_t)count);
  for (int i = 0; i < count; ++i) mColoredOut[(size_t)i] = ColoredVertex{v[i].x, v[i].y, v[i].z, v[i].color, v[i].u, v[i].v};
  mRenderer.DrawColored(mColoredOut.data(), count, primitive);
}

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
    if (x < clip.x || x > clip.x + clip.width || y < clip.y || y > clip.y + clip.height) anyOutside = true;
  }
  const PolygonClipper::Vertex* t = mTransformed.data();
  if (!anyOutside) {
    emit(t, count, kind == VertexBuffer2D::List ? GLRenderer::List : GLRenderer::Strip);
    return;
  }
  const float left = std::trunc(clip.x), top = std::trunc(clip.y);
  const float right = left + clip.width, bottom = top + clip.height;
  auto outside = [&](const PolygonClipper::Vertex& v) {
    return v.x < clip.x || v.x > clip.x + clip.width || v.y < clip.y || v.y > clip.y + clip.height;
  };
  auto clipAndDraw = [&](std::initializer_list<int> idx) {
    mPolygon.clear();
    for (int i : idx) mPolygon.push_back(t[i]);
    mClipper.Clip(mPolygon, left, top, right, bottom);
    if (mPolygon.size() > 2) emit(mPolygon.data(), (int)mPolygon.size(), GLRenderer::Fan);
  };
  if (kind == VertexBuffer2D::Strip && count == 4) {
    // A quad: strip order 0 1 2 3 is the polygon 0 1 3 2.
    clipAndDraw({0, 1, 3, 2});
    return;
  }
  if (kind == VertexBuffer2D::Strip) {
    for (int i = 0; i + 2 < count; ++i) {
      if (outside(t[i]) || outside(t[i + 1]) || outside(t[i + 2])) clipAndDraw({i, i + 1, i + 2});
      else emit(t + i, 3, GLRenderer::List);
    }
    return;
  }
  for (int i = 0; i + 2 < count; i += 3) {
    if (outside(t[i]) || outside(t[i + 1]) || outside(t[i + 2])) clipAndDraw({i, i + 1, i + 2});
    else emit(t + i, 3, GLRenderer::List);
  }
}

void Graphics::DrawTextured(const TexturedVertex* vertices, int count, int kind) {
  if (!mDeviceReady || !vertices || count < 3) return;
  mInput.resize((size_t)count);
  for (int i = 0; i < count; ++i) mInput[(size_t)i] = FromTextured(vertices[i]);
  TransformClipDraw(mInput.data(), count, kind,
                    [this](const PolygonClipper::Vertex* v, int n, int p) { EmitTextured(v, n, p); });
}

void Graphics::DrawColored(const ColoredVertex* vertices, int count, int kind) {
  if (!mDeviceReady || !vertices || count < 3) return;
  mInput.resize((size_t)count);
  for (int i = 0; i < count; ++i) mInput[(size_t)i] = FromColored(vertices[i]);
  TransformClipDraw(mInput.data(), count, kind,
                    [this](const PolygonClipper::Vertex* v, int n, int p) { EmitColored(v, n, p); });
}

void Graphics::DrawStrip(const ColoredVertex* vertices, int count) {
  Begin2D();
  DrawColored(vertices, count, VertexBuffer2D::Strip);
}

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

void Graphics::FillRect(float x, float y, float w, float h) {
  if (!mDeviceReady || mColor.a <= 0) return;
  Begin2D();
  const uint32_t c = mColor.Packed();
  const ColoredVertex v[4] = {{0, 0, 1, c, 0, 0}, {w, 0, 1, c, 0, 0}, {0, h, 1, c, 0, 0}, {w, h, 1, c, 0, 0}};
  if (!mSafeMode) {
    mRenderer.BindTexture(0);
    mRenderer.SetBlend(mColor.a != 1.0f);
  }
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
  if (!mSafeMode) {
    mRenderer.BindTexture(0);
    mRenderer.SetBlend(mColor.a != 1.0f);
  }
  SetWorldTransform(Matrix());
  DrawColored(v, 3, VertexBuffer2D::Strip);
}

void Graphics::FillTriangles(const std::vector<float>& xy) {
  for (size_t i = 0; i + 5 < xy.size(); i += 6) FillTriangle(xy[i], xy[i + 1], xy[i + 2], xy[i + 3], xy[i + 4], xy[i + 5]);
}

// ---- Safe mode ----

std::string Graphics::HardwareStorePath() const {
  const std::string userFolder = CurrentHost().UserFolder();
  if (userFolder.empty()) return std::string();
  return userFolder + "\\HardwareTestResults\\Hardware.registry";
}

bool Graphics::RunBlitterAllowed() const {
  // Only plain translations keep the sprite's pixels one to one.
  return mSafeMode && mWorld.m[0][0] == 1.0f && mWorld.m[1][1] == 1.0f && mWorld.m[0][1] == 0.0f &&
         mWorld.m[1][0] == 0.0f;
}

bool Graphics::BlitRuns(const Matrix& matrix, int width, int height,
                        const std::vector<Compatibility::SpriteRun>& runs, bool hasAlpha) {
  if (!mSafeMode || !mDeviceReady) return false;
  SetWorldTransform(matrix);
  if (!RunBlitterAllowed()) return false;
  const float sx = mSafeScaleX, sy = mSafeScaleY;
  const int x = (int)std::floor((mWorld.m[3][0] - (float)(width / 2)) * sx + 0.5f);
  const int y = (int)std::floor((mWorld.m[3][1] - (float)(height / 2)) * sy + 0.5f);
  // The clip rectangle in surface pixels, with the same whole-number edges as polygon clipping.
  const float left = std::trunc(mClipRect.x), top = std::trunc(mClipRect.y);
  const float cx0 = std::max(-1.0f, left * sx), cy0 = std::max(-1.0f, top * sy);
  const float cx1 = std::min(10000.0f, (left + mClipRect.width) * sx);
  const float cy1 = std::min(10000.0f, (top + mClipRect.height) * sy);
  mSoftware.SetClip((int)std::ceil(cx0 - 0.5f), (int)std::ceil(cy0 - 0.5f), (int)std::ceil(cx1 - 0.5f),
                    (int)std::ceil(cy1 - 0.5f));
  const bool blend = hasAlpha || mColor.a != 1.0f;
  mSoftware.BlitRuns(x, y, runs, blend, mColor.Packed());
  mSoftware.ResetClip();
  return true;
}

void Graphics::ApplyCardTable(const std::string& rawDescription) {
  // The adapter's name without trailing spaces and control characters.
  std::string description = rawDescription;
  while (!description.empty() && (unsigned char)description.back() <= ' ') description.pop_back();
  if (description.empty()) return;
  std::string dxVersion;
  const std::string store = HardwareStorePath();
  if (!store.empty() && FileExists(String(store))) {
    Registry results;
    results.Load(String(store));
    dxVersion = results.GetString("HWTEST::DXVersion").c_str();
    results.Close();
  }
  ParseXML cards;
  cards.Open(String("data\\devices.xml"));
  for (ParseXMLTag card = cards.ReadTag(); !card.atEnd; card = cards.ReadTag()) {
    if (!(card.name == String("CARD")) || card.CountAttributes() < 1) continue;
    ParseXMLTag name = card.GetAttribute(0);
    if (!(name.name == String("name")) || std::string(name.content.c_str()) != description) continue;
    ParseXML items;
    items.SetText(card.content.c_str());
    for (ParseXMLTag item = items.ReadTag(); !item.atEnd; item = items.ReadTag()) {
      const std::string key = item.name.c_str();
      const std::string value = item.content.c_str();
      if (key == "DEFAULTCOLORDEPTH") {
        int depth = std::atoi(value.c_str());
        mDefaultColorDepth = depth == 16 || depth == 32 ? depth : 16;
      } else if (key == "DEFAULTRESOLUTION") {
        int w = 0, h = 0;
        if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && IsModeSupported(w, h)) {
          mDefaultWidth = w;
          mDefaultHeight = h;
        }
      } else if (key == "DEFAULTFULLSCREEN") {
        mDefaultFullscreen = String(value).IsTrue();
      } else if (key == "FORCESAFEMODE") {
        if (!String(value).IsTrue()) continue;
        bool applies = true;
        for (int i = 0; i < item.CountAttributes(); ++i) {
          ParseXMLTag attribute = item.GetAttribute(i);
          if (attribute.name == String("dxversion")) applies = std::string(attribute.content.c_str()) == dxVersion;
        }
        if (applies) mSafeModeRequired = mSafeModeRecommended = true;
      }
    }
  }
}
