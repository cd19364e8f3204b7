#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GLContext.h"

class Window;

// The drawing device: display mode and settings, the frame calls, the window's
// OpenGL context. This first version holds what the application frame needs.
class Graphics {
 public:
  Graphics();
  virtual ~Graphics();

  // Default state; run by the constructor and by every new application object.
  void SetDefaults();
  void SetLogicalSize(int width, int height);

  // Reads the display settings, creates the OpenGL context on the window, sizes,
  // places and shows the window. False when no device could be made.
  bool Initialize(Window* window);
  // Releases the device and writes the display settings.
  void Shutdown();

  void BeginFrame();
  void EndFrame();
  void Present();
  void Clear(uint32_t argb);
  void NotifyActive(bool active);

  // Switches between full screen and window (Alt+Enter, the maximise command).
  void SetFullscreen(bool fullscreen);
  // Asks for the next presented frame to be written to path as a 24-bit BMP.
  // The pixels are read from the back buffer right before it is shown.
  void SaveScreenshot(const std::string& path);
  void CopyScreenToClipboard();
  void SetCursorKind(int kind);
  void SetCursorHidden(bool hidden);

  // Drawing state the gadget tree uses while it draws.
  void SetColor(float r, float g, float b, float a);
  void PushColor();
  void PopColor();
  void SetClipRect(float x, float y, float width, float height);
  void ResetClipRect();
  void PushOrigin();
  void PopOrigin();
  struct Point {
    float x = 0, y = 0;
  };
  struct Color4 {
    float r = 1, g = 1, b = 1, a = 1;
  };
  struct ClipRect {
    float x = -9999, y = -9999, width = 19998, height = 19998;
  };
  Point mOrigin;
  Color4 mColor;
  ClipRect mClipRect;

  // Builds the bytes of a 24-bit BMP from bottom-up BGR rows padded to 4 bytes.
  static std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<uint8_t>& rows);

  int mWidth = 800;
  int mHeight = 600;
  int mColorDepth = 16;
  bool mFullscreen = false;
  bool mVSync = false;
  bool mSafeMode = false;
  bool mUseCustomCursors = false;
  bool mConfirmHardware = false;
  bool mSafeModeRecommended = true;
  bool mSafeModeRequired = true;
  int mDefaultWidth = 800;
  int mDefaultHeight = 600;
  int mDefaultColorDepth = 16;
  bool mDefaultFullscreen = false;
  int mLogicalWidth = 800;
  int mLogicalHeight = 600;
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
  int mRefreshRate = 60;
  int mFrameMilliseconds = 16;
  int mCaptionHeight = 0;
  bool mDeviceReady = false;
  bool mLost = false;
  bool mPresentFailed = false;
  bool mCursorHidden = false;
  int mCursorKind = 0;

 protected:
  void ReadSettings();
  void SaveSettings();
  void PlaceWindow();
  void WritePendingScreenshot();

  Window* mWindow = nullptr;
  GLContext mGL;
  int mWindowX = 64;
  int mWindowY = 64;
  bool mShutDown = true;
  std::vector<std::string> mScreenshotRequests;
  std::vector<Point> mOriginStack;
  std::vector<Color4> mColorStack;
};

extern Graphics gGraphics;
