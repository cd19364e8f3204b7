#include "app/App.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/Audio.h"
#include "core/Console.h"
#include "core/FileHelpers.h"
#include "core/Random.h"
#include "core/String.h"
#include "crash/CrashCatcher.h"
#include "gadgets/EditBox.h"
#include "gadgets/Gadget.h"
#include "graphics/CursorPicture.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/TextureSplatter.h"
#include "graphics/TextureSurface.h"
#include "input/ActionMap.h"
#include "input/InputManager.h"
#include "input/Keyboard.h"
#include "input/MouseButton.h"
#include "platform/Beep.h"
#include "platform/CrashHandler.h"
#include "platform/Diagnostics.h"
#include "platform/DisplayInfo.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/OSFunctions.h"
#include "platform/Platform.h"
#include "platform/SdlAudioDevice.h"
#include "platform/Shell.h"
#include "platform/Signals.h"
#include "platform/SteadyClock.h"
#include "platform/SyntheticInput.h"
#include "platform/SystemMessageBox.h"
#include "platform/Threads.h"
#include "platform/UserFolder.h"
#include "platform/UserFolderMove.h"
#include "platform/WindowMessages.h"

namespace Msg = WindowMessages;

App* gApp = nullptr;

namespace {
// Pointer positions given to gadgets are whole logical pixels, cut towards zero.
int Whole(float v) { return static_cast<int>(v); }

// The display state the crash report describes, as one number.
int DisplayState() {
    return (gGraphics.mFullscreen ? 1 : 0) ^ (gGraphics.mSafeMode ? 2 : 0) ^ (gGraphics.mWidth << 2) ^
           (gGraphics.mHeight << 16) ^ (gGraphics.mColorDepth << 26) ^ (gGraphics.mDeviceReady ? 1 << 30 : 0);
}

bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high) return false;
    value = v;
    return true;
}
}  // namespace

App::App() : mClock(&SteadyClock::Instance()) {
    gApp = this;
    // The thread that builds the application object is the one that pumps its
    // window; message boxes asked for elsewhere are handed to it.
    Platform::MarkMainThread();
    // The device layers reach the application through its host: quit flag,
    // folders, switches, message boxes, restarts, focus, platform log lines.
    SetHost(&mHost);
    // Its gadgets reach it through their own host: pointer capture, focus,
    // cursor, modal loops, the object list.
    SetGadgetHost(&mGadgetHost);
    Object::SetIdSource(&mNextObjectId);
    ObjectManager::SetUpdateCountSource(&mUpdateCount);
    mStartTime = mClock->NowMs();
    mLastDrawTime = mStartTime;
    mTitle = mName;
    mInstanceId = Random::Shared().Int(999999, true);
    TextureSplatter::SetApplicationId(mInstanceId);
    // From here on an unhandled fault on any thread reaches the crash reporter.
    CrashCatcher::Shared().Arm();
}

App::~App() {
    // The loader must be gone before anything it may touch.
    if (mLoader.joinable()) mLoader.join();
    mInstance.Release();
    mGadgets.Purge();
    while (mGadgets.Count() > 0) mGadgets.Remove(mGadgets.Get(mGadgets.Count() - 1));
    mObjects.Clear();
    Audio::Instance().Shutdown();  // writes its volumes
    gInputManager.Shutdown();
    mTranslator.SetPads(nullptr);
    mPads.Shutdown();
    gGraphics.Shutdown();
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mEventQueue.clear();
    }
    mPosted.clear();
    mCursors.Destroy();
    mWindow.Destroy();
    if (&CurrentHost() == &mHost) SetHost(nullptr);
    if (gApp == this) {
        gApp = nullptr;
        if (CurrentGadgetHost() == &mGadgetHost) SetGadgetHost(nullptr);
        Object::SetIdSource(nullptr);
        ObjectManager::SetUpdateCountSource(nullptr);
    }
}

void App::SetClock(IClock* clock) { mClock = clock ? clock : &SteadyClock::Instance(); }

AppOptions App::ParseOptions(const std::vector<std::string>& args) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        size_t eq = arg.find('=');
        bool inlineValue = arg.rfind("--", 0) == 0 && eq != std::string::npos;
        if (inlineValue) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        auto next = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        long long n = 0;
        if (arg == "--seed") {
            if (next() && ParseNumber(value, INT32_MIN, INT32_MAX, n)) {
                options.hasSeed = true;
                options.seed = static_cast<int32_t>(n);
            }
        } else if (arg == "--exit-after-ticks") {
            if (next() && ParseNumber(value, 1, INT32_MAX, n)) options.exitAfterTicks = static_cast<int>(n);
        } else if (arg == "--script") {
            if (next()) options.scriptPath = value;
        } else if (arg == "--speed") {
            if (next() && ParseNumber(value, 1, 100, n)) options.speed = static_cast<double>(n);
        }
    }
    return options;
}

void App::SetOptions(const AppOptions& options) {
    mOptions = options;
    if (!options.scriptPath.empty()) {
        mScripted = true;
        if (!mScript.Load(options.scriptPath)) Log("Script: could not read %s", options.scriptPath.c_str());
        for (const std::string& error : mScript.Errors()) Log("Script: %s", error.c_str());
    }
    if (options.hasSeed) Random::Shared().Seed(options.seed);
    mSpeed = static_cast<float>(options.speed);
    // Automated runs must never wait for someone to click a box away.
    if (mScripted || options.exitAfterTicks > 0) SystemMessageBox::SetNonBlocking(true);
}

// ---------------------------------------------------------------- start-up

void App::SetupPaths() {
    const UserFolder::Sources sources = UserFolder::FromProcess();
    // A player of an earlier version keeps everything: the old folder moves
    // over (or, when that fails, is used for this run).
    const UserFolderMove::Result move =
        UserFolderMove::Run(UserFolder::OldLocation(sources, mName), UserFolder::Locate(sources, mName));
    if (!move.message.empty()) Log("%s", move.message.c_str());
    mUserFolder = move.folder.empty() ? UserFolder::Locate(sources, mName) : move.folder;
    UserFolder::UseForThisRun(mUserFolder);
    CreateFolderPath(String(mUserFolder + "\\"));
    mConfigPath = String::Format("%s\\config.cfg", mUserFolder.c_str()).Str();
    // A game folder that cannot be written keeps its log in the state folder.
    const std::string state = UserFolder::StateFolder(sources, mName);
    Console::Shared().SetFallbackFolder(state.empty() ? NativePath(String(mUserFolder)) : state);
}

void App::ClearCacheFolder() {
    // Only a real folder of ours is emptied; a link named "cached" is removed
    // as a link and whatever it points to is left alone.
    IFileSystem& fs = FileSystem();
    if (!Platform::GameFolderWritable()) return;
    if (fs.IsOwnedRealFolder("cached")) DeleteFolderTree(String("cached"));
    else if (fs.StatNoFollow("cached") == IFileSystem::Kind::Link) fs.Unlink("cached");
}

void App::Init(const std::vector<std::string>& args) {
    SetupPaths();

    // One running copy per user: a second start wakes the first and leaves.
    // This is settled before anything is written (the log, the cache folder),
    // so that a second start disturbs nothing of the running copy's.
    std::string lockFailures;
    const std::string userFolder = NativePath(String(mUserFolder));
    const SingleInstance::State instance =
        mInstance.AcquireFirst(SingleInstance::LockFolders(userFolder), mName, lockFailures);
    if (instance == SingleInstance::State::AlreadyRunning) {
        mInstance.NotifyRunning();
        // Leave at once, without exit handlers: nothing is saved, and the running
        // copy's DEBUG.TXT must not be started afresh by this one.
        std::_Exit(0);
    }
    if (instance == SingleInstance::State::Failed) {
        Log("Single instance: no folder could hold the lock; another copy may be running");
        for (size_t start = 0, end; (end = lockFailures.find('\n', start)) != std::string::npos; start = end + 1)
            Log("Single instance: %s", lockFailures.substr(start, end - start).c_str());
    }
    // Saves cut short by a crash leave their temporary files behind.
    RemoveStaleTemporaries(userFolder);
    RemoveStaleTemporaries(userFolder + "/HardwareTestResults");

    SetOptions(ParseOptions(args));

    // Switches are found anywhere in the lower-cased command line; the test
    // switches (and their values, such as a script path) are left out of it.
    mCommandLine.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seed" || a == "--exit-after-ticks" || a == "--script" || a == "--speed") {
            ++i;
            continue;
        }
        if (a == "--crash-headless") continue;
        if (a.rfind("--seed=", 0) == 0 || a.rfind("--exit-after-ticks=", 0) == 0 || a.rfind("--script=", 0) == 0 ||
            a.rfind("--speed=", 0) == 0)
            continue;
        if (!mCommandLine.empty()) mCommandLine += ' ';
        for (char c : a) mCommandLine += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }

    CrashCatcher::Shared().SetApplication(mName, mCompany, NativePath(String(mUserFolder)), mConfigPath);
    // Automated runs store a crash report without waiting for anyone.
    CrashCatcher::Shared().SetHeadless(SystemMessageBox::IsNonBlocking() ||
                                       std::find(args.begin(), args.end(), "--crash-headless") != args.end());
    PublishCrashInfo();
    if (mCommandLine.find("-crash") != std::string::npos) {
        Log("-crash: faulting on purpose");
        CrashCatcher::CrashNow();
    }
    CreateCursors();
    ClearCacheFolder();

    CreateMainWindow();
    if (!mWindow.IsOpen()) {
        // The log started after SDL did, so SDL's reason is written here.
        const std::string startup = Platform::StartupError();
        if (!startup.empty()) Log("SDL_Init failed: %s", startup.c_str());
        const std::string why = startup.empty() ? Platform::LastError() : startup;
        Log("The display could not be opened: %s", why.c_str());
        std::fprintf(stderr, "%s: the display could not be opened: %s\n", mName.c_str(), why.c_str());
    }
    if (!gGraphics.Initialize(&mWindow)) {
        Quit();
        return;
    }
    PublishCrashInfo();
    // The drawing interface may have made the window again.
    mTranslator.SetWindowId(mWindow.Id());
    // Controllers: SDL's own mapping list, SDL_GAMECONTROLLERCONFIG, and a
    // mapping file the player may keep beside the settings.
    if (mPads.Init(NativePath(String(mUserFolder)) + "/gamecontrollerdb.txt")) {
        mTranslator.SetPads(&mPads);
        // A script's controller is in before its first press.
        if (mScripted && mScript.UsesPad()) mPads.AttachVirtual();
    }
    SetupCustomCursors();
    // Typed text is asked for only while a text field has the focus.
    mWindow.StopTextInput();
    mTextInputOn = false;
    // A scaling desktop can give the window more pixels than its size says;
    // pointer positions are then scaled to back-buffer pixels.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    mWindow.GetSize(ww, wh);
    mWindow.GetDrawableSize(dw, dh);
    if (!gGraphics.mFullscreen && ww > 0 && wh > 0 && (ww != dw || wh != dh))
        mTranslator.SetPointerMapping(0, 0, ww, wh, dw, dh);
    gInputManager.Init();
    gKeyboard.Init(&mWindow);
    // The application picks the sound output; tests give Audio their own.
    Audio::Instance().SetDeviceFactory([] { return std::make_unique<SdlAudioDevice>(); });
    Audio::Instance().Init(GetConfigPath());
}

void App::SetName(const std::string& name) {
    mName = name;
    SetTitle(name);
}

void App::SetTitle(const std::string& title) {
    mTitle = title;
    if (mWindow.IsOpen()) mWindow.SetCaption(mTitle);
}

void App::SetVersion(const std::string& version) { mVersion = version; }

void App::CreateCursors() {
    if (Platform::VideoUp()) mCursors.Create();
}

void App::SetupCustomCursors() {
    mCursors.UseCustom(false);
    if (!gGraphics.Settings().mUseCustomCursors || !Platform::VideoUp()) return;
    // The system draws them at its own rate: no thread, nothing in our frames.
    Image picture;
    CursorPicture::Load(picture);
    if (mCursors.SetCustom(picture.Pixels(), picture.Width(), picture.Height(), CursorPicture::kFrames,
                           CursorPicture::kDrop)) {
        mCursors.UseCustom(true);
        Log("Cursors: %d x %d custom frames", picture.Width() / CursorPicture::kFrames, picture.Height());
    }
    UpdateCursor();
}

void App::CreateMainWindow() {
    mWindow.Destroy();
    if (!Platform::VideoUp()) return;
    if (!mWindow.Create(mTitle + " " + mVersion, gGraphics.mFullscreen)) return;
    // The game's own icon from the data tree (the window keeps it when it is
    // made again); without it the window keeps its plain stand-in.
    Image icon;
    if (icon.Load("Graphics\\WindowIcon") && !icon.IsEmpty())
        mWindow.SetIcon(icon.Pixels(), icon.Width(), icon.Height());
    mTranslator.SetWindowId(mWindow.Id());
    mWindow.StopTextInput();
    mTextInputOn = false;
    // Left hidden: the drawing interface may make the window again (at its size,
    // with or without OpenGL) and shows it once it is final. A window shown
    // before that could be asked to close and then be replaced, and the close
    // request went with it.
    PumpMessages();
}

// ------------------------------------------------------------------- loop

void App::Run() {
    mLoading = true;
    mLoader = std::thread([this] { LoaderMain(); });
    mLastDrawTime = mClock->NowMs();
    ReadRefreshRate();
    Log("Frame pacing: at most %d frames per second", mPacer.RefreshRate());
    ResetTimer();
    while (!mQuit || mLoading) Step();
    Log("Frames drawn: %d", mDrawCount);
    mLoader.join();
}

void App::LoaderMain() {
    CrashHandler::ThreadScope crashScope;
    Threads::SetCurrentName("loader");
    // Drawing the loading screen must stay smooth: the loader steps back.
    Threads::LowerCurrentPriority();
    mLoading = true;
    mReady = false;
    mLoadProgress = 0;
    mThrottle = true;
    // Pages are drawn while the loader still fills them.
    TextureSurface::SetLoading(true);
    LoadResources();
    TextureSurface::SetLoading(false);
    // Decoding leaves freed buffers scattered over the loader's heap.
    Platform::ReleaseFreeMemory();
    mThrottle = false;
    mLoading = false;
    mReady = true;
    mLoadFinished = true;
}

bool App::CanDrawNow() const {
    if (mFast || mQuit || !gGraphics.mDeviceReady || FramesUnseen()) return false;
    return mActive || !gGraphics.mFullscreen;
}

void App::ResetTimer() {
    mLastTime = mClock->NowMs();
    mAccumulator = 0;
    mStepsSinceDraw = 0;
    mLastDrawTime = mLastTime;
    // Whatever happened while the loop stood still is shown by the next frame.
    mPacer.Reset();
    mPacer.MarkChanged();
}

void App::Step() {
    PumpMessages();
    ServeMessageBoxRequests();
    const double step = mMsPerUpdate / mSpeed;
    if (mQuit) {
        // Waiting for the loader to finish: nothing is updated or drawn, but the
        // loop must not spin while it waits.
        if (mLoading) mClock->SleepMs(5);
        return;
    }
    if (mFast) {
        // Nothing to play until the resources are in.
        if (mLoading) {
            mClock->SleepMs(1);
            return;
        }
        DoUpdate();
        if (mFrameWanted) {
            mFrameWanted = false;
            DrawFrame();
        }
        return;
    }
    if (mLoading && mUpdatesWaitForLoading) {
        // The loading screen still shows, a few frames a second.
        if (++mStepsSinceDraw >= 10) {
            mStepsSinceDraw = 0;
            DrawFrame();
        }
        mClock->SleepMs(10);
        mLastTime = mClock->NowMs();
        mAccumulator = 0;
        return;
    }
    if (mDrawFirst) {
        mDrawFirst = false;
        DrawFrame();
        return;
    }
    const uint32_t start = mClock->NowMs();
    if (mLastTime != 0) {
        mAccumulator += static_cast<uint32_t>(start - mLastTime);
        if (mAccumulator >= 1000) mAccumulator = 1000;
    }
    mLastTime = start;
    ++mStepsSinceDraw;
    const int limit = static_cast<int>(std::ceil(10 * mSpeed));
    uint32_t slept = 0;
    if ((mStepsSinceDraw < limit || mLoading) && mAccumulator >= step) {
        DoUpdate();
        mAccumulator -= step;
        // A frame only when the picture may differ from the one on screen.
        // Every gadget is asked after every update, so each compares its look
        // with the one it last reported.
        const bool animating = Animating();
        if (mPacer.Changed() || animating) {
            mPacer.MarkChanged();
            mDrawPending = true;
        }
    } else {
        // Updates are still due: the catch-up limit asks for a frame now, so
        // a slow machine slows the game down rather than freezing the picture.
        const bool catchUpLimit = mAccumulator >= step;
        mStepsSinceDraw = 0;
        const uint32_t now = mClock->NowMs();
        const bool seen = mPacer.Forced() || !FramesUnseen();
        if (mDrawPending && seen && (catchUpLimit || mPacer.ShouldDraw(now))) {
            DrawFrame();
        } else {
            // Asleep until the next update, or until the refresh rate allows the
            // frame that waits, whichever comes first.
            int wait = static_cast<int>(step - mAccumulator);
            if (mDrawPending && seen) wait = std::min(wait, static_cast<int>(mPacer.MsUntilAllowed(now)));
            if (wait > 0) {
                slept = static_cast<uint32_t>(wait);
                mClock->SleepMs(slept);
            }
        }
    }
    if (mThrottle) {
        const int64_t busy = static_cast<int64_t>(static_cast<uint32_t>(mClock->NowMs() - start)) - slept;
        const int64_t t = busy * 2 - slept;
        if (t > 250) mClock->SleepMs(250);
        else if (t >= 0) mClock->SleepMs(static_cast<uint32_t>(t));
    }
}

void App::DoUpdate() {
    ++mUpdateCount;
    RunScriptTick();
    mInUpdate = true;
    Update();
    PostUpdate();
    mInUpdate = false;
    if (mOptions.exitAfterTicks > 0 && mUpdateCount == static_cast<uint32_t>(mOptions.exitAfterTicks)) Quit();
}

void App::Update() {
    if (mLoadFinished.exchange(false)) LoadComplete();
    if (--mPointerCheckCountdown < 1) {
        CheckPointerInside();
        mPointerCheckCountdown = 10;
    }
    ProcessEvents();
    Audio::Instance().Update();
    gKeyboard.Update();
    if (mDebugKeys) DebugKeys();
    mGadgets.Update();
    mObjects.Update();
    SyncTextInput();
    // A display mode change is told to the crash reporter.
    if (DisplayState() != mCrashInfoState) PublishCrashInfo();
}

bool App::Animating() {
    // Application-level objects (oscillators) drive values that screens draw.
    bool animating = mLoading || mObjects.Count() > 0;
    // Every gadget is asked, so each sees every update's state.
    if (mGadgets.Animating()) animating = true;
    return animating;
}

bool App::FramesUnseen() const {
    if (mMinimized) return true;
    return mWindow.IsOpen() && mWindow.IsHidden();
}

void App::ReadRefreshRate() {
    if (Platform::VideoUp()) mPacer.SetRefreshRate(DisplayInfo::RefreshRate());
}

void App::DrawFrame() {
    ++mDrawCount;
    mDrawPending = false;
    mPacer.FrameDrawn(mClock->NowMs());
    if (mQuit) return;
    if (!mActive && (gGraphics.mFullscreen || mMinimized)) return;
    if (!gGraphics.mLost) {
        mInDraw = true;
        mLastDrawTime = mClock->NowMs();
        BeginDraw();
        Draw();
        EndDraw();
        mInDraw = false;
    }
    gGraphics.Present();
    mLastDrawTime = mClock->NowMs();
}

void App::BeginDraw() {
    if (gGraphics.mLost || mMinimized) return;
    gGraphics.BeginFrame();
}

void App::Draw() {
    if (gGraphics.mLost || mMinimized) return;
    if (gGraphics.mFullscreen && !mActive) return;
    DrawUnder();
    mGadgets.Draw();
    mNavigator.DrawHighlight(FocusNavigator::FindLayer(mGadgets));
    DrawOver();
}

void App::EndDraw() {
    if (gGraphics.mLost || mMinimized) return;
    gGraphics.EndFrame();
}

void App::PaintNow() {
    if (!gGraphics.mDeviceReady || mMinimized || gGraphics.mLost || mQuit) return;
    BeginDraw();
    Draw();
    EndDraw();
    gGraphics.Present();
}

void App::Quit() {
    if (mQuit) return;
    // The window disappears at once; it is destroyed with the application
    // object, after the drawing interface has let go of it.
    mWindow.Hide();
    mQuit = true;
}

void App::Restart() {
    mRestart = true;
    Quit();
}

// ------------------------------------------------------------ messages

void App::PumpMessages() {
    std::vector<EventRecord> records;
    while (!mQuit && EventPump::TakeOne(mTranslator, records)) {
        for (const EventRecord& r : records) WindowProc(r.window, r.message, r.p1, r.p2);
        records.clear();
    }
    if (Signals::TakeHangup()) WindowProc(mWindow.Id(), Msg::EndSession, 0, 0);
    while (!mPosted.empty()) {
        EventRecord r = mPosted.front();
        mPosted.pop_front();
        WindowProc(r.window, r.message, r.p1, r.p2);
    }
    if (mInstance.PollNotify()) WindowProc(mWindow.Id(), Msg::InstanceNotify, 0, 0);
}

bool App::FilterMessage(uint32_t, uint32_t, uint32_t, uint32_t) { return false; }

void App::WindowProc(uint32_t window, uint32_t message, uint32_t p1, uint32_t p2) {
    if (gApp != this) return;
    // Input and window messages may change the picture (hover, presses,
    // exposure, size, focus): conservative, since a frame costs little next
    // to a stale screen.
    MarkDirty();
    if (message == Msg::Activate || message == Msg::Size) ReadRefreshRate();
    if (FilterMessage(window, message, p1, p2)) return;
    if (message == Msg::InstanceNotify) {
        Log("Notify received: another start of the game");
        if (mWindow.IsMinimized()) mWindow.Restore();
        mWindow.Raise();
        return;
    }
    switch (message) {
        case Msg::Activate:
            if (!gGraphics.mDeviceReady || mQuit) return;
            SetActive(p1 != 0);
            return;
        case Msg::ActivateApp:
            if (mQuit) return;
            SetActive(p1 != 0);
            return;
        case Msg::Size:
            mMinimized = p1 == Msg::SizeMinimized;
            return;
        case Msg::Paint:
            PaintNow();
            return;
        case Msg::Close:
        case Msg::EndSession:
            Quit();
            return;
        case Msg::CancelMouse:
            CancelMouse();
            return;
        case Msg::KeyUp:
            if (p1 == Msg::VkSnapshot) {
                // The screen is read from the next frame, which must be drawn.
                RequestFrame();
                if (mTranslator.CtrlHeld()) SaveScreenshotFile();
                else gGraphics.CopyScreenToClipboard();
            }
            QueueEvent(window, message, p1, p2);
            return;
        case Msg::KeyDown:
        case Msg::Char:
        case Msg::PadButtonDown:
        case Msg::PadButtonUp:
        case Msg::PadAxisMotion:
        case Msg::PadAdded:
        case Msg::PadRemoved:
            QueueEvent(window, message, p1, p2);
            return;
        case Msg::SysKeyDown:
            if (p1 == Msg::VkMenu) return;
            if (p1 == Msg::VkReturn && !mInToggle && mReady) {
                mInToggle = true;
                ToggleFullscreen();
                mInToggle = false;
            }
            return;
        case Msg::SysKeyUp:
            mInToggle = false;
            return;
        case Msg::SysCommand:
            if (p1 == Msg::CommandMaximize) {
                if (mReady && !mInToggle) {
                    mWindow.Restore();
                    ToggleFullscreen();
                } else {
                    Beep::Play();
                }
            }
            return;
        case Msg::MouseMove:
        case Msg::LButtonUp:
        case Msg::RButtonUp:
        case Msg::MButtonUp:
        case Msg::LButtonDblClk:
        case Msg::RButtonDblClk:
        case Msg::MButtonDblClk:
        case Msg::MouseWheel:
            if (!mActive) return;
            if (mWindowCapture) UpdateCursor();
            QueueEvent(window, message, p1, p2);
            return;
        case Msg::LButtonDown:
        case Msg::RButtonDown:
        case Msg::MButtonDown:
            if (mActive) QueueEvent(window, message, p1, p2);
            else SetActive(true);
            return;
        default:
            return;
    }
}

void App::ToggleFullscreen() { gGraphics.SetFullscreen(!gGraphics.mFullscreen); }

void App::QueueEvent(uint32_t window, uint32_t message, uint32_t p1, uint32_t p2) {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mEventQueue.push_back(EventRecord{window, message, p1, p2});
}

void App::ProcessEvents() {
    for (;;) {
        EventRecord r;
        {
            std::lock_guard<std::mutex> lock(mQueueMutex);
            if (mEventQueue.empty()) return;
            r = mEventQueue.front();
            mEventQueue.pop_front();
        }
        DispatchEvent(r.window, r.message, r.p1, r.p2);
    }
}

void App::DispatchEvent(uint32_t, uint32_t message, uint32_t p1, uint32_t p2) {
    if (mQuit) return;
    const int x = UnpackX(p2);
    const int y = UnpackY(p2);
    switch (message) {
        case Msg::KeyDown:
            KeyDown(p1);
            break;
        case Msg::KeyUp:
            KeyUp(p1);
            break;
        case Msg::Char:
            KeyChar(p1);
            break;
        case Msg::PadButtonDown:
        case Msg::PadButtonUp:
            PadButtonEvent(static_cast<PadButton>(p1), message == Msg::PadButtonDown);
            break;
        case Msg::PadAxisMotion: {
            const auto raw = static_cast<int16_t>(p2 & 0xFFFF);
            PadAxisEvent(static_cast<PadAxis>(p1), raw < 0 ? raw / 32768.0f : raw / 32767.0f);
            break;
        }
        case Msg::PadAdded:
            PadAdded(static_cast<int>(p1));
            break;
        case Msg::PadRemoved:
            PadRemoved(static_cast<int>(p1));
            break;
        case Msg::MouseMove:
            if (mCaptureGadget && (mCaptureCount > 0 || mDragFlag)) MouseDrag(x, y);
            else MouseMove(x, y);
            break;
        case Msg::LButtonDown:
            MouseDown(x, y, kMouseLeft);
            break;
        case Msg::RButtonDown:
            MouseDown(x, y, kMouseRight);
            break;
        case Msg::MButtonDown:
            MouseDown(x, y, kMouseMiddle);
            break;
        case Msg::LButtonDblClk:
            MouseDoubleClick(x, y, kMouseLeft);
            break;
        case Msg::RButtonDblClk:
            MouseDoubleClick(x, y, kMouseRight);
            break;
        case Msg::MButtonDblClk:
            MouseDoubleClick(x, y, kMouseMiddle);
            break;
        case Msg::LButtonUp:
            MouseUp(x, y, kMouseLeft);
            break;
        case Msg::RButtonUp:
            MouseUp(x, y, kMouseRight);
            break;
        case Msg::MButtonUp:
            MouseUp(x, y, kMouseMiddle);
            break;
        case Msg::MouseWheel:
            MouseWheel(static_cast<int32_t>(p1) >> 16);
            break;
        default:
            break;
    }
}

void App::PostButtonUp(int x, int y, int button) {
    uint32_t message;
    if (button == kMouseLeft) message = Msg::LButtonUp;
    else if (button == kMouseRight) message = Msg::RButtonUp;
    else if (button == kMouseMiddle) message = Msg::MButtonUp;
    else return;
    mPosted.push_back(EventRecord{mWindow.Id(), message, 0, PackPosition(x, y)});
}

void App::PostCancelMouse() { mPosted.push_back(EventRecord{mWindow.Id(), Msg::CancelMouse, 0, 0}); }

void App::ResendMousePosition() {
    mPosted.push_back(
        EventRecord{mWindow.Id(), Msg::MouseMove, 0, PackPosition(mTranslator.LastX(), mTranslator.LastY())});
}

// ------------------------------------------------------------- pointer

// Full screen draws the back buffer letterboxed, so positions go through the bars' offset.
float App::ToLogicalX(int x) const {
    float lx = 0, ly = 0;
    gGraphics.WindowToLogical(x, 0, lx, ly);
    return lx;
}
float App::ToLogicalY(int y) const {
    float lx = 0, ly = 0;
    gGraphics.WindowToLogical(0, y, lx, ly);
    return ly;
}

void App::MouseMove(int x, int y) {
    // A real pointer move (not the stand-in position that clears the hover).
    if (x != -9999 || y != -9999) PointerUsed();
    mPreviousMouseX = mMouseX;
    mPreviousMouseY = mMouseY;
    mMouseX = ToLogicalX(x);
    mMouseY = ToLogicalY(y);
    Gadget::sPendingHover = nullptr;
    Gadget* g = mGadgets.FindAndHover(mMouseX, mMouseY);
    if (g && !g->mKilled) {
        g->MouseMove(Whole(mMouseX - g->mRect.x), Whole(mMouseY - g->mRect.y));
    } else {
        SetCursor(CursorSet::Arrow);
    }
    Gadget::ResolveHover();
}

void App::MouseDrag(int x, int y) {
    Gadget* capture = mCaptureGadget;
    if (!capture || capture->mKilled) return;
    mPreviousMouseX = mMouseX;
    mPreviousMouseY = mMouseY;
    mMouseX = ToLogicalX(x);
    mMouseY = ToLogicalY(y);
    float sx = 0, sy = 0;
    capture->GetScreenPosition(sx, sy);
    capture->MouseDrag(Whole(mMouseX - sx), Whole(mMouseY - sy));
    if (capture->mHoverLock) return;
    Gadget::sPendingHover = nullptr;
    Gadget* g = mGadgets.FindAndHover(mMouseX, mMouseY);
    if (g && !g->mKilled) g->MouseMove(Whole(mMouseX - g->mRect.x), Whole(mMouseY - g->mRect.y));
    else SetCursor(CursorSet::Arrow);
    Gadget::ResolveHover();
}

// A press or double click takes the window's mouse capture and finds the
// gadget under the pointer; null when there is none.
Gadget* App::PressTarget(int x, int y) {
    ++mCaptureCount;
    if (!mWindowCapture) {
        mWindow.CaptureMouse(true);
        mWindowCapture = true;
    }
    mPreviousMouseX = mMouseX;
    mPreviousMouseY = mMouseY;
    mMouseX = ToLogicalX(x);
    mMouseY = ToLogicalY(y);
    Gadget* g = mGadgets.FindAt(mMouseX, mMouseY);
    return g && !g->mKilled ? g : nullptr;
}

void App::MouseDown(int x, int y, int button) {
    if (Gadget* g = PressTarget(x, y)) g->MouseDown(Whole(mMouseX - g->mRect.x), Whole(mMouseY - g->mRect.y), button);
}

void App::MouseDoubleClick(int x, int y, int button) {
    if (Gadget* g = PressTarget(x, y))
        g->MouseDoubleClick(Whole(mMouseX - g->mRect.x), Whole(mMouseY - g->mRect.y), button);
}

void App::ReleaseCapture() {
    if (!mWindowCapture) return;
    mWindow.CaptureMouse(false);
    mWindowCapture = false;
}

void App::MouseUp(int x, int y, int button) {
    --mCaptureCount;
    const float lx = ToLogicalX(x);
    const float ly = ToLogicalY(y);
    if (mCaptureCount >= 0 || mDragFlag) {
        if (button == kMouseLeft) mDragFlag = false;
        if (mCaptureCount == 0) ReleaseCapture();
        if (mCaptureGadget) {
            Gadget* capture = mCaptureGadget;
            if (button == kMouseLeft) mCaptureGadget = nullptr;
            if (!capture->mKilled) {
                float sx = 0, sy = 0;
                capture->GetScreenPosition(sx, sy);
                capture->MouseUp(Whole(lx - sx), Whole(ly - sy), button);
            }
        } else {
            Gadget* g = mGadgets.FindAt(lx, ly);
            if (g && !g->mKilled) g->MouseUp(Whole(lx - g->mRect.x), Whole(ly - g->mRect.y), button);
        }
    }
    mMouseX = lx;
    mMouseY = ly;
    if (mCaptureCount < 0) {
        mCaptureCount = 0;
        ReleaseCapture();
    }
}

void App::MouseWheel(int delta) {
    if (mWheelGadget && !mWheelGadget->mKilled) mWheelGadget->MouseWheel(delta);
}

void App::CancelMouse() {
    mInCancel = true;
    MouseUp(-9999, -9999, -1);
    mInCancel = false;
    mCaptureGadget = nullptr;
    mDragFlag = false;
    mCaptureCount = 0;
    ReleaseCapture();
}

void App::KeyDown(uint32_t key) {
    Gadget* focus = mFocusGadget && !mFocusGadget->mKilled ? mFocusGadget : nullptr;
    Gadget* layer = FocusNavigator::FindLayer(mGadgets);
    // A board under a menu or panel hears no keys: they walk what lies over it.
    const bool focusCovered = focus && focus->TakesPlayActions() && layer != focus;
    if (focus && !focusCovered) focus->KeyDown(key);
    if (layer == nullptr) return;
    if (layer->TakesPlayActions()) {
        if (ActionMap::ForKey(key, ActionContext::kPlay) != PlayerAction::kNone) NavigationUsed();
        return;
    }
    MenuAction(layer, ActionMap::ForKey(key, ActionContext::kMenu));
}

void App::KeyUp(uint32_t key) {
    Gadget* focus = mFocusGadget && !mFocusGadget->mKilled ? mFocusGadget : nullptr;
    // Let-goes always reach the board, so no slide is left held.
    if (focus) focus->KeyUp(key);
}

void App::MenuAction(Gadget* layer, PlayerAction action) {
    if (action == PlayerAction::kNone || layer == nullptr) return;
    Gadget* focus = mFocusGadget && !mFocusGadget->mKilled ? mFocusGadget : nullptr;
    // A text field takes Return and Space as typed keys, and left and right
    // move its caret.
    if (focus && focus->TakesText() &&
        (action == PlayerAction::kAccept || action == PlayerAction::kLeft || action == PlayerAction::kRight))
        return;
    // The navigator first: the first key only shows where the focus stands.
    mNavigator.Act(layer, action);
    NavigationUsed();
    mNavigator.Publish(FocusNavigator::FindLayer(mGadgets));
    // Walking away from a text field ends typing into it.
    if (focus && focus->TakesText() && mNavigator.Focused(layer) != focus && !focus->mKilled) {
        focus->ReleaseFocus();
        SyncTextInput();
    } else {
        SyncTextInput();
    }
}

void App::PadButtonEvent(PadButton button, bool down, bool fromStick) {
    Gadget* layer = FocusNavigator::FindLayer(mGadgets);
    if (layer == nullptr) return;
    if (layer->TakesPlayActions()) {
        // The stick slides by its lean; its menu steps mean nothing here.
        if (fromStick) return;
        const PlayerAction action = ActionMap::ForPad(button, ActionContext::kPlay);
        if (action == PlayerAction::kNone) return;
        NavigationUsed();
        layer->OnAction(action, down);
        return;
    }
    if (!down) return;
    Gadget* focus = mFocusGadget && !mFocusGadget->mKilled ? mFocusGadget : nullptr;
    if (auto* field = dynamic_cast<EditBox*>(focus); field && field->TakesText()) {
        // A name with a pad: up and down turn the letter, right starts the
        // next one, left takes one back, A accepts.
        NavigationUsed();
        switch (ActionMap::ForPad(button, ActionContext::kMenu)) {
            case PlayerAction::kUp: field->TurnLetter(1); return;
            case PlayerAction::kDown: field->TurnLetter(-1); return;
            case PlayerAction::kRight: field->NextLetter(); return;
            case PlayerAction::kLeft: field->KeyChar(0x08); return;
            case PlayerAction::kAccept:
                field->KeyChar(0x0D);
                SyncTextInput();
                return;
            default: break;
        }
    }
    MenuAction(layer, ActionMap::ForPad(button, ActionContext::kMenu));
}

void App::PadAxisEvent(PadAxis axis, float value) {
    for (const PadAxes::Edge& edge : mPadAxes.Set(axis, value)) PadButtonEvent(edge.button, edge.down, edge.fromStick);
    if (axis != PadAxis::kLeftX) return;
    Gadget* layer = FocusNavigator::FindLayer(mGadgets);
    if (layer != nullptr && layer->TakesPlayActions()) {
        if (std::fabs(value) > 0.25f) NavigationUsed();
        layer->OnSlideLean(value);
    }
}

void App::PadAdded(int count) { Log("Controller connected (%d open)", count); }

void App::PadRemoved(int count) {
    Log("Controller disconnected (%d open)", count);
    for (const PadAxes::Edge& edge : mPadAxes.Reset()) PadButtonEvent(edge.button, edge.down, edge.fromStick);
    if (Gadget* layer = FocusNavigator::FindLayer(mGadgets); layer != nullptr && layer->TakesPlayActions()) {
        layer->OnSlideLean(0.0f);
        // Nothing the pad held stays held.
        for (PlayerAction action : {PlayerAction::kSlideLeft, PlayerAction::kSlideRight, PlayerAction::kFire})
            layer->OnAction(action, false);
    }
}

void App::NavigationUsed() {
    mNavigator.Show();
    if (mPointerHidden) return;
    mPointerHidden = true;
    // The hover goes with the pointer, so no button looks lit but the focused one.
    MouseMove(-9999, -9999);
    mCursors.Show(CursorSet::Blank);
    MarkDirty();
}

void App::PointerUsed() {
    const bool changed = mPointerHidden || mNavigator.Showing();
    mNavigator.Hide();
    if (!changed) return;
    mPointerHidden = false;
    mNavigator.Publish(nullptr);
    UpdateCursor();
    MarkDirty();
}

void App::KeyChar(uint32_t ch) {
    if (mFocusGadget && !mFocusGadget->mKilled) mFocusGadget->KeyChar(ch);
}

void App::ClearHoverGadget(Gadget* gadget) {
    if (mHoverGadget == gadget) mHoverGadget = nullptr;
}

bool App::PointerInside() const {
    int x = 0, y = 0;
    return mWindow.PointerPosition(x, y) && PointerInsideAt(x, y);
}

bool App::PointerInsideAt(int windowX, int windowY) const {
    // The same way as pointer events: window pixels to back-buffer pixels, then
    // through the letterbox of full screen to logical coordinates.
    int bx = 0, by = 0;
    mTranslator.MapPoint(windowX, windowY, bx, by);
    float lx = 0, ly = 0;
    gGraphics.WindowToLogical(bx, by, lx, ly);
    return lx >= 0 && ly >= 0 && lx <= static_cast<float>(gGraphics.mLogicalWidth) &&
           ly <= static_cast<float>(gGraphics.mLogicalHeight);
}

void App::SyncTextInput() {
    const bool wanted = mFocusGadget && !mFocusGadget->mKilled && mFocusGadget->TakesText();
    if (wanted == mTextInputOn) return;
    mTextInputOn = wanted;
    if (wanted) mWindow.StartTextInput();
    else mWindow.StopTextInput();
}

bool App::CheckPointerInside() {
    const bool inside = PointerInside();
    if (!inside && mHoverGadget) MouseMove(-9999, -9999);
    return inside;
}

void App::SetCursor(int cursor) {
    mCurrentCursor = cursor;
    gGraphics.SetCursorKind(cursor >= CursorSet::Arrow && cursor <= CursorSet::Pointer ? cursor : 0);
    if (mActive) UpdateCursor();
    else mCursors.Show(CursorSet::Arrow);
}

void App::UpdateCursor() {
    // Custom cursors are the window's own (colour cursors); the drawing device
    // never paints one into the frame.
    gGraphics.SetCursorHidden(true);
    mCursors.Show(mPointerHidden ? CursorSet::Blank : mCurrentCursor);
}

// ---------------------------------------------------------------- focus

void App::SetActive(bool active) {
    if (!mActive && active) ResetTimer();
    if (active != mActive) {
        if (!active) {
            MouseMove(-9999, -9999);
            MouseUp(-9999, -9999, -1);
        }
        Audio::Instance().SetActive(active);
        gGraphics.NotifyActive(active);
        mActive = active;
        if (active) gKeyboard.Reacquire();
    }
    if (!active) mPosted.push_back(EventRecord{mWindow.Id(), Msg::Paint, 0, 0});
}

// ---------------------------------------------------------------- other

bool App::OpenURL(const std::string& text) {
    MouseUp(-9999, -9999, -1);
    MouseMove(-9999, -9999);
    return Shell::OpenURL(text);
}

void App::SaveScreenshotFile() {
    std::string folder = "Screenshots";
    // A read-only or installed game folder keeps screenshots in the user's folder instead.
    IFileSystem& fs = FileSystem();
    if (!Platform::GameFolderWritable() || !fs.MakeFolder(folder)) {
        folder = NativePath(String(mUserFolder)) + "/Screenshots";
        fs.MakeFolder(folder);
    }
    bool claimed = false;
    for (int n = 1; n < 100000; ++n) {
        std::string path = folder + "/screenshot" + std::to_string(n) + ".bmp";
        // Claiming the name by creating it leaves no gap between check and write.
        if (const int handle = fs.CreateExclusive(path, 0644); handle >= 0) {
            fs.Close(handle);
            gGraphics.SaveScreenshot(path);
            claimed = true;
            break;
        }
        if (errno != EEXIST) break;
    }
    if (!claimed) Log("Could not save a screenshot in %s", folder.c_str());
    Beep::Play();
}

SystemInfo App::CurrentSystemInfo() {
    SystemInfo info;
    info.product = mName;
    info.version = mVersion;
    info.runTimeMs = mClock->NowMs() - mStartTime;
    info.fullscreen = gGraphics.mFullscreen;
    info.safeMode = gGraphics.mSafeMode;
    info.width = gGraphics.mWidth;
    info.height = gGraphics.mHeight;
    info.depth = gGraphics.mColorDepth;
    static const std::string os = OSFunctions::Description();
    info.os = os;
    if (!gGraphics.mSafeMode) info.displayLibrary = gGraphics.mDisplayLibrary;
    info.extendedInfo = GetExtendedInfo();
    return info;
}

std::string App::SystemReport() { return CurrentSystemInfo().Text(); }

void App::PublishCrashInfo() {
    mCrashInfoState = DisplayState();
    CrashCatcher::Shared().SetSystemInfo(CurrentSystemInfo());
    CrashCatcher::Shared().SetSafeModeFlags(gGraphics.Settings().mConfirmHardware,
                                            gGraphics.mDeviceReady && !gGraphics.mSafeMode,
                                            gGraphics.Settings().mSafeModeRecommended);
}

// ------------------------------------------------------- message boxes

int App::ShowSystemMessageBox(const std::string& title, const std::string& text, bool yesNo) {
    if (Platform::IsMainThread()) return SystemMessageBox::Show(&mWindow, title, text, yesNo);
    auto request = std::make_shared<BoxRequest>();
    request->title = title;
    request->text = text;
    request->yesNo = yesNo;
    std::unique_lock<std::mutex> lock(mBoxMutex);
    mBoxRequests.push_back(request);
    mBoxDone.wait(lock, [&] { return request->done; });
    return request->result;
}

void App::ServeMessageBoxRequests() {
    for (;;) {
        std::shared_ptr<BoxRequest> request;
        {
            std::lock_guard<std::mutex> lock(mBoxMutex);
            if (mBoxRequests.empty()) return;
            request = mBoxRequests.front();
            mBoxRequests.pop_front();
        }
        int result = SystemMessageBox::Show(mWindow.IsOpen() ? &mWindow : nullptr, request->title, request->text,
                                            request->yesNo);
        {
            std::lock_guard<std::mutex> lock(mBoxMutex);
            request->result = result;
            request->done = true;
        }
        mBoxDone.notify_all();
    }
}

// ------------------------------------------------------------- scripts

void App::RunScriptTick() {
    if (!mScripted) return;
    std::vector<EventRecord> records;
    // Script positions are game-screen points; in full screen the picture is
    // letterboxed, so they go through the same mapping as the picture.
    auto bx = [](int x) {
        int wx = 0, wy = 0;
        gGraphics.LogicalToWindow(static_cast<float>(x), 0, wx, wy);
        return wx;
    };
    auto by = [](int y) {
        int wx = 0, wy = 0;
        gGraphics.LogicalToWindow(0, static_cast<float>(y), wx, wy);
        return wy;
    };
    for (const AppScript::Command& c : mScript.TakeTick(mUpdateCount)) {
        if (c.name == "move") {
            SyntheticInput::Move(mTranslator, bx(c.x), by(c.y), 0, records);
        } else if (c.name == "press" || c.name == "release") {
            SyntheticInput::Button(mTranslator, c.x, c.name == "press", mTranslator.LastX(), mTranslator.LastY(),
                                   records);
        } else if (c.name == "click") {
            SyntheticInput::Move(mTranslator, bx(c.x), by(c.y), 0, records);
            SyntheticInput::Button(mTranslator, -1, true, bx(c.x), by(c.y), records);
            AppScript::Command release;
            release.tick = mUpdateCount + 1;
            release.name = "release";
            release.x = -1;
            mScript.Insert(release);
        } else if (c.name == "wheel") {
            SyntheticInput::Wheel(mTranslator, c.x, records);
        } else if (c.name == "key") {
            if (!SyntheticInput::Key(mTranslator, c.text, records)) Log("Script: unknown key %s", c.text.c_str());
        } else if (c.name == "text") {
            SyntheticInput::Text(mTranslator, c.text, records);
        } else if (c.name == "pad" || c.name == "padhold") {
            if (!mPads.VirtualButton(c.text, true)) Log("Script: no controller button %s", c.text.c_str());
            if (c.name == "pad") {
                // Let go on the next update, as a click is.
                AppScript::Command release = c;
                release.tick = mUpdateCount + 1;
                release.name = "padrelease";
                mScript.Insert(release);
            }
        } else if (c.name == "padrelease") {
            mPads.VirtualButton(c.text, false);
        } else if (c.name == "axis") {
            if (!mPads.VirtualAxis(c.text, c.value)) Log("Script: no controller axis %s", c.text.c_str());
        } else if (c.name == "padremove") {
            if (!mPads.RemoveVirtual()) Log("Script: no controller to remove");
        } else if (c.name == "capture") {
            gGraphics.SaveScreenshot(c.text);
            mFrameWanted = true;
            RequestFrame();
        } else if (c.name == "quit") {
            Quit();
        }
    }
    // Through the window procedure, so scripted keys act as typed ones do
    // (Print Screen copies the screen, Alt+Return toggles full screen).
    for (const EventRecord& r : records) WindowProc(mWindow.Id(), r.message, r.p1, r.p2);
}
