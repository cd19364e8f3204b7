#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppGadgetHost.h"
#include "app/AppHost.h"
#include "app/AppScript.h"
#include "app/FramePacer.h"
#include "core/ObjectManager.h"
#include "crash/SystemInfo.h"
#include "gadgets/FocusNavigator.h"
#include "gadgets/GadgetManager.h"
#include "input/PadAxes.h"
#include "input/PlayerAction.h"
#include "platform/CursorSet.h"
#include "platform/EventRecord.h"
#include "platform/EventTranslator.h"
#include "platform/GamePads.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

class Gadget;
class IClock;

// Switches of the automation facility, read from the command line.
struct AppOptions {
    bool hasSeed = false;
    int32_t seed = 0;
    int exitAfterTicks = 0;  // 0: never
    std::string scriptPath;
    double speed = 1.0;  // real-time runs at this many times the normal update rate
};

// The application object: window, single-instance guard, user folder and
// settings path, the fixed-step main loop, the window event queue, the root
// gadget manager, and the start and stop of the process-wide services.
class App {
public:
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    virtual void Update();
    virtual void PostUpdate() {}
    virtual void BeginDraw();
    virtual void Draw();
    virtual void EndDraw();
    virtual void DrawUnder() {}
    virtual void DrawOver() {}
    // Start-up; args are the process arguments without the program name.
    virtual void Init(const std::vector<std::string>& args);
    virtual void SetName(const std::string& name);
    virtual void SetTitle(const std::string& title);
    virtual void SetVersion(const std::string& version);
    virtual void CreateCursors();
    // With "DX::UseCustomCursors" on, the five custom frames become the
    // window's cursors.
    void SetupCustomCursors();
    virtual void Quit();
    virtual void CreateMainWindow();
    virtual void SetCursor(int cursor);
    virtual void UpdateCursor();
    virtual void SetActive(bool active);
    virtual void LoadResources() {}
    virtual void LoadComplete() {}
    virtual void MouseMove(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseDown(int x, int y, int button);
    virtual void MouseDoubleClick(int x, int y, int button);
    virtual void MouseUp(int x, int y, int button);
    virtual void MouseWheel(int delta);
    virtual void CancelMouse();
    virtual void KeyDown(uint32_t key);
    virtual void KeyUp(uint32_t key);
    virtual void KeyChar(uint32_t ch);
    // Controller input, in the order it came (after the window procedure
    // queued it). Buttons in the controller layout's numbering.
    virtual void PadButtonEvent(PadButton button, bool down, bool fromStick = false);
    virtual void PadAxisEvent(PadAxis axis, float value);
    // A controller was plugged in (count: how many are open now).
    virtual void PadAdded(int count);
    // A controller went away; what it held is let go first.
    virtual void PadRemoved(int count);
    virtual bool OpenURL(const std::string& text);
    virtual bool FilterMessage(uint32_t window, uint32_t message, uint32_t p1, uint32_t p2);
    virtual std::string GetExtendedInfo() { return {}; }
    virtual void Restart();
    virtual void ProcessEvents();
    virtual void DispatchEvent(uint32_t window, uint32_t message, uint32_t p1, uint32_t p2);
    virtual void DebugKeys() { DebugKeysExtra(); }
    virtual void DebugKeysExtra() {}
    virtual void UpdateFraction(float) {}
    virtual void SetupPaths();

    void Run();
    void Step();
    void ResetTimer();
    void DoUpdate();
    // Draws and presents one frame. Only the main thread draws and presents,
    // so nothing locks the device (what the loader thread may touch while it
    // builds pictures is said beside Graphics' page set).
    void DrawFrame();
    void QueueEvent(uint32_t window, uint32_t message, uint32_t p1, uint32_t p2);
    std::string GetUserFolder() const { return mUserFolder; }
    std::string GetConfigPath() const { return mConfigPath; }
    void SetHoverGadget(Gadget* gadget) { mHoverGadget = gadget; }
    void ClearHoverGadget(Gadget* gadget);
    void PostButtonUp(int x, int y, int button);
    // The cancel message: CancelMouse at the next pump.
    void PostCancelMouse();
    // Re-sends the last pointer position so hover follows a changed stacking.
    void ResendMousePosition();
    std::string SystemReport();
    SystemInfo CurrentSystemInfo();
    // Hands the crash reporter the current system information and safe-mode flags.
    void PublishCrashInfo();
    void SaveScreenshotFile();
    bool CheckPointerInside();
    // The pointer lies in the drawing area (edges included); no side effects.
    bool PointerInside() const;
    // A frame drawn now would reach the screen: a device is up, frames are
    // drawn at all (not --fast), and the window can be seen.
    bool CanDrawNow() const;
    // The picture on screen is out of date: a frame follows the next update
    // (at most at the display's refresh rate). Anything that changes what is
    // drawn outside an update of an animating gadget calls it; input, window
    // messages and changes to the gadget tree do so by themselves.
    void MarkDirty() { mPacer.MarkChanged(); }
    // A fresh frame right after the next update, even when nothing changed
    // (a capture or a screenshot reads it).
    void RequestFrame() { mPacer.RequestFrame(); }
    // The next loop pass draws, before any further update: a modal loop that
    // waits to be drawn must not run updates of its own, or the game would
    // depend on how soon the frame comes.
    void DrawBeforeNextUpdate() { mDrawFirst = true; }
    // Whether the picture may change from one update to the next by itself:
    // a gadget animates, an application-level object runs, or loading goes on.
    virtual bool Animating();
    // Tests set the refresh rate; otherwise the display's is read at start and
    // whenever the window is activated or resized.
    void SetRefreshRate(int hz) { mPacer.SetRefreshRate(hz); }
    FramePacer& Pacer() { return mPacer; }
    // The same test for a pointer at a window position.
    bool PointerInsideAt(int windowX, int windowY) const;
    // Platform text input runs while the focus gadget takes typed text.
    void SyncTextInput();
    bool TextInputOn() const { return mTextInputOn; }

    // The window procedure: every translated window event passes through it.
    void WindowProc(uint32_t window, uint32_t message, uint32_t p1, uint32_t p2);
    // A system message box from any thread. The loader's boxes are shown by the
    // main thread, which serves them in every Step, even after Quit.
    int ShowSystemMessageBox(const std::string& title, const std::string& text, bool yesNo);
    void ServeMessageBoxRequests();
    // Reads --seed, --exit-after-ticks and --script.
    static AppOptions ParseOptions(const std::vector<std::string>& args);
    void SetOptions(const AppOptions& options);
    // Tests give the loop a fake clock; the default is the system clock.
    void SetClock(IClock* clock);
    IClock& Clock() { return *mClock; }
    Window& MainWindow() { return mWindow; }
    EventTranslator& Translator() { return mTranslator; }
    GamePads& Pads() { return mPads; }
    FocusNavigator& Navigator() { return mNavigator; }
    bool InCancel() const { return mInCancel; }
    bool IsMinimized() const { return mMinimized; }

    // Loader and main thread share these.
    std::atomic<bool> mLoading{false};
    std::atomic<bool> mReady{false};
    std::atomic<bool> mLoadFinished{false};
    std::atomic<int32_t> mLoadProgress{0};
    std::atomic<bool> mThrottle{false};

    // Read by the loader thread (it stops after its current step).
    std::atomic<bool> mQuit{false};
    // Read by every ObjectManager to pick its kill list.
    std::atomic<uint32_t> mUpdateCount{0};
    int32_t mDrawCount = 0;
    uint32_t mStartTime = 0;
    std::string mName = "Unnamed App";
    std::string mVersion = ".01alpha";
    std::string mCompany = "Tarvix";
    std::string mTitle = "Unnamed App";
    bool mActive = true;
    int mCurrentCursor = CursorSet::Arrow;
    std::atomic<int32_t> mNextObjectId{0};
    int32_t mInstanceId = 0;
    GadgetManager mGadgets;
    ObjectManager mObjects;
    bool mInUpdate = false;
    bool mInDraw = false;
    float mMouseX = 0, mMouseY = 0;
    float mPreviousMouseX = 0, mPreviousMouseY = 0;
    int32_t mCaptureCount = 0;
    Gadget* mCaptureGadget = nullptr;
    bool mDragFlag = false;
    Gadget* mHoverGadget = nullptr;
    Gadget* mWheelGadget = nullptr;
    Gadget* mFocusGadget = nullptr;
    int32_t mPointerCheckCountdown = 10;
    bool mRestart = false;
    bool mInToggle = false;
    uint32_t mLastDrawTime = 0;
    float mSpeed = 1.0f;
    // Runs updates back to back without sleeping or drawing; a frame is drawn
    // only when a capture asks for one.
    bool mFast = false;
    // No updates until loading is done (frames are still drawn): a level started
    // from the command line then begins on update 1 however long loading takes,
    // at any speed, so a seed gives the same game.
    bool mUpdatesWaitForLoading = false;
    bool mFrameWanted = false;
    bool mDebugKeys = true;
    bool mDebugMode = true;
    bool mCacheVersionCheck = false;
    bool mCaptionWindow = false;
    std::string mCommandLine;
    uint32_t mLastTime = 0;
    double mAccumulator = 0;
    int32_t mMsPerUpdate = 10;
    int32_t mStepsSinceDraw = 0;
    bool mDrawPending = false;
    bool mDrawFirst = false;
    std::string mUserFolder;
    std::string mConfigPath;
    std::string mWorkingFolder;
    AppOptions mOptions;
    int mCrashInfoState = -1;

protected:
    // One SDL pump pass plus our own posted messages and the notify socket.
    void PumpMessages();
    virtual void ClearCacheFolder();
    void RunScriptTick();
    void PaintNow();
    virtual void ToggleFullscreen();
    void ReleaseCapture();
    float ToLogicalX(int x) const;
    Gadget* PressTarget(int x, int y);
    float ToLogicalY(int y) const;
    void LoaderMain();
    // Keys or a pad were used: the pointer hides (and its hover goes) until
    // the mouse moves again.
    void NavigationUsed();
    void PointerUsed();
    // A menu action for the screen on top; the text field with the focus
    // keeps the keys it types with.
    void MenuAction(Gadget* layer, PlayerAction action);
    // Frames would not be seen: the window is minimised or hidden.
    bool FramesUnseen() const;
    void ReadRefreshRate();

    Window mWindow;
    CursorSet mCursors;
    EventTranslator mTranslator;
    GamePads mPads;
    PadAxes mPadAxes;
    FocusNavigator mNavigator;
    bool mPointerHidden = false;
    SingleInstance mInstance;
    AppScript mScript;
    bool mScripted = false;
    bool mMinimized = false;
    bool mWindowCapture = false;
    bool mInCancel = false;
    bool mTextInputOn = false;
    IClock* mClock;
    FramePacer mPacer;
    AppHost mHost{*this};
    AppGadgetHost mGadgetHost{*this};
    std::thread mLoader;
    std::mutex mQueueMutex;
    std::deque<EventRecord> mEventQueue;
    std::deque<EventRecord> mPosted;  // main thread only

    struct BoxRequest {
        std::string title, text;
        bool yesNo = false;
        bool done = false;
        int result = 0;
    };
    std::mutex mBoxMutex;
    std::condition_variable mBoxDone;
    std::deque<std::shared_ptr<BoxRequest>> mBoxRequests;
};

// The current application object; none between two of them.
extern App* gApp;
