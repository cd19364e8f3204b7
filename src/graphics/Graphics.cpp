#include "graphics/Graphics.h"

#include "framework/Console.h"
#include "platform/RawFile.h"
#include "platform/Window.h"

Graphics gGraphics;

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
  mCursorHidden = false;
  mCursorKind = 0;
  mShutDown = true;
  mScreenshotRequests.clear();
  mOrigin = Point{};
  mColor = Color4{};
  mClipRect = ClipRect{};
  mOriginStack.clear();
  mColorStack.clear();
  SetLogicalSize(800, 600);
}

void Graphics::SetLogicalSize(int width, int height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  mLogicalWidth = width;
  mLogicalHeight = height;
  mScaleX = static_cast<float>(mWidth) / mLogicalWidth;
  mScaleY = static_cast<float>(mHeight) / mLogicalHeight;
}

void Graphics::ReadSettings() {
  // The display settings come from the settings file once the settings store is
  // wired in; until then the defaults apply.
  mWidth = mDefaultWidth;
  mHeight = mDefaultHeight;
  mColorDepth = mDefaultColorDepth;
  mFullscreen = mDefaultFullscreen;
}

void Graphics::SaveSettings() {}

bool Graphics::Initialize(Window* window) {
  mWindow = window;
  ReadSettings();
  if (!mWindow || !mWindow->IsOpen()) return false;
  mWindow->GetPosition(mWindowX, mWindowY);
  if (!mGL.Create(*mWindow)) return false;
  mGL.SetVSync(mVSync);
  Log("OpenGL renderer: %s", mGL.Renderer().c_str());
  PlaceWindow();
  SetLogicalSize(mLogicalWidth, mLogicalHeight);
  mShutDown = false;
  mDeviceReady = true;
  mLost = false;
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
    mWindow->SetFullscreenDesktop(false);
    mWindow->SetBordered(true);
    mWindow->SetSize(mWidth, mHeight);
    mWindow->SetPosition(mWindowX, mWindowY);
    mWindow->Show();
    mCaptionHeight = mWindow->CaptionHeight();
  }
}

void Graphics::Shutdown() {
  if (mShutDown) return;
  mShutDown = true;
  mDeviceReady = false;
  mGL.Destroy();
  SaveSettings();
  mWindow = nullptr;
}

void Graphics::BeginFrame() {
  if (!mDeviceReady) return;
  if (!mGL.MakeCurrent()) {
    mLost = true;
    return;
  }
  mLost = false;
  int w = 0, h = 0;
  mWindow->GetDrawableSize(w, h);
  if (w <= 0 || h <= 0) {
    w = mWidth;
    h = mHeight;
  }
  mGL.SetupView(w, h, mLogicalWidth, mLogicalHeight);
}

void Graphics::EndFrame() {}

void Graphics::Present() {
  if (!mDeviceReady || mLost) return;
  WritePendingScreenshot();
  mGL.Swap();
}

void Graphics::Clear(uint32_t argb) {
  if (mDeviceReady) mGL.Clear(argb);
}

void Graphics::NotifyActive(bool active) {
  (void)active;
}

void Graphics::SetFullscreen(bool fullscreen) {
  if (!mDeviceReady || fullscreen == mFullscreen) return;
  if (!fullscreen) mWindow->GetPosition(mWindowX, mWindowY);
  mFullscreen = fullscreen;
  PlaceWindow();
}

void Graphics::SaveScreenshot(const std::string& path) { mScreenshotRequests.push_back(path); }

void Graphics::WritePendingScreenshot() {
  if (mScreenshotRequests.empty()) return;
  int w = 0, h = 0;
  mWindow->GetDrawableSize(w, h);
  if (w <= 0 || h <= 0) {
    w = mWidth;
    h = mHeight;
  }
  std::vector<uint8_t> rows;
  bool read = mGL.ReadBackBufferBGR(w, h, rows);
  for (const std::string& path : mScreenshotRequests) {
    if (!read || !RawFile::WriteAll(path, EncodeBmp(w, h, rows)))
      Log("Could not write screenshot: %s", path.c_str());
  }
  mScreenshotRequests.clear();
}

std::vector<uint8_t> Graphics::EncodeBmp(int width, int height, const std::vector<uint8_t>& rows) {
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t imageSize = rowBytes * static_cast<uint32_t>(height);
  const uint32_t offset = 14 + 40;
  std::vector<uint8_t> out;
  out.resize(offset, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    out[at] = v & 0xFF;
    out[at + 1] = (v >> 8) & 0xFF;
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, offset + imageSize);
  put32(10, offset);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, imageSize);
  out.resize(offset + imageSize, 0);
  const size_t copy = rows.size() < imageSize ? rows.size() : imageSize;
  for (size_t i = 0; i < copy; ++i) out[offset + i] = rows[i];
  return out;
}

void Graphics::CopyScreenToClipboard() { Log("CopyScreenToClipboard: not available yet"); }

void Graphics::SetCursorKind(int kind) { mCursorKind = kind; }

void Graphics::SetCursorHidden(bool hidden) { mCursorHidden = hidden; }

void Graphics::SetColor(float r, float g, float b, float a) { mColor = Color4{r, g, b, a}; }

void Graphics::PushColor() { mColorStack.push_back(mColor); }

void Graphics::PopColor() {
  if (mColorStack.empty()) return;
  mColor = mColorStack.back();
  mColorStack.pop_back();
}

void Graphics::SetClipRect(float x, float y, float width, float height) {
  mClipRect = ClipRect{mOrigin.x + x, mOrigin.y + y, width, height};
}

void Graphics::ResetClipRect() { mClipRect = ClipRect{}; }

void Graphics::PushOrigin() { mOriginStack.push_back(mOrigin); }

void Graphics::PopOrigin() {
  if (mOriginStack.empty()) return;
  mOrigin = mOriginStack.back();
  mOriginStack.pop_back();
}
