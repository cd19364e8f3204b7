// The window procedure and DispatchEvent: which records are queued, how they
// reach the application's mouse and key operations, and the gadget routing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "gadgets/Gadget.h"
#include "graphics/Graphics.h"
#include "platform/Beep.h"
#include "platform/FakeClock.h"
#include "platform/Signals.h"
#include "platform/WindowMessages.h"
#include "support/GadgetProbe.h"
#include "support/TempFolder.h"

namespace Msg = WindowMessages;

namespace {

// Records what the application's input operations receive.
class RecordingApp : public App {
public:
    // The fake clock goes in before the timer is reset, so that the reset already works with the
    // fake time.
    RecordingApp() {
        SetClock(&mClockFake);
        ResetTimer();
    }
    // The mouse operations note the call and then pass it on, so that capture, hover and the
    // gadgets still work as in the plain application. The note comes first, which keeps the order
    // right when handling one call leads to another.
    void MouseDown(int x, int y, int b) override {
        Note("down", x, y, b);
        App::MouseDown(x, y, b);
    }
    void MouseUp(int x, int y, int b) override {
        Note("up", x, y, b);
        App::MouseUp(x, y, b);
    }
    void MouseDoubleClick(int x, int y, int b) override {
        Note("dbl", x, y, b);
        App::MouseDoubleClick(x, y, b);
    }
    void MouseWheel(int delta) override {
        mCalls.push_back("wheel " + std::to_string(delta));
        App::MouseWheel(delta);
    }
    // The key operations and the fullscreen toggle are only recorded and go no further, so no test
    // really changes the display mode.
    void KeyDown(uint32_t key) override { mCalls.push_back("key " + std::to_string(key)); }
    void KeyChar(uint32_t ch) override { mCalls.push_back("char " + std::to_string(ch)); }
    void ToggleFullscreen() override { ++mToggles; }
    // Gives entries such as "down 10,20 -1": the operation, the position and the button.
    void Note(const char* what, int x, int y, int b) {
        mCalls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                         std::to_string(b));
    }
    // One update step: pumps posted messages and dispatches the queue.
    void Tick() {
        // Time stands still between calls, so the clock must move before Step for an update to be
        // due.
        mClockFake.Advance(10);
        Step();
    }
    // Takes the path of a real event without SDL's own queue. The translator turns one event into
    // any number of records, and each goes straight to the window procedure. What that queues
    // reaches the operations above only at the next Tick.
    void Feed(const SDL_Event& e) {
        std::vector<EventRecord> records;
        Translator().Translate(e, records);
        for (const EventRecord& r : records) WindowProc(r.window, r.message, r.p1, r.p2);
    }

    FakeClock mClockFake;
    std::vector<std::string> mCalls;
    int mToggles = 0;
};

// Builds a left button event, which arrives at the operations as button -1. The click count is the
// one SDL would supply, 2 for the second press of a double click.
SDL_Event ButtonEvent(bool down, uint8_t clicks, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(Dispatch, DoubleClickSequenceReachesTheRightOperations) {
    RecordingApp app;
    // The second press becomes a double click in place of a plain press, and the third is a plain
    // press again. The third release is left out, so five calls are expected.
    for (uint8_t clicks : {1, 2, 3}) {
        app.Feed(ButtonEvent(true, clicks, 10, 20));
        if (clicks < 3) app.Feed(ButtonEvent(false, clicks, 10, 20));
    }
    app.Tick();
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"down 10,20 -1", "up 10,20 -1", "dbl 10,20 -1", "up 10,20 -1",
                                                    "down 10,20 -1"}));
}

TEST(Dispatch, PostedButtonUpKeepsNegativePositions) {
    RecordingApp app;
    // Positions are packed into one value on their way through the queue, and the signs must
    // survive that.
    app.PostButtonUp(-9999, -9999, -1);
    app.PostButtonUp(5, -3, 1);
    app.PostButtonUp(0, 0, 7);  // not a button: nothing is posted
    app.Tick();
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"up -9999,-9999 -1", "up 5,-3 1"}));
}

TEST(Dispatch, WheelDownGivesMinus120) {
    RecordingApp app;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // One notch down in SDL's count is -1, and the application receives it as -120.
    wheel.wheel.y = -1;
    app.Feed(wheel);
    app.Tick();
    EXPECT_EQ(app.mCalls, std::vector<std::string>{"wheel -120"});
}

TEST(Dispatch, AltReturnTogglesOnceLoadedAndIsNeverQueued) {
    RecordingApp app;
    SDL_Event altReturn{};
    altReturn.type = SDL_KEYDOWN;
    altReturn.key.keysym.scancode = SDL_SCANCODE_RETURN;
    altReturn.key.keysym.sym = SDLK_RETURN;
    altReturn.key.keysym.mod = KMOD_LALT;

    app.Feed(altReturn);  // still loading: nothing happens
    EXPECT_EQ(app.mToggles, 0);
    app.mReady = true;
    app.Feed(altReturn);
    EXPECT_EQ(app.mToggles, 1);
    // Had the key been queued, this tick would deliver it.
    app.Tick();
    EXPECT_TRUE(app.mCalls.empty()) << "system keys are not queued";

    // The maximise command beeps instead while loading.
    app.mReady = false;
    // The count runs on across tests, so only the difference from here means something.
    const int beeps = Beep::Count();
    app.WindowProc(0, Msg::SysCommand, Msg::CommandMaximize, 0);
    EXPECT_EQ(Beep::Count(), beeps + 1);
    EXPECT_EQ(app.mToggles, 1);

    // Plain Return is typing.
    altReturn.key.keysym.mod = 0;
    // One press of Return arrives twice, as the key and as the character it types.
    app.Feed(altReturn);
    app.Tick();
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"key 13", "char 13"}));
}

TEST(Dispatch, InactiveWindowTakesAPressAsActivationOnly) {
    RecordingApp app;
    app.SetActive(false);  // losing the focus cancels presses and hover
    // The cancelling release is there without a Tick, because SetActive makes the call directly
    // and does not queue it.
    EXPECT_EQ(app.mCalls, std::vector<std::string>{"up -9999,-9999 -1"});
    app.mCalls.clear();
    app.WindowProc(0, Msg::MouseMove, 0, PackPosition(3, 3));
    // The window becomes active at once, inside the window procedure. The press is swallowed
    // there, and so is the move before it, so the tick below finds nothing to dispatch.
    app.Feed(ButtonEvent(true, 1, 3, 3));
    EXPECT_TRUE(app.mActive);
    app.Tick();
    EXPECT_TRUE(app.mCalls.empty());
}

TEST(Dispatch, CaptureGadgetGetsTheReleaseOutsideTheWindow) {
    RecordingApp app;
    std::vector<std::string> log;
    Probe screen(log, "screen");
    screen.SetFullScreen();
    Probe button(log, "button");
    // Gadgets receive positions relative to their own corner. The press at 110,60 becomes 10,10,
    // and the release at -30,700 becomes -130,650, which is outside the button but still goes to
    // it because the press captured the mouse.
    button.SetRect(Gadget::Rect{100, 50, 40, 20});
    screen.AddChild(&button);
    app.mGadgets.Add(&screen);

    app.Feed(ButtonEvent(true, 1, 110, 60));
    app.Feed(ButtonEvent(false, 1, -30, 700));  // let go outside the window
    app.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"button down 10,10 -1", "button up -130,650 -1"}));
    EXPECT_EQ(app.mCaptureGadget, nullptr);
    EXPECT_EQ(app.mCaptureCount, 0);
    // The gadgets live on the stack and are destroyed before the application, so they are unlinked
    // first to leave no dangling pointers in its lists.
    app.mGadgets.Remove(&screen);
    screen.RemoveChild(&button);
}

TEST(Dispatch, HoverMovesBetweenGadgetsAndCancelsAtMinus9999) {
    RecordingApp app;
    std::vector<std::string> log;
    Probe screen(log, "screen");
    screen.SetFullScreen();
    Probe button(log, "button");
    button.SetRect(Gadget::Rect{100, 50, 40, 20});
    screen.AddChild(&button);
    app.mGadgets.Add(&screen);

    app.WindowProc(0, Msg::MouseMove, 0, PackPosition(5, 5));
    app.WindowProc(0, Msg::MouseMove, 0, PackPosition(120, 60));
    // The button starts at x 100 and is 40 wide, so its last column is 139.
    app.WindowProc(0, Msg::MouseMove, 0, PackPosition(140, 60));  // right edge: outside the button
    app.Tick();
    app.MouseMove(-9999, -9999);
    // Each move that changes the gadget under the mouse gives a leave and then an enter. The
    // cancelling move finds no gadget, so it gives only the leave.
    EXPECT_EQ(log, (std::vector<std::string>{"screen enter", "screen leave", "button enter", "button leave",
                                             "screen enter", "screen leave"}));
    EXPECT_EQ(app.mHoverGadget, nullptr);
    app.mGadgets.Remove(&screen);
    screen.RemoveChild(&button);
}

// A dialog opened while a button is held never sees that press end as a click.
class Dialog : public Probe {
public:
    using Probe::Probe;
    // The third update ends the modal loop, and ShowModal returns the 42.
    void Update() override {
        if (++mTicks == 3) EndModal(42);
    }
    int mTicks = 0;
};

class Opener : public Probe {
public:
    using Probe::Probe;
    // The press is logged first, then the handler stays inside ShowModal until the dialog ends.
    // The application's steps therefore run nested in the dispatch of this very press.
    void OnMouseDown(int x, int y, int b) override {
        Probe::OnMouseDown(x, y, b);
        Dialog* dialog = new Dialog(mLog, "dialog");
        dialog->SetFullScreen();
        mResult = dialog->ShowModal();
        dialog->Kill();
    }
    int mResult = 0;
};

TEST(Dispatch, ModalLoopCancelsTheHeldPressAndReturnsItsResult) {
    RecordingApp app;
    std::vector<std::string> log;
    Opener opener(log, "opener");
    opener.SetFullScreen();
    app.mGadgets.Add(&opener);

    app.Feed(ButtonEvent(true, 1, 10, 10));
    app.Tick();  // the press opens the dialog, whose loop runs the application's steps
    EXPECT_EQ(opener.mResult, 42);
    EXPECT_EQ(log.front(), "opener down 10,10 -1");
    for (const std::string& line : log) EXPECT_EQ(line.find("up 10,10"), std::string::npos) << line;
    // The opener captured the mouse with the press, and that capture must not outlast the dialog
    // although the button was never let go.
    EXPECT_EQ(app.mCaptureGadget, nullptr);
    EXPECT_EQ(app.mCaptureCount, 0);

    app.Feed(ButtonEvent(false, 1, 10, 10));  // the release after the dialog closed
    app.Tick();
    app.Tick();
    // The one that remains is the opener.
    EXPECT_EQ(app.mGadgets.Count(), 1) << "the killed dialog left the root list";
    app.mGadgets.Remove(&opener);
}

TEST(Dispatch, ScreenshotNumbersSkipTakenNamesAndBeep) {
    TempFolder folder;
    // Screenshots go to a path relative to the working directory, so the test moves into its own
    // folder and goes back at the end.
    const std::string old = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.Path());
    WriteText("Screenshots/screenshot1.bmp", "x");
    WriteText("Screenshots/screenshot2.bmp", "x");
    {
        RecordingApp app;
        const int beeps = Beep::Count();
        app.SaveScreenshotFile();
        EXPECT_TRUE(std::filesystem::exists("Screenshots/screenshot3.bmp"));
        EXPECT_EQ(ReadAll("Screenshots/screenshot1.bmp"), "x");
        EXPECT_EQ(Beep::Count(), beeps + 1);
        // Numbers 1 and 2 were taken, so the first picture became 3. That file now exists, and
        // this one gets 4.
        app.SaveScreenshotFile();
        EXPECT_TRUE(std::filesystem::exists("Screenshots/screenshot4.bmp"));
    }
    std::filesystem::current_path(old);
}

TEST(Dispatch, RealPumpCarriesPushedEventsAndQuits) {
    // Here events come through SDL's real queue and not through Feed, which needs the video
    // subsystem.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        RecordingApp app;
        SDL_Event press = ButtonEvent(true, 1, 30, 40);
        SDL_PushEvent(&press);
        app.Tick();
        EXPECT_EQ(app.mCalls, std::vector<std::string>{"down 30,40 -1"});
        SDL_Event quit{};
        quit.type = SDL_QUIT;  // what SIGINT and SIGTERM become
        SDL_PushEvent(&quit);
        app.Tick();
        EXPECT_TRUE(app.mQuit);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Dispatch, HangUpQuitsLikeClosingTheWindow) {
    Signals::InstallHangupHandler();
    RecordingApp app;
    // raise returns once the handler has run, and the next tick is where the application acts on
    // it.
    raise(SIGHUP);
    app.Tick();
    EXPECT_TRUE(app.mQuit);
    // The handler belongs to the whole process, so later tests get the default back.
    signal(SIGHUP, SIG_DFL);
}

// Only a real "cached" folder of ours is emptied; a link is removed as a link.
class CacheApp : public RecordingApp {
public:
    using App::ClearCacheFolder;
};

TEST(Dispatch, CacheFolderIsRemovedButNeverFollowed) {
    TempFolder folder;
    const std::string old = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.Path());
    {
        CacheApp app;
        WriteText(folder / "cached/sub/a.cache", "x");
        app.ClearCacheFolder();
        EXPECT_FALSE(std::filesystem::exists("cached"));

        WriteText(folder / "precious/keep.txt", "keep");
        // The folder was removed above, so its name is free for a link. Afterwards the link must
        // be gone while the file behind it keeps its contents.
        std::filesystem::create_directory_symlink("precious", "cached");
        app.ClearCacheFolder();
        // is_symlink looks at the link itself, where exists would follow it to its target.
        EXPECT_FALSE(std::filesystem::is_symlink("cached"));
        EXPECT_EQ(ReadAll("precious/keep.txt"), "keep");

        WriteText(folder / "cached", "a file of that name is left alone");
        app.ClearCacheFolder();
        EXPECT_TRUE(std::filesystem::exists("cached"));
    }
    std::filesystem::current_path(old);
}

}  // namespace
